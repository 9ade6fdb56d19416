// Geometry and visibility of a control. The object keeps its position relative to the parent;
// the record keeps the host rectangle the host, the composition and the hit test read.
#include "ui/controls/control_base.h"
#include "ui/core/control_message.h"
#include "ui/core/library_startup.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_queries.h"

namespace tovik {
namespace {

// Packs width into the low 16 bits and height into the high 16, in the WM_SIZE layout; 300 by 200
// gives 0x00C8012C. The width is masked to 16 bits.
LPARAM SizeParam(std::int32_t width, std::int32_t height) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(height) << 16) |
                             (static_cast<std::uint32_t>(width) & 0xFFFF));
}

}  // namespace

std::int32_t ControlBase::Left(std::optional<std::int32_t> value,
                               std::optional<std::int32_t> show) {
  // Index 0 means no control: the call returns 0 and changes nothing, as in the other geometry
  // accessors.
  if (controlIndex == 0) return 0;
  if (!value) return left;
  // The rect lives in a library-wide buffer rather than on the stack, so the address sent in the
  // message stays valid after return; Left and Top each use their own buffer.
  RECT& scratch = LibraryGlobals().leftMoveRect;
  scratch = {*value, top, *value + width, top + height};
  // wParam is 1 when show is given and not 1, else 2. The default handler shows and redraws for 2,
  // and only redraws for 1.
  SendToSelf(WM_MOVE, show && *show != 1 ? 1 : 2, reinterpret_cast<LPARAM>(&scratch));
  return *value;
}

std::int32_t ControlBase::Top(std::optional<std::int32_t> value,
                              std::optional<std::int32_t> show) {
  if (controlIndex == 0) return 0;
  if (!value) return top;
  RECT& scratch = LibraryGlobals().topMoveRect;
  scratch = {left, *value, left + width, *value + height};
  SendToSelf(WM_MOVE, show && *show != 1 ? 1 : 2, reinterpret_cast<LPARAM>(&scratch));
  return top;
}

void ControlBase::TellScreenAfterResize() {
  // A top-level control (no parent) notifies the host handler and sends WM_PAINT with lParam 5 to
  // its window; a child asks its parent to update it on screen.
  if (parentIndex < 1) {
    CallRegisteredHandler(windowHandle, ToMessage(ControlMessage::BackgroundChanged));
    SendMessageA(windowHandle, WM_PAINT, 0, 5);
  } else {
    SendToControl(parentIndex, windowHandle, ToMessage(ControlMessage::UpdateOnScreen), 0, 0);
  }
}

std::int32_t ControlBase::Width(std::optional<std::int32_t> value,
                                std::optional<std::int32_t> show) {
  if (controlIndex == 0) return 0;
  // An unchanged value returns early, so no WM_SIZE is sent and the screen is not told.
  if (!value || *value == width) return width;
  width = *value;
  // Only the right edge moves; the record rect grows or shrinks from its left edge.
  if (ControlRecord* record = Record()) record->rect.right = record->rect.left + width;
  SendToSelf(WM_SIZE, 1, SizeParam(width, height));
  // The screen is told unless show is given with a value other than 1.
  if (!show || *show == 1) TellScreenAfterResize();
  return width;
}

std::int32_t ControlBase::Height(std::optional<std::int32_t> value,
                                 std::optional<std::int32_t> show) {
  if (controlIndex == 0) return 0;
  if (!value || *value == height) return height;
  height = *value;
  if (ControlRecord* record = Record()) record->rect.bottom = record->rect.top + height;
  SendToSelf(WM_SIZE, 1, SizeParam(width, height));
  if (!show || *show == 1) TellScreenAfterResize();
  return height;
}

std::int32_t ControlBase::Disabled(std::optional<std::int32_t> value) {
  if (controlIndex == 0) return 0;
  if (!value) return disabled;
  disabled = *value;
  if (ControlRecord* record = Record()) {
    record->disabled = *value;
    // Any non-zero value marks the record Disabled; zero restores Normal.
    record->visualState = *value ? VisualState::Disabled : VisualState::Normal;
  }
  Redraw(9);
  return disabled;
}

