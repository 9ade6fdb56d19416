#include "tests/support/gui.h"

#include <algorithm>
#include <string>

namespace tovik::test {

constexpr ULONGLONG kPollStepMs = 10;

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return done();
    // Short steps: the condition may turn true with no message to wake the wait (a worker
    // thread's work, a timer of another thread).
    const DWORD step = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, kPollStepMs));
    MsgWaitForMultipleObjects(0, nullptr, FALSE, step, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return true;
}

void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

bool PumpUntilQueueEmpty(DWORD timeoutMs) {
  // The high word is what waits now, not what arrived since the last look.
  return PumpUntil([] { return HIWORD(GetQueueStatus(QS_ALLINPUT | QS_ALLPOSTMESSAGE)) == 0; },
                   timeoutMs);
}

TestWindow::TestWindow(WNDPROC procedure, DWORD style, int width, int height) {
  static int serial = 0;
  const std::string name = "TovikTestWindow" + std::to_string(++serial);
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = name.c_str();
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  atom_ = RegisterClassExA(&wc);
  if (!atom_) return;
  hwnd_ = CreateWindowExA(0, name.c_str(), "test", style, 50, 50, width, height, nullptr, nullptr,
                          wc.hInstance, nullptr);
}

TestWindow::~TestWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (atom_) UnregisterClassA(reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(atom_)),
                              GetModuleHandleA(nullptr));
}

}  // namespace tovik::test
