// Helpers for tests that create windows on the virtual display.
#pragma once

#include <windows.h>

#include <functional>

namespace tovik::test {

// Dispatches this thread's messages until `done` is true or `timeoutMs` passed; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Dispatches this thread's messages for `ms` milliseconds.
void PumpFor(DWORD ms);
// Dispatches this thread's messages until none waits: nothing sent, posted or input, no window
// to paint and no timer due. False if that did not happen within `timeoutMs`. What could still
// come later is a timer not yet due (see StartedTimers) or another thread's message.
bool PumpUntilQueueEmpty(DWORD timeoutMs = 5000);

// A plain top-level window of a class registered for the test, destroyed with the object.
class TestWindow {
 public:
  explicit TestWindow(WNDPROC procedure, DWORD style = WS_OVERLAPPEDWINDOW, int width = 300,
                      int height = 200);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
  ATOM atom_ = 0;
};

}  // namespace tovik::test
