// The host window's mouse routines: hover and leave for controls, button presses and releases
// relayed to the control concerned, focus moved by a press, clicks, and the user handlers.
//
// A relayed press reaches the control before the application's handler, and the handler runs
// only when the control did not answer 0; a control that holds the mouse (capturedControl) is
// asked the other way round. A handler or relay answering 0 makes the host return 0 at once.
#include "ui/core/control_message.h"
#include "ui/core/event_handlers.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// Taken as signed 16-bit so points left of or above the client area stay negative: a low word of
// 0xFFFB gives -5, not 65531.
int PointX(LPARAM lParam) { return static_cast<std::int16_t>(LOWORD(lParam)); }
int PointY(LPARAM lParam) { return static_cast<std::int16_t>(HIWORD(lParam)); }

// Visual-state writes skip an index outside the control list.
void SetState(HWND window, int index, VisualState state) {
  // A missing record leaves nothing to write, so callers may pass 0 or a stale index.
  if (ControlRecord* record = ControlRecordAt(window, index)) record->visualState = state;
}

bool TakesFocus(HWND window, int index) {
  const ControlRecord* record = ControlRecordAt(window, index);
  // A control with no record counts as not taking focus.
  return record && record->tabStop != 0;
}

int Captured(HWND window) {
  const WindowRecord* record = WindowRecordOf(window);
  // An unregistered window reads as having no captured control.
  return record ? record->capturedControl : 0;
}

// A mouse handler with the words of a control, or of the window (its handle as the index).
LRESULT CallMouse(Routine routine, HWND window, INT_PTR index, LPARAM lParam) {
  // Passes the client point from lParam and the current KeyFlags(), not the key state carried in
  // wParam.
  return FromRoutine<MouseHandler>(routine)(window, index, PointX(lParam), PointY(lParam),
                                            KeyFlags());
}

}  // namespace

void HostWindow::TrackHover(HWND window, LPARAM lParam, WPARAM wParam) {
  HostInputState& in = fields_.input;
  // A captured control gets every move and the hover bookkeeping below is skipped, so
  // previousHoveredControl keeps its value until capture ends.
  if (const int captured = Captured(window); captured > 0) {
    SendToControl(captured, window, WM_MOUSEMOVE, wParam, lParam);
    return;
  }
  // A hidden hovered control gets no move but still takes the Hover state and WM_MOUSEHOVER below
  // when it becomes hovered.
  if (in.hoveredControl > 0) {
    if (const ControlRecord* record = ControlRecordAt(window, in.hoveredControl);
        record && record->shown != 0) {
      SendToControl(in.hoveredControl, window, WM_MOUSEMOVE, wParam, lParam);
    }
  }
  // Without a change no leave or hover is sent, so each control hears one of each per transition;
  // the old control is reset and told it was left before the new one is marked.
  if (in.previousHoveredControl == in.hoveredControl) return;
  if (in.previousHoveredControl > 0) {
    SetState(window, in.previousHoveredControl, VisualState::Normal);
    SendToControl(in.previousHoveredControl, window, WM_MOUSELEAVE, wParam, lParam);
  }
  if (in.hoveredControl > 0) {
    SetState(window, in.hoveredControl, VisualState::Hover);
    SendToControl(in.hoveredControl, window, WM_MOUSEHOVER, wParam, lParam);
  }
  in.previousHoveredControl = in.hoveredControl;
}

void HostWindow::ForwardMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int captured = Captured(window);
  // The wheel goes to the captured control if any, else the hovered one; with neither it goes
  // nowhere, and the control's answer is dropped.
  const int target = captured > 0 ? captured : fields_.input.hoveredControl;
  if (target > 0) SendToControl(target, window, message, wParam, lParam);
}

