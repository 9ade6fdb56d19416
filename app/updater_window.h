// The update window's host: every way of closing it from outside (WM_CLOSE from another
// program or the taskbar, Alt+F4 and the system close command) goes to one routine, the one
// its close button runs, so a close never leaves a download running without a window.
//
// Design
// - A close the window started itself (Shutdown, once the updater is done) goes ahead as for
//   any host window; only the others go to the routine, which decides.
#pragma once

#include <windows.h>

#include <functional>

#include "ui/window/host_window.h"

namespace tovik {

class UpdaterWindow : public HostWindow {
 public:
  // Runs for a close from outside instead of closing; none set: closes as any host window.
  void SetUserCloseRoutine(std::function<void()> routine) { userClose_ = std::move(routine); }

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::function<void()> userClose_;
};

}  // namespace tovik
