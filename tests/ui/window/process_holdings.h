// What the process holds, for leak checks over many cycles: GDI and USER objects, committed
// memory, separate allocations (every callback stub is an allocation of its own) and heap blocks.
#pragma once

#include <windows.h>

#include <vector>

#include "tests/ui/window/compose_fixture.h"

namespace tovik::test {

// What the process holds, for the leak check.
struct Holdings {
  unsigned gdiObjects = 0;
  unsigned userObjects = 0;
  SIZE_T committed = 0;
  int allocations = 0;
  long heapBlocks = 0;
};

// Busy blocks of every heap: one object kept per cycle shows, however small.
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

inline BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<unsigned*>(count);
  return TRUE;
}

inline BOOL CALLBACK CountWindowAndChildren(HWND window, LPARAM count) {
  CountWindow(window, count);
  EnumChildWindows(window, &CountWindow, count);
  return TRUE;
}

// USER objects in use. Wine answers GetGuiResources with 0 and keeps its USER handles in a table
// every process shares, so there the windows of this thread are counted instead.
inline unsigned UserObjectsInUse() {
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (counted != 0) return counted;
  unsigned windows = 0;
  EnumThreadWindows(GetCurrentThreadId(), &CountWindowAndChildren,
                    reinterpret_cast<LPARAM>(&windows));
  return windows;
}

inline Holdings Measure() {
  Holdings h;
  h.heapBlocks = BusyHeapBlocks();
  h.gdiObjects = GdiObjectsInUse();
  h.userObjects = UserObjectsInUse();
  SYSTEM_INFO system = {};
  GetSystemInfo(&system);
  auto* address = static_cast<char*>(system.lpMinimumApplicationAddress);
  void* lastBase = nullptr;
  MEMORY_BASIC_INFORMATION info = {};
  while (address < system.lpMaximumApplicationAddress &&
         VirtualQuery(address, &info, sizeof info) == sizeof info) {
    if (info.State != MEM_FREE && info.Type != MEM_IMAGE) {
      if (info.State == MEM_COMMIT) h.committed += info.RegionSize;
      if (info.AllocationBase != lastBase) ++h.allocations;
      lastBase = info.AllocationBase;
    }
    address = static_cast<char*>(info.BaseAddress) + info.RegionSize;
  }
  return h;
}

}  // namespace tovik::test
