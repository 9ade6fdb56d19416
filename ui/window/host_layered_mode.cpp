// Layered or plain drawing, the plain window's rounded region and the small shape helpers.
#include <algorithm>

#include "ui/window/host_window.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {

// SetLayeredMode records the mode in the "FC_Jytm" property, which the message handlers read for
// this window and for its owner, and in frame.layered. The flag must be set before
// ApplyWindowRegion, which does nothing for a layered window. The caption bar is then placed at
// the current width and the window is refreshed.
void HostWindow::SetLayeredMode(std::int32_t on) {
  const HWND window = binding().hwnd;
  if (on) {
    SetLayeredStyle(window, 0);
  } else {
    ClearLayeredStyle(window);
  }
  const std::int32_t layered = on ? 1 : 0;
  SetPropA(window, "FC_Jytm", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(layered)));
  fields_.frame.layered = layered;
  LayoutCaption();
  ApplyWindowRegion();
  PlaceCaptionBar(Width(std::nullopt));
  Refresh();
}

void HostWindow::ApplyWindowRegion() {
  if (fields_.frame.layered) return;  // a layered window keeps whatever region it has
  const HWND window = binding().hwnd;
  RECT client = {};
  GetClientRect(window, &client);
  // The client size gives the region's extent. The right and bottom edges get +1 because a
  // round-rectangle region leaves out its right and bottom edges. For example, a 400x300 client
  // gives {0, 0, 401, 301}.
  const int W = client.right, H = client.bottom;
  SkinPainter frameSkin;
  HRGN region = nullptr;
  // A skin's radius takes precedence. An outlined round window uses cornerSize instead, and any
  // other plain window gets no new region.
  if (Skin(&frameSkin) != 0) {
    const int r = frameSkin.Radius();
    region = CreateRoundRectRgn(0, 0, W + 1, H + 1, r - 1, r - 1);
  } else if (fields_.frame.outlined && fields_.frame.roundCorners) {
    const int corner = fields_.frame.cornerSize;
    region = CreateRoundRectRgn(0, 0, W + 1, H + 1, corner - 1, corner - 1);
  }
  // The window owns a region it accepted; one it refused is still ours.
  if (region && !SetWindowRgn(window, region, TRUE)) DeleteObject(region);
}

// InnerRect shrinks the client rectangle by borderWidth on every side. For example, border 3 in
// 400x300 gives {3, 3, 397, 297}.
RECT HostWindow::InnerRect() {
  RECT client = {};
  GetClientRect(binding().hwnd, &client);
  const LONG b = fields_.frame.borderWidth;
  return RECT{b, b, client.right - b, client.bottom - b};
}

std::int32_t HostWindow::AddRoundRectPath(GpPath* path, float x, float y, float width,
                                          float height, std::int32_t percent) {
  // Percent is clamped to 1..100 and sets each corner ellipse as a share of the width and height,
  // truncated to whole units. For example, 200x100 at 10 percent gives 20x10 corners.
  percent = std::clamp(percent, 1, 100);
  const float cw = static_cast<float>(static_cast<int>(width * static_cast<float>(percent) / 100));
  const float ch = static_cast<float>(static_cast<int>(height * static_cast<float>(percent) / 100));
  // Four arcs are added clockwise from the top-right corner and the figure is closed. Only the
  // close's status decides the result; errors from the arcs are ignored.
  gdip::GdipAddPathArc(path, x + width - cw, y, cw, ch, 270, 90);
  gdip::GdipAddPathArc(path, x + width - cw, y + height - ch, cw, ch, 0, 90);
  gdip::GdipAddPathArc(path, x, y + height - ch, cw, ch, 90, 90);
  gdip::GdipAddPathArc(path, x, y, cw, ch, 180, 90);
  return gdip::GdipClosePathFigure(path) == Gdiplus::Ok ? 1 : 0;
}

// With no value for on, Layered only reports the stored flag. A value of 0 clears WS_EX_LAYERED
// and any other value sets it. The flag is stored even when the target is another window.
std::int32_t HostWindow::Layered(HWND window, std::optional<std::int32_t> on,
                                 std::int32_t redraw) {
  if (!on) return fields_.frame.layeredExStyle;
  const HWND target = window ? window : binding().hwnd;
  ModifyWindowLong(target, GWL_EXSTYLE, *on == 0 ? WS_EX_LAYERED : 0,
                   *on != 0 ? WS_EX_LAYERED : 0, 0);
  fields_.frame.layeredExStyle = *on;
  if (window) {
    InvalidateRect(window, nullptr, TRUE);
    if (redraw) {
      UpdateWindow(window);
      Refresh();
    }
  } else if (redraw) {
    // Without a target window, a redraw pushes the whole render DC, sized from RectInParent,
    // through UpdateLayered.
    const RECT rect = RectInParent();
    UpdateLayered(RECT{0, 0, rect.right, rect.bottom});
  }
  return fields_.frame.layeredExStyle;
}

// UpdateLayered pushes the whole render DC at RectInParent's position, with per-pixel alpha and
// backgroundAlpha as the constant alpha. The rect argument is used only by the non-layered branch.
void HostWindow::UpdateLayered(const RECT& rect) {
  HDC render = resources_.renderDc.Get();
  if (!fields_.frame.layeredExStyle) {
    // Not layered: a copy onto itself, which shows nothing (kept for callers).
    BitBlt(render, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, render,
           rect.left, rect.top, SRCCOPY);
    return;
  }
  const RECT r = RectInParent();
  POINT position = {r.left, r.top};
  SIZE size = {r.right - r.left, r.bottom - r.top};
  POINT origin = {0, 0};
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(background().backgroundAlpha),
                         AC_SRC_ALPHA};
  UpdateLayeredWindow(binding().hwnd, render, &position, &size, render, &origin, 0, &blend,
                      ULW_ALPHA);
}

// ModifyWindowLong returns 0 without writing anything when the bits would not change. Nonzero
// posFlags then also apply a SetWindowPos, which neither moves, sizes nor reorders the window.
// Layered passes 0 here.
std::int32_t HostWindow::ModifyWindowLong(HWND window, int index, LONG_PTR clearBits,
                                          LONG_PTR setBits, UINT posFlags) {
  const LONG_PTR value = GetWindowLongPtrA(window, index);
  const LONG_PTR changed = (value & ~clearBits) | setBits;
  if (changed == value) return 0;
  SetWindowLongPtrA(window, index, changed);
  if (posFlags) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | posFlags);
  }
  return 1;
}

}  // namespace tovik
