// Shows that the timers some code started have all stopped, without waiting a fixed time for a
// tick that a busy machine may deliver late, whatever their interval.
//
// While it lives, every timer the executable's code starts through SetTimer is noted (the
// library is linked in, so its calls pass through the executable's import table). A stopped
// timer's id is gone: killing it fails. Timers are the calling thread's, as the tests' are.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "tests/support/import_hook.h"

namespace tovik::test {

class StartedTimers {
 public:
  StartedTimers();
  ~StartedTimers();
  StartedTimers(const StartedTimers&) = delete;
  StartedTimers& operator=(const StartedTimers&) = delete;

  bool Installed() const { return hook_.Installed(); }
  // Timers started since the watch began, each (window, id) once.
  int Started() const { return static_cast<int>(started_.size()); }
  // How many of them still run. Each one that does is killed, so that no tick of it reaches
  // code the test has torn down.
  int StillRunning();

 private:
  static UINT_PTR WINAPI Record(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure);

  ImportHook hook_;
  std::vector<std::pair<HWND, UINT_PTR>> started_;
};

}  // namespace tovik::test
