// Start-up: from CreateProcess to the first complete frame on screen, for Tovik.exe (its main
// window with the start button's play icon) and for a bare program that opens one layered
// window, both started the same way in the same run, taking turns. Prints the medians and
// their ratio. Needs the screen to itself.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_timing.h"

namespace {

std::string WindowsPath(const char* unixPath) {
  std::string path = std::string("Z:") + unixPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

COLORREF ScreenPixel(POINT at) {
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return colour & 0xFFFFFF;
}

bool Bright(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200; }

// Where a 900 x 600 window centred on the work area puts a point of its client area.
POINT Centred(POINT client) {
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return {area.left + (area.right - area.left - 900) / 2 + client.x,
          area.top + (area.bottom - area.top - 600) / 2 + client.y};
}

struct Target {
  const char* name;
  std::string exe;
  bool (*complete)();  // the first complete frame is on screen
};

bool BareShown() { return ScreenPixel(Centred({450, 300})) != 0; }

// Tovik's background, and its play icon (white) on the start button, are on screen.
bool TovikShown() {
  if (ScreenPixel(Centred({40, 300})) == 0) return false;
  for (POINT p : {POINT{450, 480}, POINT{447, 476}, POINT{453, 484}}) {
    if (!Bright(ScreenPixel(Centred(p)))) return false;
  }
  return true;
}

bool ScreenClear() { return ScreenPixel(Centred({40, 300})) == 0 && !BareShown(); }

// Milliseconds from CreateProcess to a complete frame; negative when it did not come.
double TimeToFirstFrame(const Target& target) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  std::string command = "\"" + target.exe + "\"";
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  if (!CreateProcessA(target.exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return -1;
  }
  double elapsed = -1;
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (GetTickCount64() < deadline) {
    if (target.complete()) {
      QueryPerformanceCounter(&end);
      elapsed = 1000.0 * tovik::ElapsedSeconds(start, end);
      break;
    }
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  // The next start begins on a clear screen.
  const ULONGLONG clearBy = GetTickCount64() + 10000;
  while (!ScreenClear() && GetTickCount64() < clearBy) Sleep(10);
  return elapsed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main() {
  constexpr int kRounds = 7;
  const Target targets[] = {{"bare layered window", WindowsPath(BARE_WINDOW_EXE), &BareShown},
                            {"Tovik.exe", WindowsPath(TOVIK_EXE), &TovikShown}};
  std::vector<double> times[2];
  // One round of each first, not counted: the first start of each loads what the later ones
  // find cached.
  for (int round = 0; round <= kRounds; ++round) {
    for (int t = 0; t < 2; ++t) {
      const double ms = TimeToFirstFrame(targets[t]);
      if (ms < 0) {
        std::printf("%s: no complete frame within 60 s\n", targets[t].name);
        return 1;
      }
      if (round > 0) times[t].push_back(ms);
    }
  }
  std::printf("%-22s %10s %10s %10s   (ms from CreateProcess to the first complete frame, %d runs)\n",
              "program", "median", "min", "max", kRounds);
  for (int t = 0; t < 2; ++t) {
    const auto [low, high] = std::minmax_element(times[t].begin(), times[t].end());
    std::printf("%-22s %10.0f %10.0f %10.0f\n", targets[t].name, Median(times[t]), *low, *high);
  }
  std::printf("Tovik / bare (medians): %.2f\n", Median(times[1]) / Median(times[0]));
  return 0;
}
