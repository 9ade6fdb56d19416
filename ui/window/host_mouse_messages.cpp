// The mouse side of the host window's message handler: hover tracking, the control under the
// mouse, button messages (a button takes a double click as a second press), the caption double
// click, the mouse-idle timer and dropped files.
#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "services/message_pump.h"
#include "ui/core/event_handlers.h"
#include "ui/core/input_helpers.h"
#include "ui/core/library_startup.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// Signed like the press coordinates, so a y of -3 above the client area stays below captionHeight
// and still counts as a caption click.
int SignedLow(LPARAM lParam) { return static_cast<std::int16_t>(LOWORD(lParam)); }
int SignedHigh(LPARAM lParam) { return static_cast<std::int16_t>(HIWORD(lParam)); }

int CapturedControl(HWND window) {
  const WindowRecord* record = WindowRecordOf(window);
  return record ? record->capturedControl : 0;
}

// A button takes the second press of a double click as a press, as the system's own buttons
// do: a user clicking fast means every click. One with a double-click handler hears that.
bool PressesOnDoubleClick(HWND window, int index) {
  // An index of 0 or less (nothing under the mouse) never counts, so a double click on empty area
  // goes to OnLeftDoubleClick.
  const ControlRecord* record = index > 0 ? ControlRecordAt(window, index) : nullptr;
  if (!record) return false;
  const auto type = static_cast<ControlType>(record->type);
  if (type != ControlType::PushButton && type != ControlType::ImageButton &&
      type != ControlType::PictureButton) {
    return false;
  }
  // Only the three button types without a DoubleClick handler take the second press as a press.
  return ControlEventHandler(window, index, static_cast<int>(ControlEvent::DoubleClick)) ==
         nullptr;
}

}  // namespace

void HostWindow::CaptionDoubleClickToggle(LPARAM lParam) {
  // Only a window showing a Maximize caption button toggles.
  if (!(fields_.caption.captionButtons & static_cast<std::int32_t>(CaptionButtonMask::Maximize)))
    return;
  // Only y is checked, with captionHeight itself included: with a height of 30, y 30 toggles and y
  // 31 does not.
  if (SignedHigh(lParam) > fields_.caption.captionHeight) return;
  HostSizeState& size = fields_.size;
  // The flag alternates on each caption double click and decides the direction, not the window's
  // actual state.
  if (size.restoreMaximized == 0) {
    size.restoreMaximized = 1;
    Maximize();
  } else {
    size.restoreMaximized = 0;
    Restore();
  }
}

void HostWindow::StopIdleTimerIfMoved(UINT message) {
  HostInputState& in = fields_.input;
  if (!in.mouseIdleHandler || in.mouseIdleTimer == 0) return;
  // WM_TIMER, WM_NCHITTEST and any message numbered 1000 or more never stop the timer, nor does
  // any message while lastMessage still records WM_TIMER.
  if (message == WM_TIMER || message == WM_NCHITTEST || message >= 1000) return;
  if (in.lastMessage == WM_TIMER) return;
  // HandleMessage calls this before HandleMouseMessage, so a plain mouse move kills the timer here
  // and the WM_MOUSEMOVE case sets it again with the elapsed count reset to 0.
  KillTimer(fields_.binding.hwnd, in.mouseIdleTimer);
  in.mouseIdleTimer = 0;
}

void HostWindow::OnMouseIdleTick(HWND window) {
  HostInputState& in = fields_.input;
  // Each tick adds 10, matching the 10 ms interval set in WM_MOUSEMOVE.
  in.mouseIdleElapsed += 10;
  POINT point = CursorPosInClient(window);
  if (in.hoveredControl > 0) {
    if (const ControlRecord* control = ControlRecordAt(window, in.hoveredControl)) {
      // The point becomes relative to the hovered control: cursor (120, 45) over a control at
      // (100, 40) gives (20, 5); with no hovered control it stays in client coordinates.
      point.x -= control->rect.left;
      point.y -= control->rect.top;
    }
  }
  if (in.mouseIdleHandler) {
    // The handler gets the time before this tick's addition: the first tick passes 0, the third
    // 20.
    in.mouseIdleHandler(window, in.hoveredControl, point.x, point.y, in.mouseIdleElapsed - 10);
  }
}

