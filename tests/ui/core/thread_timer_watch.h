// Shows that a thread timer (SetTimer without a window) has stopped without waiting a fixed
// time for a tick that a busy machine may deliver late.
//
// The watch pumps this thread's messages and notes the id of every thread timer that ticks
// (a timer procedure behind a stub is not told it). A stopped timer's id is gone: killing it
// fails. A timer still running with an interval no longer than a probe's, even one set again
// under a new id at every tick, ticks before a probe set afterwards ticks twice, since a
// thread's timers fall due in order.
#pragma once

#include <windows.h>

#include <functional>
#include <set>

namespace tovik::test {

class ThreadTimerWatch {
 public:
  // Dispatches this thread's messages until `done` holds or the time is up; `done()`.
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
      if (GetTickCount64() >= deadline) return done();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam != probe_) {
          seen_.insert(msg.wParam);
          ++ticks_;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    return true;
  }

  // Timers seen ticking so far.
  int SeenCount() const { return static_cast<int>(seen_.size()); }

  // True when no timer seen so far runs any more and no timer of this thread with an interval
  // of at most `interval` ms ticks before the probe has ticked twice. A timer seen still
  // running is killed.
  bool NoneRuns(UINT interval) {
    probeTicks_ = 0;
    probe_ = SetTimer(nullptr, 0, interval, &ProbeTick);
    if (probe_ == 0) return false;
    const int ticksBefore = ticks_;
    const bool probed = PumpUntil([] { return probeTicks_ >= 2; });
    KillTimer(nullptr, probe_);
    probe_ = 0;
    bool none = probed && ticks_ == ticksBefore;
    for (UINT_PTR id : seen_) {
      if (KillTimer(nullptr, id)) none = false;
    }
    return none;
  }

 private:
  static void CALLBACK ProbeTick(HWND, UINT, UINT_PTR, DWORD) { ++probeTicks_; }

  static inline int probeTicks_ = 0;
  UINT_PTR probe_ = 0;
  int ticks_ = 0;
  std::set<UINT_PTR> seen_;
};

}  // namespace tovik::test
