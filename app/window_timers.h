// The main window's timers as the countdown engine sets them: window timers with a timer
// procedure each, set and killed only while the window exists.
#pragma once

#include <windows.h>

#include "app/countdown_engine.h"

namespace tovik {

// 1 when the window still exists and SetTimer took the timer (an id that runs restarts with
// the new period), else 0.
int SetWindowTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC procedure);
// KillTimer's result while the window exists, else 0.
int KillWindowTimer(HWND window, UINT_PTR id);

struct TimerProcedures {
  TIMERPROC countdown = nullptr;
  TIMERPROC countUp = nullptr;
  TIMERPROC ringtoneEnd = nullptr;
};

class WindowCountdownTimers : public CountdownTimers {
 public:
  WindowCountdownTimers(HWND window, const TimerProcedures& procedures)
      : window_(window), procedures_(procedures) {}

  bool SetWindowTimer(MainWindowTimer timer, UINT periodMs) override;
  bool KillWindowTimer(MainWindowTimer timer) override;

 private:
  HWND window_;
  TimerProcedures procedures_;
};

}  // namespace tovik
