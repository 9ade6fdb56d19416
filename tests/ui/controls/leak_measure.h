// What a process holds, for tests that repeat a life cycle and expect nothing to pile up:
// GDI objects and the busy blocks of every heap.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/window/compose_fixture.h"
#include "tests/support/leak_cycles.h"

namespace tovik::test {

struct ProcessHoldings {
  unsigned gdiObjects = 0;
  long heapBlocks = 0;
};

inline long BusyHeapBlocks() {
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  long busy = 0;
  for (HANDLE heap : heaps) {
    if (!HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++busy;
    }
    HeapUnlock(heap);
  }
  return busy;
}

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
