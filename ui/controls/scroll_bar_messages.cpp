// What a scroll bar does with its messages: hover, presses on its parts, thumb drags,
// hold-to-repeat, the wheel and the release.
#include "ui/controls/control_helpers.h"
#include "ui/controls/scroll_bar.h"
#include "ui/core/control_message.h"
#include "ui/core/input_helpers.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

// Sign-extends the 16-bit coordinate so a point left of or above the bar stays negative while the
// mouse is captured: a low word of 0xFFF6 gives -10, not 65526.
std::int32_t SignedLow(LPARAM value) { return static_cast<std::int16_t>(LOWORD(value)); }
std::int32_t SignedHigh(LPARAM value) { return static_cast<std::int16_t>(HIWORD(value)); }

// Gives 0 when the host has no record, so the comparisons below then fail for any created
// control's index.
std::int32_t CapturedControlOf(HWND host) {
  const WindowRecord* record = WindowRecordOf(host);
  return record ? record->capturedControl : 0;
}

}  // namespace

// Stores the part and redraws, animated when auto-hide is on and with mode 9 otherwise. It then
// remembers the part so the next call can tell a move within the track from a move into it.
void ScrollBar::SetHoverPart(ScrollBarPart part) {
  const auto value = static_cast<std::int32_t>(part);
  // Moving inside the track redraws once; every move over the thumb or an arrow redraws.
  if (value == lastHoverPart && part == ScrollBarPart::Track) return;
  hoverPart = value;
  if (autoHide) {
    AnimateRedraw();
  } else {
    Redraw(9);
  }
  lastHoverPart = value;
}

// Chooses the press's action from the part under the point. Every part but None captures the mouse
// for this control, so later moves and the release still arrive here when they happen outside the
// bar.
void ScrollBar::OnPress(LPARAM lParam) {
  pressed = 1;
  if (autoHide) FinishFades();
  const std::int32_t x = SignedLow(lParam), y = SignedHigh(lParam);
  switch (PartAtPoint(x, y)) {
    case ScrollBarPart::Thumb:
      BeginDrag(lParam);
      pressedAction = ScrollAction::DragThumb;
      CaptureControlMouse(hostWindow, controlIndex);
      break;
    case ScrollBarPart::UpArrow:
    case ScrollBarPart::DownArrow: {
      const bool up = PartAtPoint(x, y) == ScrollBarPart::UpArrow;
      pressedAction = up ? ScrollAction::LineUp : ScrollAction::LineDown;
      CaptureControlMouse(hostWindow, controlIndex);
      // The arrow scrolls one step at once. The action already carries the direction, so the first
      // argument is 0.
      ScrollByPart(0, pressedAction);
      // The first repeat waits 150. Each tick in OnControlTimer re-arms at 10, so a held arrow or
      // track pauses once and then scrolls quickly.
      repeat.Start(*this, 150);
      break;
    }
    case ScrollBarPart::Track:
      CaptureControlMouse(hostWindow, controlIndex);
      pressedAction = ScrollAction::Page;
      // 1 when the press is at or below the thumb's top edge in local coordinates, 0 when it is
      // above; the 1e-7 tolerance counts a press exactly on the edge as below. Example: local y 40
      // with the thumb at 60 gives -20, so 0.
      pageDirection = ToLocalY(y) - thumbRect.Y >= -1e-7 ? 1 : 0;
      ScrollByPart(pageDirection, ScrollAction::Page);
      repeat.Start(*this, 150);
      break;
    case ScrollBarPart::None:
      pressedAction = ScrollAction::None;
      break;
  }
}

// Calls the release handler before the press state is reset. It drops the capture only when this
// bar holds it, so another control's capture is left alone.
void ScrollBar::OnRelease() {
  if (releaseHandler) releaseHandler(hostWindow, controlIndex);
  pressed = 0;
  pressedAction = ScrollAction::None;
  if (CapturedControlOf(hostWindow) == controlIndex) ClearCapturedControl(hostWindow);
  repeat.Stop(*this);
  Redraw(9);
}

// Resets the press without calling the release handler or redrawing. The index check keeps a bar
// with index 0 from matching the 0 that CapturedControlOf gives for a host without a record.
void ScrollBar::AbandonPress() {
  repeat.Stop(*this);
  pressed = 0;
  pressedAction = ScrollAction::None;
  if (controlIndex > 0 && CapturedControlOf(hostWindow) == controlIndex) {
    ClearCapturedControl(hostWindow);
  }
}

// Each tick stops the repeat and arms it again, so the timer fires once per arming. A press that
// ended out of the bar's hearing is dropped here instead of scrolling on.
void ScrollBar::OnControlTimer(HWND, UINT, UINT_PTR, DWORD) {
  repeat.Stop(*this);
  // A release the bar did not hear (outside the host), or the host gave the mouse to another.
  if (!LeftButtonIsDown() || CapturedControlOf(hostWindow) != controlIndex) {
    AbandonPress();
    Redraw(9);
    return;
  }
  if (pressed && (pressedAction == ScrollAction::LineUp ||
                  pressedAction == ScrollAction::LineDown)) {
    ScrollByPart(0, pressedAction);
  } else if (pressed && pressedAction == ScrollAction::Page) {
    ScrollByPart(pageDirection, ScrollAction::Page);
  }
  // Later ticks come every 10, after the first delay of 150 set in OnPress.
  repeat.Start(*this, 10);
}

// A message that PreviewMessage consumes returns 0 and skips FinishMessage; every other message
// reaches FinishMessage after the bar's own handling.
LRESULT ScrollBar::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PreviewMessage(window, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_DESTROY:
      AbandonPress();  // the host must not route the mouse to a control that is gone
      ClearState();
      break;
    case WM_SIZE:
      Layout();
      break;
    case WM_MOUSEMOVE:
      // While dragging, the raw lParam goes to ScrollByPart as its first argument, so the drag
      // works from the packed point rather than from a direction.
      if (pressedAction == ScrollAction::DragThumb && pressed) {
        ScrollByPart(lParam, ScrollAction::DragThumb);
      } else {
        SetHoverPart(PartAtPoint(SignedLow(lParam), SignedHigh(lParam)));
      }
      break;
    case WM_MOUSELEAVE:
      pressed = 0;
      SetHoverPart(ScrollBarPart::None);
      break;
    case WM_LBUTTONDOWN:
      OnPress(lParam);
      break;
    case WM_LBUTTONUP:
      OnRelease();
      break;
    case WM_MOUSEWHEEL:
      // The high word of wParam is the signed wheel delta: a positive delta such as 120 passes 0,
      // and zero or a negative delta such as -120 passes 1.
      ScrollByPart(static_cast<std::int16_t>(HIWORD(wParam)) > 0 ? 0 : 1, ScrollAction::Wheel);
      break;
    case WM_SHOWWINDOW:
      // wParam 0 means the bar is being hidden, so the press, its capture and its repeat end here.
      if (wParam == 0) AbandonPress();
      break;
    case ToMessage(ControlMessage::ShownChanged):
      // Only becoming shown (wParam 1) is passed on, and only when there is a parent control,
      // which gets the same message.
      if (wParam == 1 && ParentControl() > 0) {
        SendToControl(ParentControl(), hostWindow, ToMessage(ControlMessage::ShownChanged), 1, 0);
      }
      break;
    default:
      break;
  }
  return FinishMessage(window, message, wParam, lParam);
}

}  // namespace tovik
