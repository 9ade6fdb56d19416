// What a process holds, for tests that repeat a life cycle and expect nothing to pile up:
// GDI objects and the busy blocks of every heap.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/leak_cycles.h"
#include "tests/ui/window/process_holdings.h"

namespace tovik::test {

struct ProcessHoldings {
  unsigned gdiObjects = 0;
  long heapBlocks = 0;
};

inline ProcessHoldings MeasureHoldings() {
  return ProcessHoldings{.gdiObjects = GdiObjectsInUse(), .heapBlocks = BusyHeapBlocks()};
}

// Runs the cycle a few times for caches to settle, then kLeakCycles times, and expects no GDI object
// and no heap block more than before. Returns what the process holds afterwards.
inline ProcessHoldings ExpectCyclesGiveEverythingBack(const std::function<void()>& cycle) {
  for (int i = 0; i < 5; ++i) cycle();
  const ProcessHoldings before = MeasureHoldings();
  for (int i = 0; i < kLeakCycles; ++i) cycle();
  const ProcessHoldings after = MeasureHoldings();
  std::printf("gdi %u -> %u, heap blocks %ld -> %ld\n", before.gdiObjects, after.gdiObjects,
              before.heapBlocks, after.heapBlocks);
  EXPECT_LE(after.gdiObjects, before.gdiObjects);
  EXPECT_LE(after.heapBlocks, before.heapBlocks);
  return after;
}

}  // namespace tovik::test
