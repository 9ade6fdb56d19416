// Taking over a top-level window made elsewhere: it keeps its handle and its procedure (which
// gets what the host does not consume) and becomes a host window like one Create makes.
#include "ui/core/host_shadow_window.h"
#include "ui/core/window_property.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"
#include "ui/window/take_over_helpers.h"
#include "ui/window/take_over_steps.h"
#include "ui/render/window_creation_helpers.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {
namespace {

// Top-level border: a skin gives its own width less one (a plain window shows only an
// outline); without a skin an outline is 2 or 3 pixels.
std::int32_t TakenBorderWidth(const TakeOverOptions& o, bool skinSet, std::int32_t skinWidth) {
  // Traced: a layered skin of width 8 gives 7; a non-layered skin gives 2 with an outline, else 0;
  // without a skin, no outline gives 0, a single outline or layered gives 3, and otherwise 2.
  const bool layered = o.layered != 0;
  const HostLook& look = o.look;
  if (skinSet) {
    if (layered) return skinWidth - 1;
    return (look.singleOutline == 1 || look.outlined == 1) ? 2 : 0;
  }
  if (!look.outlined) return 0;
  return (look.singleOutline || layered) ? 3 : 2;
}

}  // namespace

HWND HostWindow::TakeOverWindow(const TakeOverOptions& o) {
  const HWND window = o.window;
  HostBinding& binding = fields_.binding;
  HostFrame& frame = fields_.frame;
  HostCaption& caption = fields_.caption;
  HostBackground& back = fields_.background;
  // A window already known, or this object already holding a live window, makes the call return
  // null with nothing changed.
  if (IsKnownWindow(window)) return nullptr;
  if (binding.hwnd && IsWindow(binding.hwnd)) return nullptr;
  // A class registered by an earlier Create is unregistered, because the taken window keeps its
  // own class.
  if (!binding.className.empty()) {
    UnregisterWindowClass(binding.className);
    binding.className.clear();
  }

  binding.closing = 0;
  StoreHostLook(o.look, fields_);
  caption.titleIconRect = o.titleIconRect;
  fields_.modalState.modalClosePosted = 0;
  binding.isChildHost = 0;

  RECT rect = {};
  GetWindowRect(window, &rect);
  // A window with a parent has its rectangle in parent coordinates rather than on the screen.
  if (GetParent(window)) rect = WindowRectInParent(window);
  const int x = rect.left, y = rect.top;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  fields_.size.floatRect = FloatRect{static_cast<float>(x), static_cast<float>(y),
                                     static_cast<float>(width), static_cast<float>(height)};
  // firstShowPending sends the next OnPaint down its first-show path.
  fields_.paint.firstShowPending = 1;
  fields_.size.windowWidth = width;
  fields_.size.windowHeight = height;
  caption.showCaption = o.showCaption;
  Name(Text("0"));

  frame.dragMove = o.dragMove;
  frame.layered = o.layered;
  // A layered window loses its frame style before the layered style is applied.
  if (frame.layered == 1) StripFrameStyle(window);
  binding.ownerWindow = o.owner;
  fields_.paint.hideEffect = o.hideEffect;
  fields_.paint.showEffect = o.showEffect;
  caption.titleIcon = o.titleIcon;
  // A non-layered top-level window without a parent waits for its first size.
  if (!frame.layered && !GetParent(window)) fields_.size.awaitingFirstSize = 1;
  // The picture's anchored edge stays sharp: the right-aligned one fades on its left.
  if (!frame.layered) FadeBackgroundPictureEdges(back, back.backgroundPlacement == 0 ? 1 : 0);
  LoadBackgroundImage(back.backgroundImage);
  // Following the owner needs an owner: without one, followsOwner is 0.
  binding.followsOwner = o.owner ? o.followOwner : 0;

  skin = o.look.skin;  // the shadow keeps the address of the element's own painter
  frame.borderWidth = TakenBorderWidth(o, skin.IsSet() == 1, skin.BorderWidth());
  if (frame.borderWidth > 0) {
    // An outlined frame stores one less than the border, e.g. border 3 gives "CK_bkdkd" 2; a
    // skin-only frame stores the full width and the skin's radius.
    if (o.look.outlined) {
      SetProperty(window, "CK_bkdkd", frame.borderWidth - 1);
      if (o.look.roundCorners) SetProperty(window, "Ck_tmyjd", o.look.cornerSize);
    } else {
      SetProperty(window, "CK_bkdkd", frame.borderWidth);
      SetProperty(window, "Ck_tmyjd", skin.Radius());
    }
  }
  // Only a non-layered window with a skin gets a shadow window.
  if (!frame.layered && skin.IsSet() == 1) CreateShadowWindow(window, &skin, 1);
  if (frame.layered) SetLayeredStyle(window, o.clickThrough);
  // "FC_Jytm" is the layered flag that Present, OnPaint, Render and PixelAt read.
  SetProperty(window, "FC_Jytm", frame.layered ? 1 : 0);
  SetWindowHandle(window);
  binding.hwnd = window;

  // The record is taken only after the handle is stored.
  const int index = TakeRecordForWindow(*this, window);
  SetCaptionText(GetWindowCaption(window));

  RECT ownerRect = {};
  if (o.owner && o.followOwner) {
    GetWindowRect(o.owner, &ownerRect);
    WindowRecord* ownerRecord = WindowRecordOf(o.owner);
    // An owner with "CK_Fcck" 1 and a record lists this window in a free attached slot, or in a
    // new one appended, with its old x and y.
    if (Property(o.owner, "CK_Fcck") == 1 && ownerRecord) {
      std::int32_t entry = FreeAttachedSlot(o.owner);
      if (entry == 0) {
        ownerRecord->attachedWindows.Append(AttachedWindow());
        entry = ownerRecord->attachedWindows.Count();
      }
      ownerRecord->attachedWindows[entry] = AttachedWindow{window, 0, x, y};
      binding.ownerSlot = entry;
    } else if (Property(o.owner, "CK_Fcck") != 1) {
      // Such an owner gets message 1077 with y in the high 16 bits and x in the low 16, e.g. x 10
      // and y 20 give 0x0014000A; any other owner stops the following.
      if (Property(o.owner, "Hw_lbID") > 0) {
        SendMessageA(o.owner, 1077,
                     static_cast<WPARAM>((static_cast<std::uint32_t>(y) << 16) |
                                         static_cast<std::uint16_t>(x)),
                     reinterpret_cast<LPARAM>(window));
      } else {
        binding.followsOwner = 0;
      }
    }
  }

  SetGeometry({.hostX = x, .hostY = y, .left = x, .top = y, .width = width, .height = height,
               .layoutMode = skin.IsSet() == 1 ? 1 : 0, .skin = &o.look.skin, .layoutNotify = 1});
  // The region needs the window and the painter in place.
  ApplyWindowRegion();
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  // WS_SYSMENU is added and WS_CLIPCHILDREN is removed from the taken window's style.
  SetWindowLongPtrA(window, GWL_STYLE,
                    (style | WS_SYSMENU) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
  SetFont({.color = 0xFFFFFF, .size = 13, .style = 0, .glow = 1, .glowColor = 0x808080,
           .redraw = 0});
  back.layers.clear();
  // Own-method thunks and layers from an earlier use of this object are dropped.
  resources_.ownMethodThunks.clear();
  fields_.paint.paintPending = 1;
  LayoutCaption();
  // A layered, outlined, round-cornered window has its corner size set again after the caption
  // layout.
  if (frame.layered && frame.outlined && frame.roundCorners) {
    SetProperty(window, "Ck_tmyjd", frame.cornerSize);
  }

  // The window is subclassed only after all state is in place, then its caption buttons are built.
  SubclassTakenWindow(*this, window, index);
  BuildCaptionButtons(index, caption.captionButtons);
  // A layered window renders once without presenting and without its controls.
  if (frame.layered) Render(0, 0);
  if (o.owner && o.followOwner) {
    // The window's old position becomes its offset from the owner.
    MoveWindow(window, ownerRect.left + x, ownerRect.top + y, width, height, FALSE);
  }
  if (o.look.acceptFiles == 1) AcceptDroppedFiles(window);
  return window;
}

}  // namespace tovik
