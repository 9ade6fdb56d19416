// Window helpers that taking over a window made elsewhere needs: dropping the frame styles,
// writing a window long by a small code, reading the window's text, and adopting a popup as a
// child of another window.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik {

// An ordinary framed or dialog-framed style, or any style with a minimise or maximise box,
// becomes WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX: no caption, no frame, not
// visible. Other styles stay. No frame change is forced.
void StripFrameStyle(HWND window);

// SetWindowLongPtrA at the index a code names: 1 GWL_EXSTYLE, 2 GWLP_HINSTANCE, 3 GWLP_ID,
// 4 GWL_STYLE, 5 GWLP_WNDPROC, 6 GWLP_HWNDPARENT, 7 the index -26 (which every window
// refuses). Any other code also goes to -26. Returns the previous value.
LONG_PTR SetWindowLongByCode(HWND window, LONG_PTR value, int code);

// The window's text; when GetWindowTextA finds none, the text the window answers to
// WM_GETTEXT (a window of another process answers there only).
Text GetWindowCaption(HWND window);

// Makes the window a child (WS_POPUP and WS_CLIPCHILDREN off for a popup, WS_CHILD on) of
// `parent`.
void MakeChildWindow(HWND window, HWND parent);

}  // namespace tovik
