// Creating a spin button, its layout, part test and messages.
#include "ui/controls/spin_button.h"

#include "ui/core/control_types.h"
#include "ui/core/event_handlers.h"

namespace tovik {
namespace {

std::int32_t Trunc(double value) { return static_cast<std::int32_t>(value); }
// Mouse coordinates in lParam are signed 16-bit values, so the cast keeps points left of or above
// the host negative: a low word of 0xFFFF gives -1, not 65535.
std::int32_t SignedLow(LPARAM value) { return static_cast<std::int16_t>(LOWORD(value)); }
std::int32_t SignedHigh(LPARAM value) { return static_cast<std::int16_t>(HIWORD(value)); }

// Inclusive on all four edges, so the right and bottom edges count as inside.
bool Inside(const RECT& r, std::int32_t x, std::int32_t y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

SpinButton::SpinButton(const SpinButton& other) = default;
SpinButton& SpinButton::operator=(const SpinButton& other) = default;

// The timer's procedure enters this object: it must not tick after the object is gone.
SpinButton::~SpinButton() { repeat.Stop(*this); }

std::int32_t SpinButton::Create(HWND host, std::int32_t verticalFlag, const SpinButtonOptions& o) {
  // A second Create on a created control returns its index and changes no field.
  if (controlIndex > 0) return controlIndex;
  vertical = verticalFlag;
  buttonColor = o.buttonColor;
  gap = 2;
  const SkinPainter unset;
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .backColor = -1, .backAlpha = 0, .tabStop = 1,
             .visible = o.visible, .disabled = 0, .skin = &unset,
             .type = static_cast<std::int32_t>(ControlType::SpinButton)});
  // Runs even when the index is 0.
  Layout();
  return index;
}

std::int32_t SpinButton::Style(std::optional<std::int32_t> value) {
  if (value) {
    style = *value;
    Redraw(9);
  }
  return style;
}

std::int32_t SpinButton::Gap(std::optional<std::int32_t> value) {
  // Nothing is laid out here: the new gap takes effect at the next Layout or WM_SIZE.
  if (value) gap = *value;
  return gap;
}

void SpinButton::Layout() {
  const RECT rect = RectInHost();
  // Stacked example: w 12, h 20, gap 2 gives half 1, a first part spanning rows 0 to 8 and a
  // second spanning rows 10 to 20, so row 9 is gap.
  const double w = rect.right - rect.left, h = rect.bottom - rect.top, half = gap / 2.0;
  RECT& first = firstPartRect;
  RECT& second = secondPartRect;
  if (vertical) {
    first = RECT{0, 0, Trunc(w), Trunc(h / 2 - 1)};
    second.left = 0;
    // Must come before first.bottom shrinks, because it reads the unshrunk bottom (9 + 1 = 10 in
    // the example).
    second.top = Trunc(first.bottom + half);
    first.bottom = Trunc(h / 2 - 1 - half);
    second.right = Trunc(w);
    second.bottom = Trunc(h);
    // A fixed part size replaces the half split and ignores the gap: with h 20 and partSize 8, the
    // parts span rows 0 to 8 and 12 to 20.
    if (partSize != 0) {
      second.top = Trunc(h - partSize);
      first.bottom = partSize;
    }
  } else {
    first = RECT{0, 0, Trunc(w / 2 - 1), Trunc(h)};
    // Reads first.right before it shrinks, as in the stacked branch.
    second.left = Trunc(half + first.right);
    first.right = Trunc(w / 2 - 1 - half);
    second.top = 0;
    second.right = Trunc(w);
    second.bottom = Trunc(h);
  }
}

std::int32_t SpinButton::PartAt(std::int32_t x, std::int32_t y) {
  const RECT rect = RectInHost();
  // The part rectangles are relative to the control's origin, so the host-window point is shifted
  // by the control's position.
  const std::int32_t cx = x - rect.left, cy = y - rect.top;
  if (Inside(firstPartRect, cx, cy)) return 1;
  if (Inside(secondPartRect, cx, cy)) return 2;
  return 0;
}

void SpinButton::CallHandlerForHoverPart() {
  // The part comes from the last WM_MOUSEMOVE, not from where the press began. Part 0 (gap or
  // outside) makes no call.
  if (spinHandler && hoverPart > 0) spinHandler(windowHandle, controlIndex, hoverPart == 1 ? -1 : 1);
}

void SpinButton::EndPress() {
  pressed = 0;
  repeat.Stop(*this);
}

void SpinButton::OnControlTimer(HWND, UINT, UINT_PTR, DWORD) {
  // A release the button did not hear (the mouse never left it, yet the button is up).
  if (!LeftButtonIsDown()) {
    // The button is up at a tick, so the press ends as a release would.
    EndPress();
    Redraw(9);
    return;
  }
  CallHandlerForHoverPart();
}

LRESULT SpinButton::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunMessageFilter(messageFilter, messageFilterTiming, 0, window, controlIndex, message, wParam,
                   lParam);
  switch (message) {
    case WM_DESTROY:
      repeat.Stop(*this);
      ClearState();
      break;
    case WM_MOUSEMOVE:
      // Redraws only when the part under the mouse changes, not on every move.
      if (const std::int32_t part = PartAt(SignedLow(lParam), SignedHigh(lParam));
          part != hoverPart) {
        hoverPart = part;
        Redraw(9);
      }
      break;
    case WM_MOUSEHOVER:
      hovered = 1;
      Redraw(9);
      break;
    case WM_MOUSELEAVE:
      hovered = 0;
      hoverPart = 0;
      // Leaving the control ends any press, so the repeat cannot keep calling the handler.
      EndPress();
      Redraw(9);
      break;
    case WM_LBUTTONDOWN:
      pressed = 1;
      Redraw(9);
      // The first step is taken at once below; later steps come from the timer every 200 ms.
      repeat.Start(*this, 200);
      CallHandlerForHoverPart();
      break;
    case WM_LBUTTONUP:
      // A release only ends the repeat and calls no handler.
      pressed = 0;
      Redraw(9);
      repeat.Stop(*this);
      break;
    case WM_SHOWWINDOW:
      // Only hiding (wParam 0) ends the press; showing does not.
      if (wParam == 0) EndPress();
      break;
    case WM_SIZE:
      Layout();
      break;
    default:
      break;
  }
  return FinishMessage(window, message, wParam, lParam);
}

// Style, gap, part size and part rectangles are left as they are.
void SpinButton::ClearState() {
  repeat.Stop(*this);
  vertical = 0;
  spinHandler = nullptr;
  hovered = 0;
  pressed = 0;
  hoverPart = 0;
  buttonColor = 0;
}

}  // namespace tovik
