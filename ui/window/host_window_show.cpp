// Showing, hiding and moving a host window.
//
// A shown window renders its background again (a hidden one gives its background image up) and
// asks for a paint; a layered window gets no paint from the system, so the posted WM_PAINT is
// what first puts it on screen. The library child hosts inside a window are shown and hidden
// with it, except a child the program hid or one bound to itself.
#include "ui/core/window_property.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {
namespace {

constexpr std::int32_t kMinimumWindowHeight = 30;

bool FollowsParent(HWND child) {
  return Property(child, "Fc_Cjwzj") == 1 &&
         reinterpret_cast<HWND>(Property(child, "xzj_bdck")) != child;
}

void ShowChildHosts(HWND window, bool shown) {
  for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child;
       child = FindWindowExA(window, child, nullptr, nullptr)) {
    if (!FollowsParent(child)) continue;
    if (!shown) {
      ShowWindow(child, SW_HIDE);  // also one the program hid: it stays hidden anyway
    } else if (Property(child, "Fc_Ckmqyc") == 0) {
      ShowWindow(child, SW_SHOWNA);
    }
  }
}

}  // namespace

void HostWindow::OnShowWindow(HWND window, WPARAM shown, LPARAM) {
  HostPaintState& paint = fields_.paint;
  if (shown == 0) {
    ShowChildHosts(window, false);
    // The next render makes a new background image.
    resources_.renderDc.Reset();
    resources_.renderSize = SIZE{};
    SetProperty(window, "Fcsx_bjcj", 0);
    return;
  }
  // Every host, not only a child host: the hide above took the children of any host down, and
  // a top-level host shown again would otherwise lose its child hosts for good.
  ShowChildHosts(window, true);
  const WindowRecord* record = WindowRecordOf(window);
  if (record && record->drawingDeferred) {
    Render(0, 1);
  } else if (binding().isChildHost && paint.firstShowPending) {
    paint.firstShowPending = 0;
    SetProperty(window, "Fc_Ckscxswc", 1);
    Render(0, 1);
  } else {
    Render(0, 0);
  }
  paint.paintPending = 1;
  if (Property(window, "FC_Jytm") == 1) PostMessageA(window, WM_PAINT, 0, 0);
}

std::int32_t HostWindow::Move(const MoveUpdate& update) {
  HWND window = fields_.binding.hwnd;
  if (!window || !IsWindow(window)) return 0;
  RECT current = {left, top, left + width, top + height};
  if (GetParent(window)) current = WindowRectInParent(window);
  std::int32_t newLeft = update.left.value_or(current.left);
  std::int32_t newTop = update.top.value_or(current.top);
  std::int32_t newWidth = update.width.value_or(current.right - current.left);
  std::int32_t newHeight = update.height.value_or(current.bottom - current.top);
  if (newWidth <= fields_.size.minWidth) newWidth = fields_.size.minWidth;
  if (newHeight <= kMinimumWindowHeight) newHeight = kMinimumWindowHeight;
  SetGeometry({.hostX = current.left, .hostY = current.top, .left = newLeft, .top = newTop,
               .width = newWidth, .height = newHeight});
  if (Property(window, "FC_Jytm") == 0) fields_.paint.paintPending = 1;
  const HWND owner = fields_.binding.ownerWindow;
  if (owner && fields_.binding.followsOwner) {
    if (Property(owner, "CK_Fcck") == 1 && fields_.binding.ownerSlot >= 1) {
      WindowRecord* ownerRecord = WindowRecordOf(owner);
      if (ownerRecord && fields_.binding.ownerSlot <= ownerRecord->attachedWindows.Count()) {
        AttachedWindow& entry = ownerRecord->attachedWindows[fields_.binding.ownerSlot];
        entry.offsetX = newLeft;
        entry.offsetY = newTop;
      }
    }
    // The values are an offset from the owner's top-left corner.
    RECT ownerRect = {};
    GetWindowRect(owner, &ownerRect);
    newLeft += ownerRect.left;
    newTop += ownerRect.top;
  }
  return MoveWindow(window, newLeft, newTop, newWidth, newHeight, TRUE) ? 1 : 0;
}

}  // namespace tovik
