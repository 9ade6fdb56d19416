// Whether a window of the program keeps answering while it does something: a thread of its own
// asks it again and again with a time limit, for as long as the watch runs.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tovik::e2e {

class AnswerWatch {
 public:
  AnswerWatch(HWND window, DWORD limitMs);
  ~AnswerWatch() { Stop(); }
  AnswerWatch(const AnswerWatch&) = delete;
  AnswerWatch& operator=(const AnswerWatch&) = delete;

  void Stop();
  int Asked() const { return asked_; }
  // Asks the window did not answer within the limit.
  int Unanswered() const { return unanswered_; }
  // The longest wait for an answer, in milliseconds.
  unsigned Longest() const { return longest_; }
  // Asks that gave up unanswered before GetTickCount64 reached the tick.
  int UnansweredBefore(ULONGLONG tick) const;
  // The most asks in a row, ended before the tick, that went unanswered: a window held for a
  // stretch of time misses every ask of it, where a busy machine misses one here and there.
  int LongestUnansweredRunBefore(ULONGLONG tick) const;

 private:
  void Run();

  HWND window_;
  DWORD limitMs_;
  std::atomic<bool> stop_{false};
  std::atomic<int> asked_{0};
  std::atomic<int> unanswered_{0};
  std::atomic<unsigned> longest_{0};
  mutable std::mutex endsLock_;
  std::vector<ULONGLONG> unansweredEnds_;  // GetTickCount64 when each gave up
  std::vector<std::pair<ULONGLONG, bool>> asks_;  // when each ended, and whether answered
  std::thread thread_;
};

}  // namespace tovik::e2e
