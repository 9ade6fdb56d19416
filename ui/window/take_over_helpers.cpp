/*
 * Win32 style, window-long, text and parent helpers for taking over a window made elsewhere; each
 * works directly on the HWND and keeps no state of its own.
 */
#include "ui/window/take_over_helpers.h"

#include <vector>

namespace tovik {

void StripFrameStyle(HWND window) {
  static constexpr DWORD kFramedStyles[] = {0x06CE0000, 0x06CA0000, 0x16CE0000,
                                            0x16CA0000, 0x06440000, 0x06400000};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  bool framed = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
  // A style counts as framed through a minimise or maximise box bit, or through exact equality
  // with one of the listed values; a listed value with extra bits set does not match.
  for (DWORD known : kFramedStyles) framed = framed || style == known;
  if (!framed) return;
  SetWindowLongByCode(window, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX, 4);
}

LONG_PTR SetWindowLongByCode(HWND window, LONG_PTR value, int code) {
  int index = -26;
  switch (code) {
    case 1: index = GWL_EXSTYLE; break;
    case 2: index = GWLP_HINSTANCE; break;
    case 3: index = GWLP_ID; break;
    case 4: index = GWL_STYLE; break;
    case 5: index = GWLP_WNDPROC; break;
    case 6: index = GWLP_HWNDPARENT; break;
    default: break;
  }
  return SetWindowLongPtrA(window, index, value);
}

Text GetWindowCaption(HWND window) {
  // The extra element leaves room for the terminating zero.
  std::vector<char> buffer(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  GetWindowTextA(window, buffer.data(), static_cast<int>(buffer.size()));
  Text text(buffer.data());
  if (!text.empty()) return text;
  const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return text;
  buffer.assign(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return Text(buffer.data());
}

void MakeChildWindow(HWND window, HWND parent) {
  // WS_CHILD is set before SetParent because Win32 expects a child style on a window that gets a
  // parent; WS_CLIPCHILDREN is dropped only together with WS_POPUP.
  LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  if (style & WS_POPUP) style &= ~static_cast<LONG_PTR>(WS_POPUP | WS_CLIPCHILDREN);
  SetWindowLongPtrA(window, GWL_STYLE, style | WS_CHILD);
  SetParent(window, parent);
}

}  // namespace tovik
