#include "ui/window/host_window.h"

#include "ui/core/host_shadow_window.h"

namespace tovik {
namespace {

void SetIntProperty(HWND window, const char* name, std::int32_t value) {
  SetPropA(window, name, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(value)));
}

}  // namespace

void HostWindow::OnSkinLayoutChanged(HWND window) {
  SkinPainter painter;
  Skin(&painter);
  if (layoutMode != 1 || !painter.IsSet() || fields_.size.maximized) return;
  HostFrame& frame = fields_.frame;
  // A layered window draws its own border inside the skin; a plain one has none of its own.
  frame.borderWidth = frame.layered ? painter.BorderWidth() - 1 : 0;
  SetIntProperty(window, "CK_bkdkd", frame.borderWidth);
  if (frame.borderWidth > 0) {
    if (frame.outlined) {
      SetIntProperty(window, "CK_bkdkd", frame.borderWidth - 1);
      if (frame.roundCorners) SetIntProperty(window, "Ck_tmyjd", frame.cornerSize);
    } else {
      SetIntProperty(window, "CK_bkdkd", frame.borderWidth);
      SetIntProperty(window, "Ck_tmyjd", painter.Radius());
    }
  }
  if (!frame.layered) Skin(nullptr, 1);  // a plain window gets or updates its shadow
  LayoutCaption();
  // Another border width moves the caption buttons now, not at the next resize.
  PlaceCaptionBar(Width(std::nullopt));
}

void HostWindow::SyncShadowWindow(std::optional<int> showMode) {
  if (const HWND window = fields_.binding.hwnd) tovik::SyncShadowWindow(window, showMode);
}

// A plain window's skin frame lives in its shadow window: make it, or take the new painter.
void HostWindow::RefreshShadowFromSkin() {
  const HWND window = fields_.binding.hwnd;
  if (!window || !skin.IsSet()) return;
  CreateShadowWindow(window, &skin, IsWindowVisible(window) ? 1 : 0);
  UpdateShadowWindow(window, &skin, 1);
}

}  // namespace tovik