std::int32_t ControlBase::Visible(std::optional<std::int32_t> value,
                                  std::optional<std::int32_t> redraw) {
  if (controlIndex == 0) return 0;
  // Reading uses VisibleFlag and leaves the record untouched.
  if (!value) return VisibleFlag();
  WindowRecord* window = WindowRecordOf(windowHandle);
  ControlRecord* record = window ? window->Control(controlIndex) : nullptr;
  if (!record) return 0;
  std::int32_t applied = *value != 0 ? 1 : 0;
  // The request is recorded before the page and ancestor checks, so it is remembered while the
  // effective value is 0.
  record->shownRequested = applied;
  std::int32_t fromAncestor = 0;
  // A page container parent is asked for its current page; a control on another page is kept
  // hidden.
  if (ControlRecord* parent = window->Control(record->parentIndex);
      parent && parent->type == static_cast<std::int32_t>(ControlType::PageContainer)) {
    const LRESULT page = SendToControl(record->parentIndex, windowHandle,
                                       ToMessage(ControlMessage::GetCurrentPage), 0, 0);
    if (page != record->page) applied = 0;  // recorded, shown when its page is
  }
  if (applied == 1) {
    // Walks up the parent chain until index 0 or a missing record. The first hidden ancestor
    // forces 0, clears hiddenByUser and sets fromAncestor, so the WM_SHOWWINDOW handler knows the
    // cause.
    for (std::int32_t up = record->parentIndex; up > 0;) {
      ControlRecord* ancestor = window->Control(up);
      if (!ancestor) break;
      if (ancestor->shown == 0) {
        record->hiddenByUser = 0;
        applied = 0;
        fromAncestor = 1;
        break;
      }
      up = ancestor->parentIndex;
    }
  }
  // lParam carries redraw in its low word (default 1) and fromAncestor in its high word; the
  // handler treats only exactly 1 as true.
  const WORD redrawWord = static_cast<WORD>(redraw.value_or(1));
  SendToSelf(WM_SHOWWINDOW, static_cast<WPARAM>(applied),
             MAKELPARAM(redrawWord, static_cast<WORD>(fromAncestor)));
  // Returns the effective state, not the request: Visible(1) under a hidden ancestor returns 0.
  return applied;
}

Text ControlBase::Caption(std::optional<Text> text, std::optional<std::int32_t> redraw) {
  if (text) {
    caption = *text;
    // The caption is stored even when redraw is 0; only the notification and the redraw are
    // skipped.
    if (redraw.value_or(1) != 0) {
      SendToSelf(ToMessage(ControlMessage::CaptionChanged));
      Redraw(9);
    }
  }
  return caption;
}

std::int32_t ControlBase::Move(const BoundsUpdate& u) {
  if (controlIndex == 0) return 0;
  const std::int32_t l = u.left.value_or(left), t = u.top.value_or(top);
  const std::int32_t w = u.width.value_or(width), h = u.height.value_or(height);
  const std::int32_t show = u.show.value_or(0);
  // show defaults to 0 here, unlike SetBounds' default of 1; show 1 forces a redraw.
  const std::int32_t redraw = show == 1 ? 1 : u.redraw.value_or(0);
  RECT& scratch = LibraryGlobals().moveRect;
  // The final rect is kept in a shared buffer for the WM_MOVE with wParam 3 sent after SetBounds,
  // which the handler passes on to a child-tracking parent.
  scratch = {l, t, l + w, t + h};
  SetBounds({.left = l, .top = t, .width = w, .height = h, .show = show, .redraw = redraw});
  SendToSelf(WM_MOVE, 3, reinterpret_cast<LPARAM>(&scratch));
  return 1;
}

