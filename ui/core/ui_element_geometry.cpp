// Geometry, visibility, disabled state and caption of an element. The bodies here are what a
// host window uses; controls override the window-facing ones with message-based bodies.
#include <algorithm>

#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"
#include "ui/core/ui_element.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

// Floor for Height: asking for a height of 10 stores and applies 30 instead.
constexpr std::int32_t kMinimumWindowHeight = 30;

RECT WindowRectOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

// Resizes a window in place: its position relative to its parent stays.
void ResizeWindowInPlace(HWND window, int width, int height) {
  // Windows reports the outer rectangle in screen coordinates.
  RECT rect = WindowRectOf(window);
  // MoveWindow places a child window in its parent's client coordinates, so the rectangle's two
  // corners are mapped into the parent; a top-level window keeps its screen position.
  if (HWND parent = GetParent(window); parent && (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  }
  MoveWindow(window, rect.left, rect.top, width, height, TRUE);
}

}  // namespace

void UiElement::SetWindowHandle(HWND window) { windowHandle = window; }
HWND UiElement::WindowHandle() { return windowHandle; }
std::int32_t UiElement::ParentIndex() { return parentIndex; }
void UiElement::SetParentIndex(std::int32_t index) { parentIndex = index; }
void UiElement::SetControlIndex(std::int32_t index) { controlIndex = index; }
std::int32_t UiElement::ControlIndex() { return controlIndex; }
void UiElement::SetCaptionText(const Text& text) { caption = text; }
Text UiElement::CaptionText() { return caption; }
std::int32_t UiElement::VisibleFlag() { return visible; }
void UiElement::SetVisibleFlag(std::int32_t value) { visible = value; }
std::int32_t UiElement::DisabledFlag() { return disabled; }
void UiElement::SetDisabledFlag(std::int32_t value) { disabled = value; }

// Built from the stored fields, not from the live window; right and bottom are exclusive, so hostX
// 10 with width 50 gives left 10, right 60.
RECT UiElement::RectInHost() { return RECT{hostX, hostY, hostX + width, hostY + height}; }
RECT UiElement::RectInParent() { return RECT{left, top, left + width, top + height}; }

// A field changes only when its optional holds a value. The painter is copied only when a
// different one is given, so passing the element's own skin is not self-assigned. geometryUpdates
// counts every call, even one that changes nothing.
void UiElement::SetGeometry(const GeometryUpdate& u) {
  auto apply = [](std::int32_t& field, const std::optional<std::int32_t>& value) {
    if (value) field = *value;
  };
  apply(hostX, u.hostX);
  apply(hostY, u.hostY);
  apply(left, u.left);
  apply(top, u.top);
  apply(width, u.width);
  apply(height, u.height);
  apply(layoutMode, u.layoutMode);
  if (u.skin && u.skin != &skin) skin = *u.skin;
  apply(visible, u.visible);
  apply(disabled, u.disabled);
  apply(childClipInset, u.childClipInset);
  apply(childClipRadius, u.childClipRadius);
  apply(layoutNotify, u.layoutNotify);
  ++geometryUpdates;
  // The first call is the creation itself; later ones may change border, corners and shadow.
  if (layoutMode == 1 && SkinIsSet() && geometryUpdates >= 2 && layoutNotify == 1) {
    // Reached only for layout mode 1 with a skin set, from the second call on, and only while
    // layoutNotify is 1.
    CallRegisteredHandler(windowHandle, ToMessage(ControlMessage::LayoutChanged), 0, 0);
  }
}

std::int32_t UiElement::Left(std::optional<std::int32_t> value) {
  if (!value) return left;
  SetGeometry({.left = *value});
  // The field is stored first because the hook moves the window to the stored geometry; in the
  // base the hook does nothing, so only the field changes. The requested value is returned as
  // given.
  ApplyStoredGeometry();
  return *value;
}

std::int32_t UiElement::Top(std::optional<std::int32_t> value) {
  if (!value) return top;
  SetGeometry({.top = *value});
  ApplyStoredGeometry();
  return *value;
}

// Reading returns the live window width, not the stored field. Writing clamps to MinimumWidth,
// which is 0 in the base (so -5 becomes 0), then resizes in place at the current height.
std::int32_t UiElement::Width(std::optional<std::int32_t> value) {
  const RECT rect = WindowRectOf(windowHandle);
  if (!value) return rect.right - rect.left;
  const std::int32_t applied = std::max(*value, MinimumWidth());
  SetGeometry({.width = applied});
  ResizeWindowInPlace(windowHandle, applied, rect.bottom - rect.top);
  return applied;
}

std::int32_t UiElement::Height(std::optional<std::int32_t> value) {
  const RECT rect = WindowRectOf(windowHandle);
  if (!value) return rect.bottom - rect.top;
  // Height(10) stores 30, resizes the window to 30 at its current width, and returns 30.
  const std::int32_t applied = std::max(*value, kMinimumWindowHeight);
  SetGeometry({.height = applied});
  ResizeWindowInPlace(windowHandle, rect.right - rect.left, applied);
  return applied;
}

