/*
 * Runs AnswerWatch. The constructor starts a thread that repeatedly sends WM_NULL with a time
 * limit until Stop sets the flag and joins it. Counters are atomics, while both lists are guarded
 * by endsLock_, which the queries also take.
 */
#include "tests/e2e/answering.h"

namespace tovik::e2e {

AnswerWatch::AnswerWatch(HWND window, DWORD limitMs)
    : window_(window), limitMs_(limitMs), thread_([this] { Run(); }) {}

void AnswerWatch::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

// Counts only asks whose end tick is strictly before the tick.
int AnswerWatch::UnansweredBefore(ULONGLONG tick) const {
  const std::lock_guard<std::mutex> lock(endsLock_);
  int count = 0;
  for (ULONGLONG end : unansweredEnds_) count += end < tick ? 1 : 0;
  return count;
}

int AnswerWatch::LongestUnansweredRunBefore(ULONGLONG tick) const {
  const std::lock_guard<std::mutex> lock(endsLock_);
  int longest = 0, run = 0;
  for (const auto& [end, answered] : asks_) {
    if (end >= tick) break;
    run = answered ? 0 : run + 1;
    if (run > longest) longest = run;
  }
  return longest;
}

void AnswerWatch::Run() {
  while (!stop_) {
    const ULONGLONG start = GetTickCount64();
    DWORD_PTR result = 0;
    const bool answered =
        SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, limitMs_, &result) != 0;
    const ULONGLONG end = GetTickCount64();
    const auto took = static_cast<unsigned>(end - start);
    ++asked_;
    // An unanswered ask counts as missed only while the window still exists, so asks after it
    // closes are recorded as answered.
    const bool missed = !answered && IsWindow(window_);
    {
      const std::lock_guard<std::mutex> lock(endsLock_);
      asks_.emplace_back(end, !missed);
      if (missed) unansweredEnds_.push_back(end);
    }
    if (missed) ++unanswered_;
    if (took > longest_) longest_ = took;
    // Paced, so the asking does not crowd out the program it watches.
    Sleep(5);
  }
}

}  // namespace tovik::e2e
