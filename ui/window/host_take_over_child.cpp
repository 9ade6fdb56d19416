// Taking over a window as a child host: a host living inside its root window, which lists it,
// composes it into its own image and shows and hides it with itself. Never layered, no frame
// restyling, no shadow, no owner following; its first paint (or its root's) lays it out.
#include "ui/core/window_property.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"
#include "ui/window/take_over_helpers.h"
#include "ui/window/take_over_steps.h"
#include "ui/render/window_creation_helpers.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {

HWND HostWindow::TakeOverChildWindow(const TakeOverChildOptions& o) {
  const HWND window = o.window;
  HostBinding& binding = fields_.binding;
  HostFrame& frame = fields_.frame;
  HostCaption& caption = fields_.caption;
  HostBackground& back = fields_.background;
  // The same refusal as for a top-level take-over: a known window, or a live window already held,
  // returns null.
  if (IsKnownWindow(window) || (binding.hwnd && IsWindow(binding.hwnd))) return nullptr;
  binding.closing = 0;
  if (!binding.className.empty()) {
    UnregisterWindowClass(binding.className);
    binding.className.clear();
  }
  caption.showCaption = o.showCaption;
  fields_.modalState.modalClosePosted = 0;

  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  HWND root = nullptr;
  // A popup needs o.parent to become its child window; without one the call returns null after the
  // state above is already reset.
  if (style & WS_POPUP) {
    if (!o.parent) return nullptr;
    MakeChildWindow(window, o.parent);
    root = GetAncestor(window, GA_ROOTOWNER);
    binding.reparentedPopup = 1;
  } else {
    root = GetAncestor(window, GA_ROOTOWNER);
    binding.reparentedPopup = 0;
    // A non-popup window without a root owner is refused.
    if (!root) return nullptr;
    // WS_CLIPCHILDREN is dropped so the child host's area is not clipped out of the drawing.
    if (style & WS_CLIPCHILDREN) {
      SetWindowLongPtrA(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
    }
  }
  binding.ownerWindow = root;
  // The root is published under "Fc_Fjb" and kept as ownerWindow.
  SetProperty(window, "Fc_Fjb", reinterpret_cast<INT_PTR>(root));
  fields_.paint.firstShowPending = 1;
  // Listed in the root's childWindows, where StepBackgroundFade reaches it and LeaveRootChildList
  // removes it.
  if (WindowRecord* rootRecord = WindowRecordOf(root)) rootRecord->childWindows.Append(window);

  // Position and size are taken relative to the parent.
  const RECT rect = WindowRectInParent(window);
  const int x = rect.left, y = rect.top;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  fields_.size.floatRect = FloatRect{static_cast<float>(x), static_cast<float>(y),
                                     static_cast<float>(width), static_cast<float>(height)};
  fields_.size.windowWidth = width;
  fields_.size.windowHeight = height;
  Name(Text("0"));
  binding.isChildHost = 1;

  StoreHostLook(o.look, fields_);
  frame.layered = 0;
  frame.dragMove = o.dragMove;
  // Faded before loading, so the picture drawn is the one the background colour came from.
  FadeBackgroundPictureEdges(back, 1);
  LoadBackgroundImage(back.backgroundImage);

  skin = o.look.skin;
  // Unlike a top-level take-over, a skin gives its full width; an outline alone gives 2, otherwise
  // the border is 0.
  frame.borderWidth = skin.IsSet() == 1 ? skin.BorderWidth() : (o.look.outlined ? 2 : 0);
  if (frame.borderWidth > 0) {
    if (o.look.outlined) {
      SetProperty(window, "CK_bkdkd", frame.borderWidth - 1);
      // A round-cornered outline gets the fixed corner size 5.
      if (o.look.roundCorners) SetProperty(window, "Ck_tmyjd", 5);
    } else {
      SetProperty(window, "CK_bkdkd", frame.borderWidth);
      SetProperty(window, "Ck_tmyjd", skin.Radius());
    }
  }

  SetWindowHandle(window);
  SetCaptionText(GetWindowCaption(window));
  binding.hwnd = window;
  SetProperty(window, "Fc_Cjwzj", 1);
  SetFont({.color = 0xFFFFFF, .size = 13, .style = 0, .glow = 1, .glowColor = 0x808080,
           .redraw = 0});
  back.layers.clear();
  resources_.ownMethodThunks.clear();
  fields_.paint.paintPending = 1;

  const int index = TakeRecordForWindow(*this, window);
  SetGeometry({.hostX = x, .hostY = y, .left = x, .top = y, .width = width, .height = height,
               .layoutMode = skin.IsSet() == 1 ? 1 : 0, .skin = &o.look.skin, .layoutNotify = 1});
  ApplyWindowRegion();
  // A root with a positive "Hw_lbID" gets message 1079 with alpha in the high 16 bits and colour
  // in the low bits, e.g. alpha 255 and colour 0x1234 give 0x00FF1234.
  if (Property(root, "Hw_lbID") > 0) {
    const auto colour = static_cast<std::uint32_t>(o.look.backgroundColor);
    const auto alpha = static_cast<std::uint32_t>(o.look.backgroundAlpha);
    SendMessageA(root, 1079, static_cast<WPARAM>((alpha << 16) | colour),
                 reinterpret_cast<LPARAM>(window));
  }
  SubclassTakenWindow(*this, window, index);
  BuildCaptionButtons(index, caption.captionButtons);
  if (o.look.acceptFiles == 1) AcceptDroppedFiles(window);
  return window;
}

void HostWindow::LeaveRootChildList() {
  const HWND window = fields_.binding.hwnd;
  // Only a child host with a window has an entry to remove.
  if (!window || !fields_.binding.isChildHost) return;
  WindowRecord* rootRecord = WindowRecordOf(fields_.binding.ownerWindow);
  if (!rootRecord) return;
  Array<HWND>& children = rootRecord->childWindows;
  // Walking from the end lets Remove run without skipping the next entry, and every copy of the
  // handle is removed.
  for (int i = children.Count(); i >= 1; --i) {
    if (children[i] == window) children.Remove(i);
  }
}

}  // namespace tovik