std::int32_t UiElement::Disabled(std::optional<std::int32_t> value) {
  // With no window both reading and writing return 0 and nothing is stored.
  if (!windowHandle) return 0;
  if (!value) return disabled;
  disabled = *value;
  // Any nonzero value counts as disabled. The property is written only when the host's registry
  // reports a state effect for index 0.
  if (HasStateEffect(RegistryIndexOf(windowHandle), 0)) {
    SetPropA(windowHandle, "CK_yyzt",
             reinterpret_cast<HANDLE>(static_cast<INT_PTR>(*value ? 112 : 110)));
  }
  EnableWindow(windowHandle, *value ? FALSE : TRUE);
  return *value;
}

std::int32_t UiElement::Visible(std::optional<std::int32_t> value) {
  if (!windowHandle) return 0;
  // Reading asks Windows rather than the stored flag, so it can differ from `visible`.
  if (!value) return IsWindowVisible(windowHandle) ? 1 : 0;
  visible = *value;
  if (IsChildHost()) {
    // A child host hidden by the program stays hidden when its host is shown again.
    SetPropA(windowHandle, "Fc_Ckmqyc", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(*value ? 0 : 1)));
  }
  // ShowWindow returns zero when the window was hidden before the call; the asynchronous call is
  // then issued as well, with SW_SHOWNORMAL for a show.
  if (!ShowWindow(windowHandle, *value ? SW_SHOWNA : SW_HIDE)) {
    ShowWindowAsync(windowHandle, *value ? SW_SHOWNORMAL : SW_HIDE);
  }
  if (!IsLayeredHost() && layoutMode == 1 && skin.IsSet()) FollowShadowOnShowChange();
  return *value;
}

std::int32_t UiElement::Shown(std::optional<std::int32_t> show, std::optional<std::int32_t> redraw,
                              std::int32_t inherited) {
  const int registry = RegistryIndexOf(windowHandle);
  // Windows have control index 0 and get 0 here, even for a read; a read by a control returns the
  // stored flag without any registry check.
  if (controlIndex == 0) return 0;
  if (!show) return visible;
  ControlRecord* record = ControlRecordAt(windowHandle, controlIndex);
  if (registry < 1 || !record) return 0;
  const std::int32_t value = *show != 0 ? 1 : 0;
  // An inherited show cannot reveal a control the program hid itself: it stays at 0, and its
  // children are not told. A direct call records the choice in hiddenByUser.
  if (inherited == 1) {
    if (record->hiddenByUser == 1) {
      visible = 0;
      record->shown = 0;
      return 0;
    }
    visible = value;
  } else {
    visible = value;
    record->hiddenByUser = value ? 0 : 1;
  }
  record->shown = value;
  // Children hear it as an inherited change (high word 1) that does not redraw them itself.
  const std::int32_t hiddenByUser = record->hiddenByUser;
  for (std::int32_t child : Array<std::int32_t>(childIndices)) {
    WPARAM childShow = value;
    // hiddenByUser is 1 only after a direct hide, so childShow is 0 either way; the child's record
    // is also marked unshown before the message is sent.
    if (hiddenByUser == 1) {
      if (ControlRecord* childRecord = ControlRecordAt(windowHandle, child)) childRecord->shown = 0;
      childShow = 0;
    }
    SendToControl(child, windowHandle, WM_SHOWWINDOW, childShow, MAKELPARAM(0, 1));
  }
  // A hidden control that holds the host's focus index moves that index to 0.
  if (!visible && CallRegisteredHandler(windowHandle, ToMessage(ControlMessage::GetFocusIndex)) ==
                      controlIndex) {
    CallRegisteredHandler(windowHandle, ToMessage(ControlMessage::SetFocusIndex), 0);
  }
  record = ControlRecordAt(windowHandle, controlIndex);
  // Page containers are not redrawn here. Other controls redraw with state 9, or with state 0 when
  // redraw is given as 0.
  if (record && record->type != static_cast<std::int32_t>(ControlType::PageContainer)) {
    Redraw(redraw.value_or(1) != 0 ? 9 : 0);
  }
  return visible;
}

Text UiElement::Caption(std::optional<Text> text, std::optional<std::int32_t> send) {
  if (!text) return caption;
  caption = *text;
  // The text is stored before the message, and the stored text is returned whether or not anything
  // was sent.
  if (windowHandle && send.value_or(1) != 0) {
    SendMessageA(windowHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
  }
  return caption;
}

int UiElement::OverlappingControls(std::int32_t index, Array<std::int32_t>& out) {
  WindowRecord* window = WindowRecordOf(windowHandle);
  if (!window) return 0;
  // With no window record, out is left as it was; from here on it is cleared, so a missing target
  // returns 0 with out empty.
  out.Clear();
  const ControlRecord* target = window->Control(index);
  if (!target) return 0;
  HRGN region = CreateRectRgnIndirect(&target->rect);
  // The scan runs from the highest index down, which gives the highest-first order. Only siblings
  // under the same parent that are shown and not released are tested against the target's
  // rectangle.
  for (int i = window->ControlCount(); i >= 1; --i) {
    const ControlRecord& other = *window->controls[i];
    if (i == index || other.shown == 0 || other.released == 1 ||
        other.parentIndex != target->parentIndex) {
      continue;
    }
    if (RectInRegion(region, &other.rect)) out.Append(i);
  }
  DeleteObject(region);
  return out.Count();
}

}  // namespace tovik
