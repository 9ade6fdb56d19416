// The program's notices as a user sees them come and go: each is a window of its own, seen
// visible at 320 x 120 (its show and hide effects change its size on the way).
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tovik::e2e {

// The process's notice while it is on screen; nullptr when none is.
HWND VisibleNotice(DWORD processId);

// Waits for the process's next notice to show and then for its window to end, so a case that
// counts windows afterwards counts none of it. False when either did not come.
bool WaitOutNotice(DWORD processId, DWORD timeoutMs);

// GetTickCount64 when a window of the process not among `before` is first seen (a notice's
// window is made before its show effect starts); 0 when none came within the time.
ULONGLONG WaitForNewWindow(DWORD processId, const std::vector<HWND>& before, DWORD timeoutMs);

// Counts the notices the process shows, on a thread of its own while the case goes on. A
// notice counts once from when it is seen whole until it is hidden, so a window shown twice
// counts twice and a handle value used again cannot hide a second notice.
class NoticeCount {
 public:
  explicit NoticeCount(DWORD processId) : processId_(processId), thread_([this] { Run(); }) {}
  ~NoticeCount() {
    stop_ = true;
    thread_.join();
  }
  NoticeCount(const NoticeCount&) = delete;
  NoticeCount& operator=(const NoticeCount&) = delete;
  int Shown() const { return shown_; }

 private:
  void Run();

  DWORD processId_;
  std::atomic<bool> stop_{false};
  std::atomic<int> shown_{0};
  std::thread thread_;
};

}  // namespace tovik::e2e
