// Counting the GDI objects alive in the process, for leak checks.
//
// Windows answers GetGuiResources. Wine answers 0, so there the handle table is probed: brushes
// are made until the process's table is full, then deleted again. The table's size is fixed, so
// the fewer fit, the more objects are alive: the answer is that size less what fitted, exact to
// one object either way. What the display driver keeps for the process's first memory DC is
// made before the first count.
#pragma once

namespace tovik::test {

unsigned GdiObjectsInUse();

}  // namespace tovik::test
