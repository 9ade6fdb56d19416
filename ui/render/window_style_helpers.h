// Window rectangles relative to a parent, and the layered extended style on and off.
#pragma once

#include <windows.h>

namespace tovik {

// The window rectangle less the top-left of the parent's window rectangle (the parent's frame
// is not subtracted).
RECT WindowRectInParent(HWND window);
// Adds WS_EX_LAYERED, and with `clickThrough` WS_EX_TRANSPARENT, where missing; writes the style
// only when it changed.
void SetLayeredStyle(HWND window, int clickThrough);
// Writes the extended style back without WS_EX_LAYERED, every time.
void ClearLayeredStyle(HWND window);

}  // namespace tovik