void HostWindow::OnDropFiles(HWND window, WPARAM wParam, LPARAM lParam) {
  auto drop = reinterpret_cast<HDROP>(wParam);
  if (!fields_.handlers.dropFilesHandler) {
    // The drop is this window's to give back, wanted or not.
    DragFinish(drop);
    return;
  }
  // An index of 0xFFFFFFFF makes DragQueryFileA return the number of files instead of copying a
  // name.
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  const POINT point = RelativeMousePos({.originX = Left(), .originY = Top()});
  // The control under the drop point is hit-tested once and passed with every file.
  fields_.input.hoveredControl = ControlAtPoint(point.x, point.y);
  for (UINT i = 0; i < count; ++i) {
    // Full paths, however long: ask for the length first.
    const UINT length = DragQueryFileA(drop, i, nullptr, 0);
    // The returned length leaves out the terminating null, so a 12-character path needs 13 chars.
    std::vector<char> name(length + 1, '\0');
    DragQueryFileA(drop, i, name.data(), length + 1);
    // Read afresh: an earlier call may have changed the handler.
    if (DropFilesHandler handler = fields_.handlers.dropFilesHandler) {
      handler(window, name.data(), lParam, fields_.input.hoveredControl);
    }
    // Runs after each file, so messages queued meanwhile are handled before the next file's call.
    PumpPendingMessages();
  }
  DragFinish(drop);
}

void HostWindow::OnMouseEnter(HWND window, UINT, WPARAM, LPARAM) {
  if (Routine routine = EventHandler(static_cast<int>(ControlEvent::MouseEnter))) {
    FromRoutine<NotifyHandler>(routine)(window, 0);
  }
}

void HostWindow::OnMouseLeave(HWND window, UINT, WPARAM, LPARAM) {
  if (Routine routine = EventHandler(static_cast<int>(ControlEvent::MouseLeave))) {
    FromRoutine<NotifyHandler>(routine)(window, 0);
  }
}

