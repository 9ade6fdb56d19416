/*
 * Runs the thread's message loop in one of three modes and decides when the library's windows are
 * all gone. The two window modes check the registry around each message, end by posting WM_QUIT,
 * and call TrimLast after each dispatched message.
 */
#include "ui/core/message_loop.h"

#include "ui/core/window_registry.h"

namespace tovik {

int registryQuitFlag = 0;

namespace {

bool OnlyRecordIsDead() {
  WindowRegistry& registry = WindowRegistry::Instance();
  // Registry indices start at 1, so when only one record is left and its window no longer exists,
  // the last window is gone.
  return registry.Count() == 1 && !IsWindowAlive(registry[1].hwnd);
}

}  // namespace

int IsWindowAlive(HWND window) { return window && IsWindow(window) ? 1 : 0; }

WPARAM RunMessageLoop(const MessageLoopOptions& options) {
  MSG msg = {};
  if (options.untilLastWindowCloses) {
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      DispatchMessageA(&msg);
      if (OnlyRecordIsDead() || registryQuitFlag) {
        // Posting the quit and then breaking leaves WM_QUIT in the queue for any loop around this
        // one.
        PostQuitMessage(0);
        break;
      }
      WindowRegistry::Instance().TrimLast();
    }
    return msg.wParam;
  }
  if (options.window) {
    while (IsWindowAlive(options.window)) {
      // Checked before waiting, so a loop started after the last window has died ends at once.
      if (OnlyRecordIsDead()) {
        PostQuitMessage(0);
        break;
      }
      const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      if (got == 0) {
        // Leave the quit for the loop around this one.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) break;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      WindowRegistry::Instance().TrimLast();
    }
    return msg.wParam;
  }
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return msg.wParam;
}

}  // namespace tovik
