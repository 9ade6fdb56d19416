// The host window's message handler: filter, pre-checks, handling by message, end of handling
// and fallback; the keyboard, focus and text-input messages.
//
// A message group answers (a value) or goes on to the end of handling (nullopt). Fields are
// read afresh after every call that may re-enter the handler.
#include "ui/core/control_message.h"
#include "ui/core/event_handlers.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// Messages in either closed range go to HandleControlRequest; any other number that no case in
// HandleMessage names skips every group and goes straight to EndOfHandling.
bool IsControlRequest(UINT message) {
  return (message >= 1160 && message <= 1285) || (message >= 97533 && message <= 97605);
}

}  // namespace

// The filter sees every message first, with 0 as its stage argument and the hovered control as it
// stands before any group updates it; EndOfHandling calls it again with 1, but only for messages
// that get that far.
LRESULT HostWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunMessageFilter(MessageFilter(), MessageFilterTiming(), 0, window,
                   fields_.input.hoveredControl, message, wParam, lParam);
  // A double click is offered to the caption toggle here and still reaches the mouse group below,
  // so one message can both maximize or restore the window and act on a control.
  if (message == WM_LBUTTONDBLCLK) {
    CaptionDoubleClickToggle(lParam);
  } else if (message == ToMessage(ControlMessage::HostHasCursor)) {
    return fields_.input.cursor ? 1 : 0;
  } else if (message == ToMessage(ControlMessage::QueryHoveredControl)) {
    return fields_.input.hoveredControl;
  } else {
    // Every other message may stop the mouse-idle timer before its group runs; a plain mouse move
    // that stops it has it restarted in HandleMouseMessage.
    StopIdleTimerIfMoved(message);
  }
  std::optional<LRESULT> answer;
  switch (message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP: case WM_CHAR:
    case WM_IME_COMPOSITION: case WM_HOTKEY: case WM_IME_CHAR: case WM_ACTIVATE:
    case WM_SETFOCUS: case WM_KILLFOCUS:
      answer = HandleKeyboardMessage(window, message, wParam, lParam);
      break;
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: case WM_MOUSEWHEEL:
    case WM_SETCURSOR: case WM_MOUSEACTIVATE: case WM_NCLBUTTONDOWN: case WM_CAPTURECHANGED:
    case WM_EXITSIZEMOVE: case WM_DROPFILES: case WM_MOUSEHOVER: case WM_MOUSELEAVE:
      answer = HandleMouseMessage(window, message, wParam, lParam);
      break;
    case WM_NULL: case WM_CREATE: case WM_DESTROY: case WM_SETTEXT: case WM_PAINT:
    case WM_CLOSE: case WM_QUERYOPEN: case WM_ERASEBKGND: case WM_SHOWWINDOW:
    case WM_NCDESTROY: case WM_SYSCOMMAND: case WM_TIMER:
      answer = HandleLifecycleMessage(window, message, wParam, lParam);
      break;
    case WM_MOVE: case WM_SIZE: case WM_GETMINMAXINFO: case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      answer = HandleGeometryMessage(window, message, wParam, lParam);
      break;
    default:
      if (IsControlRequest(message)) answer = HandleControlRequest(window, message, wParam, lParam);
      break;
  }
  // Any value a group gives, even 1, is final: EndOfHandling and the default procedure are
  // skipped.
  if (answer) return *answer;
  return EndOfHandling(window, message, wParam, lParam);
}

LRESULT HostWindow::EndOfHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunMessageFilter(MessageFilter(), MessageFilterTiming(), 1, window,
                   fields_.input.hoveredControl, message, wParam, lParam);
  // Recorded for every message that reaches here; StopIdleTimerIfMoved and the WM_CAPTURECHANGED
  // case read it when later messages arrive.
  fields_.input.lastMessage = message;
  // Its result is dropped; the fallback's value is what the handler returns.
  RouteRegisteredMessage(window, message, wParam, lParam);
  return Fallback(window, message, wParam, lParam);
}

LRESULT HostWindow::Fallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // With a bound class name the system's default procedure ends handling; the stored procedure is
  // looked up only when the name is empty.
  if (!fields_.binding.className.empty()) return DefWindowProcA(window, message, wParam, lParam);
  // A taken-over window goes on to the procedure it had before.
  auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, "Fc_hProc"));
  // With no stored procedure the message is answered 0 and gets no default processing at all.
  if (!previous) return 0;
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