std::optional<LRESULT> HostWindow::HandleMouseMessage(HWND window, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
  HostInputState& in = fields_.input;
  const bool registered = WindowRecordOf(window) != nullptr;
  // Only a 0 result ends handling; any other value lets the message go on to EndOfHandling and
  // default processing.
  auto answer = [](LRESULT result) -> std::optional<LRESULT> {
    if (result == 0) return 0;
    return std::nullopt;
  };
  switch (message) {
    case WM_MOUSEMOVE: {
      // Tracking is requested only while mouseTracked is 0; WM_MOUSEHOVER sets it and
      // WM_MOUSELEAVE clears it, and the 1 ms hover time makes WM_MOUSEHOVER follow almost at
      // once.
      if (in.mouseTracked == 0) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, window, 1};
        TrackMouseEvent(&track);
      }
      // While a control holds the capture the hovered control is not hit-tested again; the frame
      // cursor changes only when nothing is captured, dragged or pressed on the window.
      if (registered && CapturedControl(window) == 0) {
        in.hoveredControl = ControlAtPoint(SignedLow(lParam), SignedHigh(lParam));
        if (!in.capturing && !in.pressedOnWindow) UpdateFrameCursor(window, lParam);
      }
      TrackHover(window, lParam, wParam);
      // The frame drags only when the left button is the sole key held; Shift or Ctrl held as well
      // stops it.
      if (registered && CapturedControl(window) == 0 && in.pressedOnWindow &&
          wParam == MK_LBUTTON) {
        OnFrameDrag(window, lParam);
      }
      // The idle timer is armed only while no button or modifier is held, and every such move
      // restarts the idle count.
      if (in.mouseIdleHandler && wParam == 0) {
        in.mouseIdleElapsed = 0;
        if (in.mouseIdleTimer == 0) {
          // The handler's address serves as the timer ID; StopIdleTimerIfMoved later kills the
          // timer by the stored value.
          in.mouseIdleTimer =
              SetTimer(window, reinterpret_cast<UINT_PTR>(in.mouseIdleHandler), 10, nullptr);
        }
      }
      in.lastMouseKeys = wParam;
      in.lastMessage = message;
      return std::nullopt;
    }
    case WM_LBUTTONDOWN:
      in.hoveredControl = ControlAtPoint(SignedLow(lParam), SignedHigh(lParam));
      in.lastMessage = message;
      // A fresh press clears the mark, so its release goes through OnLeftButtonUp.
      in.lastPressWasDoubleClick = 0;
      return answer(OnLeftButtonDown(window, message, wParam, lParam));
    case WM_LBUTTONUP:
      // The window property Fallback reads is reset to baseWindowProc on each release whenever the
      // two differ.
      if (fields_.binding.baseWindowProc &&
          reinterpret_cast<WNDPROC>(GetPropA(window, "Fc_hProc")) !=
              fields_.binding.baseWindowProc) {
        SetPropA(window, "Fc_hProc", reinterpret_cast<HANDLE>(fields_.binding.baseWindowProc));
      }
      // The release that ends a double click reaches only the default handling.
      if (in.lastPressWasDoubleClick) return std::nullopt;
      // Cleared before the release handler, so a drag that began on the window ends here.
      in.pressedOnWindow = 0;
      in.lastMessage = message;
      return answer(OnLeftButtonUp(window, message, wParam, lParam));
    case WM_LBUTTONDBLCLK:
      // Hit-tests only when the window is registered and nothing is captured; otherwise under is 0
      // and the button rule never applies.
      if (const int under = registered && CapturedControl(window) == 0
                                ? ControlAtPoint(SignedLow(lParam), SignedHigh(lParam))
                                : 0;
          PressesOnDoubleClick(window, under)) {
        in.hoveredControl = under;
        // Recorded as a press with the mark cleared, so the release that follows runs through
        // OnLeftButtonUp like a normal click.
        in.lastMessage = WM_LBUTTONDOWN;
        in.lastPressWasDoubleClick = 0;
        return answer(OnLeftButtonDown(window, WM_LBUTTONDOWN, wParam, lParam));
      }
      in.lastMessage = message;
      // The mark makes the next WM_LBUTTONUP go straight to default handling and keeps
      // WM_CAPTURECHANGED from making up a release.
      in.lastPressWasDoubleClick = 1;
      return answer(OnLeftDoubleClick(window, message, wParam, lParam));
    case WM_RBUTTONDOWN:
      in.lastMessage = message;
      return answer(OnRightButtonDown(window, message, wParam, lParam));
    case WM_RBUTTONUP:
      in.lastMessage = message;
      return answer(OnRightButtonUp(window, message, wParam, lParam));
    case WM_RBUTTONDBLCLK:
      in.lastMessage = message;
      return answer(OnRightDoubleClick(window, message, wParam, lParam));
    case WM_MOUSEWHEEL:
      ForwardMouse(window, message, wParam, lParam);
      return std::nullopt;
    case WM_SETCURSOR:
      in.lastMessage = message;
      // The focused control's answer is dropped and the cursor message still goes on to default
      // handling.
      RelayToFocused(window, message, wParam, lParam);
      return std::nullopt;
    case WM_MOUSEACTIVATE:
      // A mouse press while a popup menu is marked open clears the mark and activates the window
      // that WM_MOUSEACTIVATE names in wParam.
      if (LibraryGlobals().popupMenuOpen == 1) {
        LibraryGlobals().popupMenuOpen = 0;
        SetActiveWindow(reinterpret_cast<HWND>(wParam));
      }
      return std::nullopt;
    case WM_NCLBUTTONDOWN:
      // On a maximized, non-layered window with a dialog frame, presses on the left, right or
      // bottom border answer 0, so default handling never starts a resize from them.
      if (!fields_.frame.layered && fields_.size.maximized == 1 && HasDialogFrame(window) &&
          (wParam == HTLEFT || wParam == HTRIGHT || wParam == HTBOTTOM)) {
        in.lastMessage = message;
        return 0;
      }
      return std::nullopt;
    case WM_CAPTURECHANGED:
      // A release is made up when capture is lost after moving, or after a system command begun by
      // a press on the window while the left button is already up and that press was not a double
      // click.
      if (in.lastMessage == WM_MOVING ||
          (in.lastMessage == WM_SYSCOMMAND && in.pressedOnWindow == 1 &&
           !KeyIsDown(VK_LBUTTON) && in.lastPressWasDoubleClick == 0)) {
        in.pressedOnWindow = 0;
        OnLeftButtonUp(window, message, wParam, lParam);
      }
      return std::nullopt;
    case WM_EXITSIZEMOVE:
      in.pressedOnWindow = 0;
      return std::nullopt;
    case WM_DROPFILES:
      OnDropFiles(window, wParam, lParam);
      in.lastMessage = message;
      // Answering with a value, here the message's own number, skips EndOfHandling and the default
      // procedure.
      return WM_DROPFILES;
    case WM_MOUSEHOVER:
      in.mouseTracked = 1;
      if (in.cursor &&
          reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR)) != in.cursor) {
        // Changing the class cursor affects every window of that class; ::SetCursor shows the new
        // one at once.
        SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(in.cursor));
        ::SetCursor(in.cursor);
      }
      OnMouseEnter(window, message, wParam, lParam);
      return std::nullopt;
    case WM_MOUSELEAVE: {
      in.mouseTracked = 0;
      in.pressedOnWindow = 0;
      if (const int captured = CapturedControl(window); captured > 0) {
        SendToControl(captured, window, message, wParam, lParam);
      }
      // The captured control hears the leave first, then the capture is cleared whether or not one
      // was held.
      ClearCapturedControl(window);
      OnMouseLeave(window, message, wParam, lParam);
      SetMouseCapture(nullptr, {.cursor = 0, .classWindow = window});
      // Cleared before TrackHover so the control hovered last returns to Normal and hears
      // WM_MOUSELEAVE.
      in.hoveredControl = 0;
      TrackHover(window, lParam, wParam);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace tovik
