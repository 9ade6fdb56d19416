/*
 * Reads window geometry and switches the layered extended style with direct Win32 calls; nothing
 * is kept between calls.
 */
#include "ui/render/window_style_helpers.h"

namespace tovik {

RECT WindowRectInParent(HWND window) {
  RECT rect = {};
  RECT parent = {};
  GetWindowRect(window, &rect);
  // If GetParent gives null, GetWindowRect fails and parent stays zero, so the result is the plain
  // screen rectangle.
  GetWindowRect(GetParent(window), &parent);
  return RECT{rect.left - parent.left, rect.top - parent.top, rect.right - parent.left,
              rect.bottom - parent.top};
}

void SetLayeredStyle(HWND window, int clickThrough) {
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
  LONG_PTR wanted = style | WS_EX_LAYERED;
  if (clickThrough) wanted |= WS_EX_TRANSPARENT;
  if (wanted != style) SetWindowLongPtrA(window, GWL_EXSTYLE, wanted);
}

void ClearLayeredStyle(HWND window) {
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
  SetWindowLongPtrA(window, GWL_EXSTYLE, style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
}

}  // namespace tovik
