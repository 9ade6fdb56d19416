#include "tests/e2e/notices.h"

#include "tests/e2e/tovik_process.h"

namespace tovik::e2e {

HWND VisibleNotice(DWORD processId) {
  for (HWND window : ProcessWindows(processId)) {
    RECT rect = {};
    if (IsWindowVisible(window) && GetWindowRect(window, &rect) &&
        rect.right - rect.left == 320 && rect.bottom - rect.top == 120) {
      return window;
    }
  }
  return nullptr;
}

void NoticeCount::Run() {
  HWND showing = nullptr;
  while (!stop_) {
    if (showing && !IsWindowVisible(showing)) showing = nullptr;
    if (!showing) {
      showing = VisibleNotice(processId_);
      if (showing) ++shown_;
    }
    Sleep(20);
  }
}

}  // namespace tovik::e2e