// Answers -1, never 0, when no control has focus (index below 1), so callers testing for 0 treat
// that as not consumed; otherwise the control's own answer is returned.
LRESULT HostWindow::RelayToFocused(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int focused = fields_.input.focusedControl;
  if (focused < 1) return -1;
  return SendToControl(focused, window, message, wParam, lParam);
}

std::optional<LRESULT> HostWindow::HandleKeyboardMessage(HWND window, UINT message,
                                                         WPARAM wParam, LPARAM lParam) {
  HostInputState& in = fields_.input;
  // A 0 from the window's handler or the focused control means consumed: this records the message
  // and the host answers 0, skipping the fallback.
  auto consumed = [&in, message]() -> std::optional<LRESULT> {
    in.lastMessage = message;
    return 0;
  };
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Set on every press, consumed or not, so the matching release can reach the window's KeyUp
      // handler.
      in.keyDownSeen = 1;
      // With no focused control the window's KeyDown handler gets the key with index 0; with one,
      // only the control sees it and the window's handler is not called.
      if (in.focusedControl < 1) {
        if (Routine routine = EventHandler(static_cast<int>(ControlEvent::KeyDown))) {
          if (FromRoutine<KeyHandler>(routine)(window, 0, wParam, KeyFlags()) == 0) {
            return consumed();
          }
        }
      } else if (RelayToFocused(window, message, wParam, lParam) == 0) {
        return consumed();
      }
      return std::nullopt;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (in.focusedControl < 1) {
        Routine routine = EventHandler(static_cast<int>(ControlEvent::KeyUp));
        // A key whose press went to another window does not reach the handler.
        if (routine && in.keyDownSeen == 1) {
          // Cleared only when a KeyUp handler exists, so a second release with no press in between
          // is not passed to it.
          in.keyDownSeen = 0;
          if (FromRoutine<KeyHandler>(routine)(window, 0, wParam, KeyFlags()) == 0) {
            return consumed();
          }
        }
      } else if (RelayToFocused(window, message, wParam, lParam) == 0) {
        return consumed();
      }
      // Tab moves the focus only when the release was not consumed, whether or not a control held
      // focus.
      if (wParam == VK_TAB) FocusNextControl();
      return std::nullopt;
    case WM_CHAR:
    case WM_IME_COMPOSITION:
    case WM_HOTKEY:
      // The control's answer is dropped; these three always go on to default handling as well.
      RelayToFocused(window, message, wParam, lParam);
      return std::nullopt;
    case WM_IME_CHAR:
      if (in.focusedControl < 1) return std::nullopt;
      RelayToFocused(window, message, wParam, lParam);
      in.lastMessage = message;
      // Answering 1 whatever the control returned keeps the default procedure from handling an IME
      // character once a control has it.
      return 1;
    case WM_ACTIVATE:
      in.lastMessage = message;
      // A nonzero low word (WA_ACTIVE or WA_CLICKACTIVE) is activation and 0 (WA_INACTIVE)
      // deactivation; the focused control hears a made-up WM_SETFOCUS or WM_KILLFOCUS before the
      // window's GotFocus or LostFocus handler runs.
      if (LOWORD(wParam) != 0) {
        if (in.focusedControl >= 1) {
          SetFocus(window);
          RelayToFocused(window, WM_SETFOCUS, wParam, lParam);
        }
        if (Routine routine = EventHandler(static_cast<int>(ControlEvent::GotFocus))) {
          FromRoutine<NotifyHandler>(routine)(window, 0);
        }
      } else {
        if (in.focusedControl >= 1) RelayToFocused(window, WM_KILLFOCUS, wParam, lParam);
        if (Routine routine = EventHandler(static_cast<int>(ControlEvent::LostFocus))) {
          FromRoutine<NotifyHandler>(routine)(window, 0);
        }
      }
      return std::nullopt;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (message == WM_SETFOCUS) {
        in.lastMessage = message;
        // The property gets one value on WM_SETFOCUS and another on WM_KILLFOCUS, so it holds
        // whichever of the two came last.
        SetPropA(window, "CK_yyzt", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(110)));
        SetForegroundWindow(window);
        SetFocus(window);
      } else {
        SetPropA(window, "CK_yyzt", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(111)));
      }
      RelayToFocused(window, message, wParam, lParam);
      if (HasStateEffect(RegistryIndexOf(window), 0)) Refresh();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace tovik
