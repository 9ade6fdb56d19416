#include "app/updater_window.h"

namespace tovik {

LRESULT UpdaterWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool closeAsked =
      message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE);
  if (closeAsked && userClose_ && State().binding.closing == 0) {
    // A copy: the routine may close the window, which may set another routine.
    const std::function<void()> routine = userClose_;
    routine();
    return 0;
  }
  return HostWindow::HandleMessage(window, message, wParam, lParam);
}

}  // namespace tovik
