// The cursor position the library reads (GetCursorPos), set by the test for as long as the
// object lives. The one real pointer is shared by every test process on the display: moving it
// would race them, and another process could move it between a test's move and its check.
#pragma once

#include <windows.h>

#include "tests/support/import_hook.h"

namespace tovik::test {

class FakeCursor {
 public:
  FakeCursor() : hook_("user32.dll", "GetCursorPos", reinterpret_cast<void*>(&Read)) {}
  bool Installed() const { return hook_.Installed(); }
  void MoveTo(POINT screen) { Position() = screen; }
  // To a point of the window's client area.
  void MoveTo(HWND window, int x, int y) {
    POINT screen = {x, y};
    ClientToScreen(window, &screen);
    MoveTo(screen);
  }

 private:
  static POINT& Position() {
    static POINT position = {0, 0};
    return position;
  }
  static BOOL WINAPI Read(LPPOINT point) {
    if (!point) return FALSE;
    *point = Position();
    return TRUE;
  }
  ImportHook hook_;
};

}  // namespace tovik::test
