// Timing shared by the hand-run benchmarks.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace tovik {

// Seconds between two performance-counter readings.
inline double ElapsedSeconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The median time in milliseconds of `runs` calls of work(run).
template <typename Work>
double MedianMs(int runs, Work work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    work(i);
    QueryPerformanceCounter(&end);
    times.push_back(1000.0 * ElapsedSeconds(start, end));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace tovik
