/*
 * Wraps SetTimer and KillTimer so neither runs once the window is gone, each returning 1 on
 * success and 0 otherwise. WindowCountdownTimers turns each MainWindowTimer into a timer id (the
 * enum's value) and one of its three stored procedures, then calls those wrappers for its own
 * window.
 */
#include "app/window_timers.h"

namespace tovik {

int SetWindowTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC procedure) {
  if (!IsWindow(window)) return 0;
  return SetTimer(window, id, periodMs, procedure) != 0 ? 1 : 0;
}

int KillWindowTimer(HWND window, UINT_PTR id) {
  if (!IsWindow(window)) return 0;
  return KillTimer(window, id) ? 1 : 0;
}

bool WindowCountdownTimers::SetWindowTimer(MainWindowTimer timer, UINT periodMs) {
  // Any timer that is neither Countdown nor CountUp gets the ringtone-end procedure.
  const TIMERPROC procedure = timer == MainWindowTimer::Countdown ? procedures_.countdown
                              : timer == MainWindowTimer::CountUp ? procedures_.countUp
                                                                  : procedures_.ringtoneEnd;
  // The tovik:: prefix is needed because the member of the same name hides the free function.
  return tovik::SetWindowTimer(window_, static_cast<UINT_PTR>(timer), periodMs, procedure) != 0;
}

bool WindowCountdownTimers::KillWindowTimer(MainWindowTimer timer) {
  return tovik::KillWindowTimer(window_, static_cast<UINT_PTR>(timer)) != 0;
}

}  // namespace tovik
