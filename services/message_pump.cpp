#include "services/message_pump.h"

#include <windows.h>

namespace tovik {

void PumpPendingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      // Looked at once more, the quit counts as seen: a wait on the queue that follows sleeps
      // until something new comes instead of waking for the quit again at once.
      PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace tovik
