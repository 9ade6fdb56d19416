// What a process holds, for tests that repeat a life cycle and expect nothing to pile up:
// GDI objects and the busy blocks of every heap.
#pragma once

#include <windows.h>

#include <vector>

#include "tests/ui/window/compose_fixture.h"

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

}  // namespace tovik::test
