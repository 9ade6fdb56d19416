// The host window's hit test: topmost controls first, then the draw order from the top down,
// skipping hidden, disabled and released controls and the frame's border and sizing corners.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "graphics/gdiplus_holders.h"
#include "graphics/image_encoding.h"
#include "ui/core/control_message.h"
#include "ui/core/input_helpers.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_registry.h"
#include "ui/render/dc_blend.h"
#include "ui/window/hit_testing.h"
#include "ui/window/host_window.h"
#include "ui/render/window_compose.h"

namespace tovik {
namespace {

// kCornerZone marks a 6-pixel zone at each bottom corner that a resizable, bordered frame keeps
// for sizing. For example, in an 800x600 window it covers y >= 594 with x >= 794 or x <= 6.
constexpr int kCornerZone = 6;

bool Takes(const ControlRecord& record) {
  // A control takes the mouse only when it is shown, enabled and not released.
  return record.shown != 0 && record.disabled == 0 && record.released == 0;
}

bool Inside(const RECT& r, LONG x, LONG y) {
  // Inside counts the right and bottom edges as inside. For example, a rectangle {0, 0, 10, 10}
  // accepts x = 10.
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

// IsMouseInControl returns 1 only when the cursor, in client coordinates, lies in the control and
// in each ancestor's rectangle. The walk stops after a control whose parentIndex is below 1, or
// when no record is found. An unknown window or control gives 0.
int IsMouseInControl(HWND window, int index) {
  WindowRecord* record = WindowRecordOf(window);
  const ControlRecord* control = record ? record->Control(index) : nullptr;
  if (!control) return 0;
  const POINT p = CursorPosInClient(window);
  for (const ControlRecord* at = control; at; at = record->Control(at->parentIndex)) {
    if (!Inside(at->rect, p.x, p.y)) return 0;
    if (at->parentIndex < 1) break;
  }
  return 1;
}

// MousePosInControl returns the cursor relative to the control's top-left corner. The result is
// not bounded, so it is negative or past the size when the cursor is outside. A missing control
// gives {0, 0}.
POINT MousePosInControl(HWND window, int index) {
  const ControlRecord* control = ControlRecordAt(window, index);
  if (!control) return POINT{0, 0};
  POINT p = CursorPosInClient(window);
  p.x -= control->rect.left;
  p.y -= control->rect.top;
  return p;
}

// IntersectRectRegions returns 1 only when the overlap is a single rectangle; an empty overlap
// leaves out untouched and returns 0. All three regions are deleted in either case.
int IntersectRectRegions(const RECT& a, const RECT& b, RECT& out) {
  HRGN first = CreateRectRgnIndirect(&a);
  HRGN second = CreateRectRgnIndirect(&b);
  HRGN both = CreateRectRgn(0, 0, 0, 0);
  int result = 0;
  if (CombineRgn(both, first, second, RGN_AND) == SIMPLEREGION) {
    GetRgnBox(both, &out);
    result = 1;
  }
  DeleteObject(first);
  DeleteObject(second);
  DeleteObject(both);
  return result;
}

namespace {

// The window composed with only the control drawn, clipped as the window shows it, and the
// control's rectangle cut to the window.
struct ComposedControl {
  MemoryDc composed;
  RECT crop = {};
  int Width() const { return crop.right - crop.left; }
  int Height() const { return crop.bottom - crop.top; }
};

// ComposeControl builds a memory DC the size of the window's outer rectangle. The crop is the
// control's rectangle clamped to that size; for example, {-10, 5, 50, 40} in a 100x30 window gives
// {0, 5, 50, 30}. A control without a buffer DC leaves the composed DC as it was created.
std::optional<ComposedControl> ComposeControl(HWND window, int index) {
  const ControlRecord* control = ControlRecordAt(window, index);
  RECT outer = {};
  if (!control || !GetWindowRect(window, &outer)) return std::nullopt;
  const int W = outer.right - outer.left, H = outer.bottom - outer.top;
  ComposedControl result;
  result.composed = CreateMemoryDc(RECT{0, 0, W, H});
  HDC composed = result.composed.Get();
  const RECT& rect = control->rect;
  const RECT crop = {std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                     std::min<LONG>(rect.right, W), std::min<LONG>(rect.bottom, H)};
  result.crop = crop;
  IntersectClipRect(composed, crop.left, crop.top, crop.right, crop.bottom);
  RECT both = {};
  if (control->bufferDc && IntersectRectRegions(rect, crop, both)) {
    // Only what the control's ancestors let through counts, as in the composed window.
    ClipToControlAncestors(window, index, composed);
    const int w = both.right - both.left, h = both.bottom - both.top;
    // The buffer is in the control's own coordinates, hence the source offset. For example,
    // both.left 0 with rect.left -10 reads from buffer x 10.
    BlendDcPerPixel(composed, {both.left, both.top, w, h}, control->bufferDc,
                    {both.left - rect.left, both.top - rect.top, w, h}, 255);
    SelectClipRgn(composed, nullptr);
  }
  return result;
}

}  // namespace

// ControlPixelHit copies the cropped area into a DIB, converts it to a GDI+ bitmap and returns it
// as PNG bytes. A missing control, an empty crop or a failed bitmap gives empty bytes. seeThrough
// is written only when readPixel is 1 and the pointer is given.
Bytes ControlPixelHit(HWND window, int index, int readPixel, int* seeThrough) {
  std::optional<ComposedControl> made = ComposeControl(window, index);
  if (!made) return {};
  const RECT crop = made->crop;
  const int cw = made->Width(), ch = made->Height();
  if (cw <= 0 || ch <= 0) return {};
  MemoryDc cut = CreateDibDc(cw, ch);
  StretchBlt(cut.Get(), 0, 0, cw, ch, made->composed.Get(), crop.left, crop.top, cw, ch,
             SRCCOPY);
  // The composed DC is freed here, once its pixels have been copied.
  made.reset();
  const BitmapHandle bitmap = CopyDcToBitmap(std::move(cut), cw, ch);
  GpBitmap* picture = nullptr;
  if (bitmap) gdip::GdipCreateBitmapFromHBITMAP(bitmap.get(), nullptr, &picture);
  const GdiplusPtr<GpImage> image(picture);
  if (!image) return {};
  if (readPixel == 1 && seeThrough) {
    // The alpha channel is gone: a see-through pixel reads as opaque black.
    const POINT p = MousePosInControl(window, index);
    ARGB pixel = 0;
    gdip::GdipBitmapGetPixel(picture, p.x, p.y, &pixel);
    *seeThrough = pixel == 0xFF000000u ? 1 : 0;
  }
  return SaveImageToBytes(image.get(), kPngFormat);
}

// ControlPixelSeeThrough reads the composed DIB's bits directly, without a GDI+ round trip. A
// cursor outside the crop's size, or a DIB without bits, gives 0.
int ControlPixelSeeThrough(HWND window, int index) {
  const std::optional<ComposedControl> made = ComposeControl(window, index);
  if (!made || made->Width() <= 0 || made->Height() <= 0) return 0;
  const POINT p = MousePosInControl(window, index);
  if (p.x < 0 || p.y < 0 || p.x >= made->Width() || p.y >= made->Height()) return 0;
  DIBSECTION section = {};
  if (GetObjectA(made->composed.Dib(), sizeof section, &section) !=
          static_cast<int>(sizeof section) ||
      !section.dsBm.bmBits) {
    return 0;
  }
  const int x = made->crop.left + p.x, y = made->crop.top + p.y;
  // A positive biHeight means the DIB is stored bottom-up, so the row is flipped. For example,
  // with bmHeight 30, y 5 reads row 24.
  const int row = section.dsBmih.biHeight > 0 ? section.dsBm.bmHeight - 1 - y : y;
  // GdiFlush makes GDI drawing still queued land in the bits before they are read.
  GdiFlush();
  const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  // The alpha channel does not count: a see-through pixel is black.
  return (bits[row * section.dsBm.bmWidth + x] & 0x00FFFFFFu) == 0 ? 1 : 0;
}

POINT MakePoint(int x, int y) { return POINT{x, y}; }

POINT ScreenPointToClient(POINT point, HWND window) {
  ScreenToClient(window, &point);
  return point;
}

// HitTestControl returns 0 when the control takes the point. A nonzero reply to GetSolidHitTest
// gives 1 at once, and a zero reply to PixelHitTest gives 0. Otherwise the pixel under the cursor
// decides: a black one gives 1.
std::int32_t HostWindow::HitTestControl(std::int32_t index) {
  const HWND window = fields_.binding.hwnd;
  if (SendToControl(index, window, ToMessage(ControlMessage::GetSolidHitTest), 0, 0) != 0) {
    return 1;
  }
  if (SendToControl(index, window, ToMessage(ControlMessage::PixelHitTest), 0, 1) == 0) return 0;
  return ControlPixelSeeThrough(window, index);
}

// ControlAtPoint returns the index of the control under the point, or 0. Topmost controls are
// tried first, last entry first, and they use the cursor position rather than x and y. The draw
// order is then walked from its end, which is the top.
std::int32_t HostWindow::ControlAtPoint(int x, int y) {
  const HWND window = fields_.binding.hwnd;
  WindowRecord* record = WindowRecordOf(window);
  if (!record) return 0;
  const int width = fields_.size.windowWidth, height = fields_.size.windowHeight;
  const int border = fields_.frame.borderWidth;
  if (fields_.frame.resizable && border > 0 && y >= height - kCornerZone &&
      (x >= width - kCornerZone || x <= kCornerZone)) {
    return 0;  // the sizing corners belong to the frame
  }
  // The handlers called below may change the lists: walk copies.
  const Array<std::int32_t> topmost = record->topmostControls;
  // Array indices here are 1-based, running from Count() down to 1.
  for (int i = topmost.Count(); i >= 1; --i) {
    const ControlRecord* control = record->Control(topmost[i]);
    if (!control || !Takes(*control)) continue;
    const int index = topmost[i];
    if (IsMouseInControl(window, index) == 1 && HitTestControl(index) == 0) return index;
    // The record is looked up again after each handler call. If the window record is gone, the
    // walk ends with 0.
    if (!(record = WindowRecordOf(window))) return 0;
  }
  const Array<std::int32_t> order = record->drawOrder;
  for (int i = order.Count(); i >= 1; --i) {
    // A non-positive entry ends the whole walk with 0, even if controls further down the list
    // would take the point.
    if (order[i] <= 0) return 0;
    const ControlRecord* control = record->Control(order[i]);
    if (!control || !Takes(*control)) continue;
    // The point must lie more than one pixel inside the border. For example, with border 2 and
    // width 800, x must be 4 to 795.
    if (!(x > border + 1 && x < width - border - 1 && y > border + 1 && y < height - border - 1)) {
      continue;
    }
    // The rectangle is shifted by the state effect's size on both axes. For example, s = 2 tests
    // {10, 10, 50, 30} as {12, 12, 52, 32}.
    const int s = control->stateEffect.size;
    RECT picture = control->rect;
    OffsetRect(&picture, s, s);
    if (!Inside(picture, x, y)) continue;
    bool ancestorsTake = true;
    // Each ancestor must contain the point and be enabled. Only disabled is checked here, not
    // shown or released.
    for (const ControlRecord* up = record->Control(control->parentIndex); up;
         up = record->Control(up->parentIndex)) {
      if (!Inside(up->rect, x, y) || up->disabled != 0) {
        ancestorsTake = false;
        break;
      }
    }
    if (ancestorsTake && HitTestControl(order[i]) == 0) return order[i];
    if (!(record = WindowRecordOf(window))) return 0;
  }
  return 0;
}

}  // namespace tovik
