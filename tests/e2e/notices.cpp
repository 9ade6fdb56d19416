/*
 * Finds a process's notice as a visible window of exactly 320 x 120 among its windows, and builds
 * the waits on that: for a notice to show and then be destroyed, for the first new window of the
 * process, and a count of notices shown. NoticeCount::Run runs on its own thread until the
 * destructor sets stop_.
 */
#include "tests/e2e/notices.h"

#include <algorithm>

#include "tests/e2e/tovik_process.h"

namespace tovik::e2e {

// The first visible window at exactly 320 x 120 wins, so a notice mid show or hide effect, at
// another size, is not matched.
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

bool WaitOutNotice(DWORD processId, DWORD timeoutMs) {
  HWND notice = nullptr;
  // The first poll stores the handle so the second waits for that same window to be destroyed, not
  // only hidden; && skips the second wait when none showed.
  return PollUntil([&] { return (notice = VisibleNotice(processId)) != nullptr; }, timeoutMs) &&
         PollUntil([&] { return !IsWindow(notice); }, timeoutMs);
}

ULONGLONG WaitForNewWindow(DWORD processId, const std::vector<HWND>& before, DWORD timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  do {
    for (HWND window : ProcessWindows(processId)) {
      if (std::find(before.begin(), before.end(), window) == before.end()) return GetTickCount64();
    }
    // Looked at often: the time stands for when the window was made.
    Sleep(1);
  } while (GetTickCount64() - start < timeoutMs);
  return 0;
}

void NoticeCount::Run() {
  HWND showing = nullptr;
  while (!stop_) {
    // Hiding releases the slot, so the next sighting counts again even if the handle is the same.
    if (showing && !IsWindowVisible(showing)) showing = nullptr;
    if (!showing) {
      showing = VisibleNotice(processId_);
      if (showing) ++shown_;
    }
    // Checked every 20 ms, so a notice shown and hidden between two checks is not counted.
    Sleep(20);
  }
}

}  // namespace tovik::e2e
