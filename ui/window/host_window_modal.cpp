#include "ui/window/host_window.h"

#include <shellapi.h>

#include "ui/core/window_registry.h"
#include "ui/render/window_creation_helpers.h"

namespace tovik {
namespace {

bool IsKeyboardOrMouseInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= 525);
}

bool IsPressOrDoubleClick(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_XBUTTONDOWN: case WM_XBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

}  // namespace

void HostWindow::RunModalLoop(HWND owner) {
  const HWND modal = fields_.binding.hwnd;
  if (owner) SendMessageW(owner, WM_MOUSELEAVE, 0, 0);  // its hover state ends here
  MSG msg = {};
  bool closeAsked = false;
  while (IsWindow(modal)) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The outer loop owns WM_QUIT: hand it on, or the program could never end from here.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (got == -1) return;  // nothing more can be read
    if (msg.message == WM_NULL && msg.hwnd == modal) {
      closeAsked = true;
      break;
    }
    if (msg.hwnd != modal && IsKeyboardOrMouseInput(msg.message) && !IsChild(modal, msg.hwnd)) {
      if (IsPressOrDoubleClick(msg.message)) {
        SendMessageA(msg.hwnd, WM_SYSCHAR, 0, 0);
        SetForegroundWindow(modal);
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (closeAsked) PostMessageA(modal, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void HostWindow::RunMessageLoop() {
  MSG msg = {};
  for (;;) {
    const HWND window = fields_.binding.hwnd;
    if (!window) break;  // torn down
    // Every message of the thread: thread timers (control timers, fades, timer objects) and
    // paints of other windows must run while this loop does.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) break;
    if (msg.hwnd && msg.hwnd != window && IsKeyboardOrMouseInput(msg.message) &&
        !IsChild(window, msg.hwnd)) {
      continue;  // input meant for another window
    }
    if (msg.hwnd == window && msg.message == WM_NULL) {
      PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      fields_.modalState.modalClosePosted = 1;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  UnregisterRetiredClasses();
}

BOOL HostWindow::Close() {
  fields_.binding.closing = 1;
  const HWND window = fields_.binding.hwnd;
  // Posting to no window would post to the thread and report success for nothing asked.
  if (!window) return FALSE;
  if (fields_.modalState.modal) return PostMessageA(window, WM_NULL, 0, 0);
  return PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void HostWindow::Shutdown() {
  const HWND window = fields_.binding.hwnd;
  if (!window) return;
  fields_.binding.closing = 1;
  DragAcceptFiles(window, FALSE);
  Close();
}

std::int32_t HostWindow::CountModalWindows() {
  WindowRegistry& registry = WindowRegistry::Instance();
  std::int32_t count = 0;
  for (int i = 1; i <= registry.Count(); ++i) {
    const WindowRecord& record = registry[i];
    if (!record.released && record.modal) ++count;
  }
  return count ? count : -1;
}

}  // namespace tovik