void ControlBase::PlaceInHost(std::optional<std::int32_t> newLeft,
                              std::optional<std::int32_t> newTop,
                              std::optional<std::int32_t> newWidth,
                              std::optional<std::int32_t> newHeight) {
  // The old size is captured before SetGeometry overwrites it, for the WM_SIZE check at the end.
  const std::int32_t oldWidth = width, oldHeight = height;
  const std::int32_t l = newLeft.value_or(left), t = newTop.value_or(top);
  const std::int32_t w = newWidth.value_or(width), h = newHeight.value_or(height);
  std::int32_t x = l, y = t;
  // Host coordinates are the parent-relative position plus the parent's host origin; left 10 under
  // a parent at host x 100 gives a record left of 110. Without a parent rect the two coincide.
  if (auto parentRect = ParentRectInHost()) {
    x += parentRect->left;
    y += parentRect->top;
  }
  if (ControlRecord* record = Record()) record->rect = {x, y, x + w, y + h};
  SetGeometry({.hostX = x, .hostY = y, .left = l, .top = t, .width = w, .height = h});
  if (w != oldWidth || h != oldHeight) SendToSelf(WM_SIZE, 0, SizeParam(w, h));
}

void ControlBase::SetBounds(const BoundsUpdate& u) {
  if (controlIndex == 0 || RegistryIndexOf(windowHandle) <= 0) return;
  // Both default to 1, and show 1 forces redraw after placement.
  const std::int32_t show = u.show.value_or(1);
  std::int32_t redraw = u.redraw.value_or(1);
  PlaceInHost(u.left, u.top, u.width, u.height);
  if (show == 1) redraw = 1;
  Array<std::int32_t> children;
  ChildIndices(children);
  // Each child's rect in its parent is sent back to it as WM_MOVE with wParam 0, so the child
  // recomputes its host rect from the new parent origin without showing or redrawing. Children
  // that give no rect are skipped.
  for (std::int32_t child : children) {
    std::optional<RECT> rect = RectFromAnswer(
        SendToControl(child, windowHandle, ToMessage(ControlMessage::GetRectInParent), 0, 0));
    if (!rect) continue;
    SendToControl(child, windowHandle, WM_MOVE, 0, reinterpret_cast<LPARAM>(&*rect));
  }
  // A hidden control stops after re-placing its children: no redraw and no screen notice.
  if (Visible(std::nullopt) == 0) return;
  if (redraw == 1) Redraw(0);
  if (show == 1) TellScreenAfterResize();
}

void ControlBase::SetBoundsDeferred(const DeferredBoundsUpdate& u) {
  if (controlIndex == 0 || RegistryIndexOf(windowHandle) <= 0) return;
  PlaceInHost(u.left, u.top, u.width, u.height);
  if (u.children == 1) {
    if (ControlRecord* record = Record()) {
      // The child list is copied before sending, so changes to the record during the sends don't
      // disturb the loop.
      const Array<std::int32_t> children = record->children;
      for (std::int32_t child : children) {
        // lParam 1 makes each child relayout its own children in turn, and wParam 0 keeps them
        // from telling the host; only the outermost call tells the host, and just once.
        SendToControl(child, windowHandle, ToMessage(ControlMessage::DeferredRelayout), 0, 1);
      }
    }
  }
  if (u.tellHost != 0) CallRegisteredHandler(windowHandle, ToMessage(ControlMessage::Redraw));
}

// Converts using the current host rect from RectInHost.
std::int32_t ControlBase::ToLocalX(std::int32_t hostXValue) { return hostXValue - RectInHost().left; }
std::int32_t ControlBase::ToLocalY(std::int32_t hostYValue) { return hostYValue - RectInHost().top; }

std::int32_t ControlBase::HostHasUpdateRegion() {
  RECT update = {};
  // GetUpdateRect returns zero when there is no update region; a region with an empty rect also
  // counts as none.
  if (!GetUpdateRect(windowHandle, &update, FALSE)) return 0;
  return IsRectEmpty(&update) ? 0 : 1;
}

}  // namespace tovik
