#include "tests/support/started_timers.h"

#include <algorithm>

namespace tovik::test {
namespace {

StartedTimers* g_watching = nullptr;

using SetTimerFunction = decltype(&SetTimer);
SetTimerFunction RealSetTimer() {
  return reinterpret_cast<SetTimerFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetTimer")));
}

}  // namespace

StartedTimers::StartedTimers() : hook_("user32.dll", "SetTimer", reinterpret_cast<void*>(&Record)) {
  // Room made now: a leak test that measures the heap after this sees no list grow.
  started_.reserve(1024);
  g_watching = this;
}

StartedTimers::~StartedTimers() {
  g_watching = nullptr;
}

UINT_PTR WINAPI StartedTimers::Record(HWND window, UINT_PTR id, UINT interval,
                                      TIMERPROC procedure) {
  const UINT_PTR given = RealSetTimer()(window, id, interval, procedure);
  if (given != 0 && g_watching) {
    // A window's timer keeps the id asked for; a thread timer's id is the one given.
    const std::pair<HWND, UINT_PTR> timer{window, window ? id : given};
    std::vector<std::pair<HWND, UINT_PTR>>& started = g_watching->started_;
    if (std::find(started.begin(), started.end(), timer) == started.end()) {
      started.push_back(timer);
    }
  }
  return given;
}

int StartedTimers::StillRunning() {
  int running = 0;
  for (const auto& [window, id] : started_) {
    if (KillTimer(window, id)) ++running;
  }
  return running;
}

}  // namespace tovik::test