LRESULT HostWindow::OnLeftButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HostInputState& in = fields_.input;
  const HWND self = fields_.binding.hwnd;
  const int event = static_cast<int>(ControlEvent::LeftButtonDown);
  // The hit becomes both the hovered control and the pending focus that ApplyPendingFocus acts on
  // after the release.
  const int hit = ControlAtPoint(PointX(lParam), PointY(lParam));
  in.hoveredControl = hit;
  in.pendingFocus = hit;
  const int captured = Captured(window);
  // A press on empty area resets the captured control to Normal, tells the control FocusedControl
  // reports that it lost focus, and clears hover and focus.
  if (hit < 1) {
    const int focused = FocusedControl();
    if (captured > 0) SetState(window, captured, VisualState::Normal);
    if (focused > 0) SendToControl(focused, window, WM_KILLFOCUS, 0, 0);
    in.hoveredControl = 0;
    in.focusedControl = 0;
  } else if (captured > 0) {
    if (Routine routine = ControlEventHandler(window, captured, event)) {
      SetState(window, captured, VisualState::Pressed);
      if (CallMouse(routine, self, captured, lParam) == 0) return 0;
    }
    return SendToControl(captured, window, message, wParam, lParam);
  }
  Routine handler = nullptr;
  bool takesFocus = false;
  if (hit < 1) {
    handler = EventHandler(event);
  } else {
    // When the window lacks keyboard focus the recorded focus is dropped, so pressing the control
    // that was focused refocuses it and it hears WM_SETFOCUS again.
    if (GetFocus() != window) in.focusedControl = 0;
    handler = ControlEventHandler(window, hit, event);
    takesFocus = TakesFocus(window, hit);
    if (takesFocus) SetFocus(window);
    if (takesFocus && hit != in.focusedControl) {
      const int old = in.focusedControl;
      in.focusedControl = hit;
      // The old control loses focus only if it still takes focus; a control that lost its tab stop
      // meanwhile is left as it is.
      if (old > 0 && TakesFocus(window, old)) {
        SetState(window, old, VisualState::Normal);
        SendToControl(old, window, WM_KILLFOCUS, wParam, lParam);
      }
      SetState(window, hit, VisualState::Hover);
      SendToControl(hit, window, WM_SETFOCUS, 1, lParam);
    }
  }
  if (hit < 1) {
    in.pressedOnWindow = 1;
  } else {
    // A press on a focus-taking control does not start a frame drag; a press on empty area or on
    // any other control does, through OnFrameDrag on later moves.
    in.pressedOnWindow = takesFocus ? 0 : 1;
    SetState(window, hit, VisualState::Pressed);
    // A control answering 0 ends the press before the application's handler runs.
    if (SendToControl(hit, window, message, wParam, lParam) == 0) return 0;
  }
  if (handler) {
    // The window's own handler gets the window handle as its index, which tells it apart from a
    // control index.
    const INT_PTR index = hit < 1 ? reinterpret_cast<INT_PTR>(window) : hit;
    if (CallMouse(handler, self, index, lParam) == 0) return 0;
  }
  // 1 means not consumed, so HandleMouseMessage lets the message go on to EndOfHandling.
  return 1;
}

