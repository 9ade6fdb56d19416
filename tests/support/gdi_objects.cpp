#include "tests/support/gdi_objects.h"

#include <windows.h>

#include <vector>

namespace tovik::test {

namespace {

// The display driver makes objects of its own for the process's first memory DC and keeps them:
// made before the first count, they are never taken for a leak of the code a test first draws
// with. (Window DCs are left alone: taking one would change what the system's DC cache holds.)
void SetUpTheDisplayDriver() { DeleteDC(CreateCompatibleDC(nullptr)); }

}  // namespace

unsigned GdiObjectsInUse() {
  static const bool driverReady = (SetUpTheDisplayDriver(), true);
  (void)driverReady;
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted != 0) return counted;
  // Far above any handle table: the loop ends because the table is full.
  constexpr unsigned kCeiling = 1u << 20;
  std::vector<HBRUSH> batch;
  batch.reserve(1u << 16);
  while (batch.size() < kCeiling) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    if (!brush) break;
    batch.push_back(brush);
  }
  for (HBRUSH brush : batch) DeleteObject(brush);
  return kCeiling - static_cast<unsigned>(batch.size());
}

}  // namespace tovik::test
