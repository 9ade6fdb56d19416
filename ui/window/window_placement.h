// Where a new window without a given position goes on the work area.
//
// Centred when it fits. A window wider or taller than the work area (a small screen) keeps its
// top-right corner on it, where the caption buttons are, so it can always be closed,
// minimised and restored; what does not fit goes off the left and bottom edges.
#pragma once

#include <windows.h>

namespace tovik {

POINT PlaceOnWorkArea(const RECT& workArea, int width, int height);
// The primary screen's work area now.
RECT CurrentWorkArea();

}  // namespace tovik
