// The geometry side of the host window's message handler: size queries, size and position
// bookkeeping, the caption bar's place, owners, attached windows, shadows and repaints.
#include "ui/core/attached_windows.h"
#include "ui/core/window_property.h"
#include "ui/core/control_message.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"
#include "ui/render/host_present.h"
#include "ui/window/host_window.h"

namespace tovik {
// Every case returns std::nullopt, so each message still goes on to the default handling. The
// method only records sizes and offsets, edits the MINMAXINFO or WINDOWPOS in place, and starts
// redraws.
std::optional<LRESULT> HostWindow::HandleGeometryMessage(HWND window, UINT message,
                                                         WPARAM wParam, LPARAM lParam) {
  HostBinding& binding = fields_.binding;
  HostSizeState& size = fields_.size;
  HostPaintState& paint = fields_.paint;
  switch (message) {
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // While maximized, the limits come from the work area, so a maximized window fills it
      // exactly. Otherwise the stored limits apply only when sizeLimitsOn is set, and when it is
      // not the system's defaults are left untouched.
      if (size.maximized) {
        RECT area = {};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        if (!fields_.frame.layered && HasDialogFrame(window)) info->ptMaxPosition = {0, 0};
        info->ptMinTrackSize = {size.minWidth, size.minHeight};
        // For example, a work area of {0, 0, 1920, 1040} gives a maximum size and a maximum
        // tracking size of 1920x1040.
        info->ptMaxTrackSize = info->ptMaxSize = {area.right - area.left, area.bottom - area.top};
      } else if (size.sizeLimitsOn) {
        info->ptMinTrackSize = {size.minWidth, size.minHeight};
        info->ptMaxTrackSize = info->ptMaxSize = {size.maxWidth, size.maxHeight};
      }
      return std::nullopt;
    }
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // A WINDOWPOS without a usable size (cx or cy below 1) leaves the stored size, the hold and
      // every handler below untouched.
      if (pos->cx < 1 || pos->cy < 1) return std::nullopt;
      const bool changes = pos->cx != size.windowWidth || pos->cy != size.windowHeight;
      // sizeGrew is set when either side grows, even if the other shrinks. For example, 800x600 to
      // 700x650 changes the size and 650 > 600, so sizeGrew is true.
      size.sizeGrew = changes && (pos->cx > size.windowWidth || pos->cy > size.windowHeight);
      if (pos->y < 0 && fields_.input.dragMoving) {
        // Dragged above the top of the screen, the window keeps its height.
        RECT client = {};
        GetClientRect(window, &client);
        // Editing pos->cy in place makes the system apply the client height instead of the
        // requested one.
        pos->cy = client.bottom;
      }
      // The new size is stored before the handlers and Render run. WM_WINDOWPOSCHANGED later
      // compares the final size against these values.
      size.windowWidth = pos->cx;
      size.windowHeight = pos->cy;
      if (changes && IsWindowVisible(window)) {
        // A minimised window takes no image of its own.
        const bool hold = fields_.frame.layered == 1 && !binding.isChildHost &&
                          (pos->flags & SWP_NOSIZE) == 0 && !IsIconic(window);
        if (hold) paint.presentHeld = 1;
        if (SizeHandler resized = fields_.handlers.resizeHandler) resized(window, pos->cx, pos->cy);
        if (!binding.isChildHost) {
          Render(0, 0);
          // New size, place and image in one push: no frame of either size in the other's
          // rectangle. Once pushed the window has its new rectangle, and the system may then
          // see nothing left to change and send no WM_WINDOWPOSCHANGED: the hold ends here.
          if (hold && PresentCompositionResized(
                          window, {pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy})) {
            paint.presentHeld = 0;
          }
        } else {
          // A child host does not render here when its owner has a positive "Hw_lbID", or when
          // both "Hw_lbID" and "Fc_lbID" are 0.
          const HWND parent = binding.ownerWindow;
          const bool silentParent =
              Property(parent, "Hw_lbID") > 0 ||
              (Property(parent, "Hw_lbID") == 0 && Property(parent, "Fc_lbID") == 0);
          if (!silentParent && IsWindowVisible(window)) Render(0, 0);
        }
      } else {
        // This branch covers an unchanged size or a hidden window. A hidden window that grew still
        // renders, and the reposition handler gets the new position in either case.
        if (size.sizeGrew) Render(0, 0);
        if (SizeHandler moved = fields_.handlers.repositionHandler) moved(window, pos->x, pos->y);
      }
      return std::nullopt;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      RECT ownerRect = {};
      const HWND owner = binding.ownerWindow;
      // The offset from the owner's top-left corner is either stored in the owner's
      // attached-window slot (1-based, checked against Count) or sent to the owner packed into
      // wParam.
      if (owner && binding.followsOwner) {
        GetWindowRect(owner, &ownerRect);
        const int offsetX = pos->x - ownerRect.left;
        const int offsetY = pos->y - ownerRect.top;
        WindowRecord* ownerRecord = WindowRecordOf(owner);
        if (Property(owner, "CK_Fcck") == 1 && ownerRecord && binding.ownerSlot > 0 &&
            binding.ownerSlot <= ownerRecord->attachedWindows.Count()) {
          ownerRecord->attachedWindows[binding.ownerSlot].offsetX = offsetX;
          ownerRecord->attachedWindows[binding.ownerSlot].offsetY = offsetY;
        } else if (Property(owner, "Hw_lbID") > 0 && fields_.input.pressedOnWindow) {
          // The Y offset goes into the high 16 bits and the X offset into the low 16 bits. For
          // example, offset (10, 20) packs to 0x0014000A.
          const auto packed = (static_cast<std::uint32_t>(offsetY) << 16) |
                              static_cast<std::uint32_t>(offsetX);
          SendMessageA(owner, ToMessage(ControlMessage::OwnedWindowMoved), packed,
                       reinterpret_cast<LPARAM>(window));
        }
      }
      // When the window does not follow an owner, ownerRect stays zero, so left and top equal the
      // host coordinates.
      SetGeometry({.hostX = pos->x, .hostY = pos->y, .left = pos->x - ownerRect.left,
                   .top = pos->y - ownerRect.top, .width = pos->cx, .height = pos->cy});
      // Setting paintPending makes the next WM_PAINT call OnPaint (or Present) instead of copying
      // the cached "Fcsx_gycj" image.
      if (binding.isChildHost && Property(binding.ownerWindow, "Hw_lbID") > 0) {
        paint.paintPending = 1;
      }
      SyncAttachedWindows(window);
      SyncShadowWindow(std::nullopt);
      // This releases a hold that WM_WINDOWPOSCHANGING could not release, once the final size
      // matches the stored one. Any composite left unpushed while held is pushed now.
      if (paint.presentHeld && pos->cx == size.windowWidth && pos->cy == size.windowHeight) {
        // The window has the size its image was made for.
        paint.presentHeld = 0;
        if (!IsRectEmpty(&resources_.compositeUnpushed)) PresentComposition(window);
      }
      return std::nullopt;
    }
    case WM_MOVE:
      // OnMove runs first; only then is the background brought up to date for the new position.
      OnMove(window, message, wParam, lParam);
      if (binding.isChildHost && Property(binding.ownerWindow, "Fc_Ckscxswc") == 1) {
        const HWND parent = binding.ownerWindow;
        // "FC_Jytm" holds the layered flag that SetLayeredMode stores. A layered owner is told its
        // background changed and repaints itself; otherwise this child repaints and broadcasts the
        // change.
        if (Property(parent, "FC_Jytm") == 1) {
          SendMessageA(parent, ToMessage(ControlMessage::BackgroundChanged), 0, 0);
          PostMessageA(parent, WM_PAINT, 0, 0);
        } else {
          paint.paintPending = 1;
          InvalidateRect(window, nullptr, FALSE);
          BroadcastBackgroundChanged(window);
        }
      } else if (!fields_.frame.layered && !fields_.frame.outlined) {
        if (PixelAt(0, 0) == RGB(64, 64, 64)) Refresh();
      }
      return std::nullopt;
    case WM_SIZE: {
      // The caption is laid out before the region is set and the caption bar is placed. The
      // caption bar gets the new client width from the low word of lParam, and OnSize runs after
      // all three.
      LayoutCaption();
      ApplyWindowRegion();
      PlaceCaptionBar(static_cast<std::int16_t>(LOWORD(lParam)));
      OnSize(window, message, wParam, lParam);
      const bool visible = IsWindowVisible(window) != 0;
      const HWND parent = binding.ownerWindow;
      // A layered window only posts itself a WM_PAINT. A visible top-level window also updates its
      // visible registered children.
      if (Property(window, "FC_Jytm") == 1 && visible) {
        paint.paintPending = 1;
        PostMessageA(window, WM_PAINT, 0, 0);
      } else if (visible && !binding.isChildHost) {
        paint.paintPending = 1;
        if (const WindowRecord* record = WindowRecordOf(window)) {
          for (HWND child : Array<HWND>(record->childWindows)) {
            if (!IsWindowVisible(child)) continue;
            // paintFromCache is set by WM_QUERYOPEN. After a restore, only direct children have
            // their frames refreshed from the cache; otherwise every visible child is told its
            // background changed and is invalidated.
            if (paint.paintFromCache) {
              if (GetParent(child) == window) RefreshChildFrames(child, true);
            } else {
              SendMessageA(child, ToMessage(ControlMessage::BackgroundChanged), 0, 0);
              InvalidateRect(child, nullptr, FALSE);
            }
          }
        }
        // paintFromCache is used by one WM_SIZE only.
        paint.paintFromCache = 0;
        // WM_PAINT draws nothing while awaitingFirstSize is set. The first visible top-level
        // WM_SIZE clears it and posts the first real paint.
        if (size.awaitingFirstSize) {
          size.awaitingFirstSize = 0;
          PostMessageA(window, WM_PAINT, 0, 0);
        }
      } else if (visible && binding.isChildHost) {
        paint.paintPending = 1;
        if (Property(parent, "FC_Jytm") == 1 && Property(parent, "Fc_Ckscxswc") == 1) {
          SendMessageA(parent, ToMessage(ControlMessage::BackgroundChanged), 0, 0);
          PostMessageA(parent, WM_PAINT, 0, 0);
        }
      }
      // A layered window laid out by its skin draws its frame at the new size at once.
      if (fields_.frame.layered == 1 && Skin() == 1) Refresh();
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace tovik
