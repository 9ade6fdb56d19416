// The window side of the host window's message handler: creation, closing, destruction,
// showing, restoring, painting, system commands and the background cross-fade tick.
#include "ui/core/attached_windows.h"
#include "ui/core/window_property.h"
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

constexpr LPARAM kPresentOnly = 5;  // a WM_PAINT the library posts to present again

}  // namespace

// A close query handler vetoes the close by returning anything but 1, and CloseAnimated then
// returns 0. Otherwise the shadow is hidden, the hide effect is played and 1 is returned.
LRESULT HostWindow::CloseAnimated(HWND window, UINT, WPARAM, LPARAM) {
  if (CloseQueryHandler query = fields_.handlers.closeQueryHandler) {
    if (query(window) != 1) return 0;
  }
  SyncShadowWindow(0);
  PlayHideEffect();
  return 1;
}

std::optional<LRESULT> HostWindow::HandleLifecycleMessage(HWND window, UINT message,
                                                          WPARAM wParam, LPARAM lParam) {
  HostBinding& binding = fields_.binding;
  HostPaintState& paint = fields_.paint;
  HostSizeState& size = fields_.size;
  HostInputState& in = fields_.input;
  switch (message) {
    case WM_NULL:
      // Each WM_NULL that arrives while the window is modal and modalClosePosted is 0 posts a
      // close command.
      if (fields_.modalState.modal == 1 && fields_.modalState.modalClosePosted == 0) {
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return std::nullopt;
    case WM_CREATE:
      Attach(window);
      if (NotifyHandler created = fields_.handlers.createdHandler) created(window, 0);
      return std::nullopt;
    case WM_CLOSE:
      // Returning 0 handles a vetoed WM_CLOSE here, so the default handling never destroys the
      // window.
      if (CloseAnimated(window, message, wParam, lParam) == 0) return 0;
      // With no class name of its own and a base window procedure, that procedure is stored in the
      // "Fc_hProc" property before the close routine runs.
      if (binding.className.empty() && binding.baseWindowProc) {
        SetPropA(window, "Fc_hProc", reinterpret_cast<HANDLE>(binding.baseWindowProc));
      }
      if (fields_.modalState.modal) ReenableDisabledWindows();
      if (NotifyHandler routine = fields_.handlers.closeRoutine) routine(window, 0);
      return std::nullopt;
    case WM_DESTROY: {
      // The Destroyed event runs first. Then only top-level controls (parentIndex 0) get
      // WM_DESTROY, and their buffer DCs are freed.
      if (Routine destroyed = EventHandler(static_cast<int>(ControlEvent::Destroyed))) {
        FromRoutine<NotifyHandler>(destroyed)(window, 0);
      }
      const WindowRecord* record = WindowRecordOf(window);
      const int count = record ? record->ControlCount() : 0;
      for (int i = 1; i <= count; ++i) {
        ControlRecord* control = ControlRecordAt(window, i);
        if (!control || control->parentIndex != 0 || control->index <= 0) continue;
        SendToControl(control->index, window, WM_DESTROY, 0, 0);
        // The control's handler may have changed the list: look the record up again.
        if (ControlRecord* again = ControlRecordAt(window, i); again && again->bufferDc) {
          DeleteDcIfSet(again->bufferDc);
          again->bufferDc = nullptr;
        }
      }
      return std::nullopt;
    }
    case WM_NCDESTROY:
      // A child host of a layered owner repaints the owner's background before Teardown releases
      // this host.
      if (binding.isChildHost && Property(binding.ownerWindow, "FC_Jytm") == 1) {
        SendMessageA(binding.ownerWindow, ToMessage(ControlMessage::BackgroundChanged), 0, 0);
        PostMessageA(binding.ownerWindow, WM_PAINT, 0, 0);
      }
      Teardown();
      return std::nullopt;
    case WM_SHOWWINDOW: {
      // Attached windows follow the new shown state. The shadow is hidden when hiding, and shown
      // only when the owner has "Fc_Ckscxswc" set to 1.
      SyncAttachedWindows(window, {.showMode = true, .honourShown = true, .shown = wParam != 0});
      OnShowWindow(window, wParam, lParam);
      if (wParam == 0) {
        SyncShadowWindow(0);
      } else if (Property(binding.ownerWindow, "Fc_Ckscxswc") == 1) {
        SyncShadowWindow(1);
      }
      if (binding.isChildHost) {
        const HWND parent = binding.ownerWindow;
        if (Property(parent, "FC_Jytm") == 1) {
          if (Property(parent, "Fc_Ckscxswc") == 1) {
            CallRegisteredHandler(parent, ToMessage(ControlMessage::BackgroundChanged), 0, 0);
            PostMessageA(parent, WM_PAINT, 0, kPresentOnly);
          }
        } else {
          paint.paintPending = 1;
          // The first show asks for a full paint (lParam 0) and later shows only present again.
          // paintPending is set so that WM_PAINT acts on either request.
          PostMessageA(window, WM_PAINT, 0, paint.firstShowPending ? 0 : kPresentOnly);
        }
      }
      return std::nullopt;
    }
    case WM_QUERYOPEN:
      // Restoring from minimized brings back the maximized state saved by SC_MINIMIZE.
      // paintFromCache makes WM_ERASEBKGND and the next WM_SIZE work from the cached image.
      size.minimized = 0;
      size.maximized = size.restoreMaximized;
      if (!binding.isChildHost) {
        paint.paintFromCache = 1;
        if (const WindowRecord* record = WindowRecordOf(window)) {
          for (HWND child : record->childWindows) {
            if (IsWindowVisible(child)) PostMessageA(child, WM_PAINT, 0, 0);
          }
        }
      }
      SyncShadowWindow(1);
      return std::nullopt;
    case WM_SYSCOMMAND:
      switch (wParam) {  // compared whole: a hit-test code in the low bits is another command
        case SC_MAXIMIZE:
          size.minimized = 0;
          size.maximized = 1;
          UpdateMaximizeButton(true);
          SyncShadowWindow(0);
          return std::nullopt;
        case SC_RESTORE:
          // The maximize button is reset only when restoring from a non-minimized (maximized)
          // state.
          if (size.minimized == 0) UpdateMaximizeButton(false);
          size.minimized = 0;
          size.maximized = size.restoreMaximized;
          SyncShadowWindow(1);
          in.lastMessage = message;
          return Fallback(window, message, wParam, lParam);
        case SC_MINIMIZE:
          size.restoreMaximized = size.maximized;
          size.minimized = 1;
          size.maximized = 0;
          SyncShadowWindow(0);
          return std::nullopt;
        case SC_CLOSE:
          // Only a close the window started itself (Close, Shutdown) goes ahead.
          if (binding.closing == 0) {
            in.lastMessage = message;
            return 1;
          }
          return std::nullopt;
        default:
          return std::nullopt;
      }
    case WM_ERASEBKGND: {
      auto dc = reinterpret_cast<HDC>(wParam);
      SetBkMode(dc, TRANSPARENT);
      // The cached "Fcsx_gycj" image is copied with child windows clipped out. Returning 1 keeps
      // the system from erasing the background.
      if (Property(window, "FC_Jytm") != 1 && paint.paintFromCache) {
        ClipOutChildWindows(window, dc);
        BitBlt(dc, 0, 0, size.windowWidth, size.windowHeight,
               reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")), 0, 0, SRCCOPY);
      }
      in.lastMessage = message;
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps = {};
      HDC dc = BeginPaint(window, &ps);
      // paintPending serves one WM_PAINT. It is cleared even when awaitingFirstSize skips the
      // drawing; without it, the cached image is copied instead.
      if (paint.paintPending) {
        if (!size.awaitingFirstSize) {
          if (lParam == kPresentOnly) {
            Present(window);
          } else {
            OnPaint(window, dc);
          }
        }
        EndPaint(window, &ps);
        paint.paintPending = 0;
      } else {
        RECT client = {};
        GetClientRect(window, &client);
        ClipOutChildWindows(window, dc);
        BitBlt(dc, 0, 0, client.right, client.bottom,
               reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")), 0, 0, SRCCOPY);
        EndPaint(window, &ps);
      }
      in.lastMessage = message;
      return 0;
    }
    case WM_SETTEXT:
      RedrawCaption();
      return std::nullopt;
    case WM_TIMER:
      // Each tick draws the current alpha and then adds 25. The tick that draws 250 clears the
      // three fade properties, kills the timer and frees the old DC; from a start of 0, that is
      // the eleventh tick.
      if (paint.fadeTimer != 0 && wParam == paint.fadeTimer) {
        StepBackgroundFade(paint.fadeAlpha);
        if (paint.fadeAlpha == 250) {
          for (const char* name : {"Fc_Bjjbz", "Fc_Jbcj", "Fc_Jbtmd"}) SetPropA(window, name, 0);
          KillTimer(window, paint.fadeTimer);
          resources_.fadeOldDc.Reset();
        }
        paint.fadeAlpha += 25;
      } else if (in.mouseIdleTimer != 0 && wParam == in.mouseIdleTimer) {
        OnMouseIdleTick(window);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace tovik
