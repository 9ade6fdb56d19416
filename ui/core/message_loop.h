// The main thread's message loop. The plain mode runs until WM_QUIT; the two window modes end
// with the library's windows and, after each message, drop a released record from the end of
// the window registry.
#pragma once

#include <windows.h>

namespace tovik {

struct MessageLoopOptions {
  bool untilLastWindowCloses = false;  // ends when the last registered window is gone
  HWND window = nullptr;               // runs while this window exists (unless the flag is set)
};

// Set to end the until-last-window-closes loop after the current message.
extern int registryQuitFlag;

// The wParam of the last message retrieved (the exit code after WM_QUIT), 0 when none was. A
// GetMessage failure ends the loop rather than spinning on it.
WPARAM RunMessageLoop(const MessageLoopOptions& options = {});

int IsWindowAlive(HWND window);

}  // namespace tovik