LRESULT HostWindow::OnLeftButtonUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HostInputState& in = fields_.input;
  const HWND self = fields_.binding.hwnd;
  const int up = static_cast<int>(ControlEvent::LeftButtonUp);
  const int click = static_cast<int>(ControlEvent::Click);
  // Read once before any call, so a handler that moves the focus or hover does not change which
  // branch runs.
  const int hovered = in.hoveredControl;
  const int captured = Captured(window);
  const int focused = in.focusedControl;
  if (captured > 0) {
    // The captured control hears the release first and its answer is dropped; a Click handler on
    // it then takes the place of any LeftButtonUp handler.
    SendToControl(captured, window, message, wParam, lParam);
    if (Routine routine = ControlEventHandler(window, captured, click)) {
      FromRoutine<NotifyHandler>(routine)(self, captured);
      ApplyPendingFocus();
      return 1;
    }
    // Looked up on the hovered control, not the captured one, and its answer becomes the host's.
    Routine routine = ControlEventHandler(window, hovered, up);
    SetState(window, hovered, VisualState::Released);
    if (!routine) return 1;
    ApplyPendingFocus();
    return CallMouse(routine, self, hovered, lParam);
  }
  if (hovered > 0) {
    SetState(window, hovered, VisualState::Released);
    Routine routine = ControlEventHandler(window, hovered, up);
    // The control hears the release before any handler; a 0 answer ends it, with pending focus
    // still applied.
    if (SendToControl(hovered, window, message, wParam, lParam) == 0) {
      ApplyPendingFocus();
      return 0;
    }
    // A click fires only when the control released on is the focused one and has no LeftButtonUp
    // handler; a control with an up-handler gets that instead, and the Click message goes to the
    // control even with no Click handler.
    if (focused == hovered && !routine) {
      SendToControl(hovered, window, ToMessage(ControlMessage::Click), wParam, lParam);
      if (Routine clicked = ControlEventHandler(window, hovered, click)) {
        FromRoutine<NotifyHandler>(clicked)(self, focused);
        // The pressed control gets the focus back (and WM_SETFOCUS again) below.
        in.focusedControl = 0;
        ApplyPendingFocus();
      }
      return 1;
    }
    if (!routine) return 1;
    ApplyPendingFocus();
    return CallMouse(routine, self, hovered, lParam);
  }
  // Here hovered is 0 or less, so focused == hovered holds when no control has focus; the window's
  // Click handler then gets the window handle both as window and as index.
  Routine routine = EventHandler(up);
  if (focused == hovered && !routine) {
    if (Routine clicked = EventHandler(click)) {
      FromRoutine<NotifyHandler>(clicked)(window, reinterpret_cast<INT_PTR>(window));
      ApplyPendingFocus();
    }
    return 1;
  }
  if (!routine) return 1;
  ApplyPendingFocus();
  return CallMouse(routine, self, reinterpret_cast<INT_PTR>(window), lParam);
}

namespace {

// Double clicks and the right button: relayed to the control last found under the mouse,
// then that control's (or the window's) handler. No hit test, no state change.
LRESULT RelayThenHandler(HostWindow& host, HWND window, ControlEvent event, UINT message,
                         WPARAM wParam, LPARAM lParam) {
  // Uses the control last found under the mouse, so it relies on the caller having hit-tested
  // already.
  const HWND self = host.State().binding.hwnd;
  const int hovered = host.HoveredControl();
  // A control answering 0 ends the message before its handler is looked up.
  if (hovered > 0 && SendToControl(hovered, window, message, wParam, lParam) == 0) return 0;
  const Routine routine = hovered < 1 ? host.EventHandler(static_cast<int>(event))
                                      : ControlEventHandler(window, hovered, static_cast<int>(event));
  if (!routine) return 1;
  const INT_PTR index = hovered < 1 ? reinterpret_cast<INT_PTR>(window) : hovered;
  // The handler's answer is squeezed to 0 or 1: 5 becomes 1, so only 0 is taken as consumed.
  return CallMouse(routine, self, index, lParam) == 0 ? 0 : 1;
}

}  // namespace

// These four differ only in the event whose handler is looked up.
LRESULT HostWindow::OnLeftDoubleClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RelayThenHandler(*this, window, ControlEvent::DoubleClick, message, wParam, lParam);
}
LRESULT HostWindow::OnRightButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RelayThenHandler(*this, window, ControlEvent::RightButtonDown, message, wParam, lParam);
}
LRESULT HostWindow::OnRightButtonUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RelayThenHandler(*this, window, ControlEvent::RightButtonUp, message, wParam, lParam);
}
LRESULT HostWindow::OnRightDoubleClick(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return RelayThenHandler(*this, window, ControlEvent::RightDoubleClick, message, wParam, lParam);
}

}  // namespace tovik
