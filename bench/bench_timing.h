// Timing shared by the hand-run benchmarks.
#pragma once

#include <windows.h>

namespace tovik {

// Seconds between two performance-counter readings.
inline double ElapsedSeconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace tovik
