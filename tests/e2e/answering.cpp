#include "tests/e2e/answering.h"

namespace tovik::e2e {

AnswerWatch::AnswerWatch(HWND window, DWORD limitMs)
    : window_(window), limitMs_(limitMs), thread_([this] { Run(); }) {}

void AnswerWatch::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void AnswerWatch::Run() {
  while (!stop_) {
    const ULONGLONG start = GetTickCount64();
    DWORD_PTR result = 0;
    const bool answered =
        SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, limitMs_, &result) != 0;
    const auto took = static_cast<unsigned>(GetTickCount64() - start);
    ++asked_;
    if (!answered && IsWindow(window_)) ++unanswered_;
    if (took > longest_) longest_ = took;
    // Paced, so the asking does not crowd out the program it watches.
    Sleep(5);
  }
}

}  // namespace tovik::e2e
