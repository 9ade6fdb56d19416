// ButtonBar messages: hover, leave, press and release per item, and the method table.
#include <windows.h>

#include <cmath>

#include "ui/controls/button_bar.h"
#include "ui/core/event_handlers.h"

namespace tovik {
namespace {

int PointX(LPARAM lParam) { return static_cast<std::int16_t>(LOWORD(lParam)); }
int PointY(LPARAM lParam) { return static_cast<std::int16_t>(HIWORD(lParam)); }

}  // namespace

LRESULT ButtonBar::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunMessageFilter(messageFilter, messageFilterTiming, 0, window, controlIndex, message, wParam,
                   lParam);
  if (auto hook = reinterpret_cast<WNDPROC>(HookMessageCallback());
      hook && hook(window, message, wParam, lParam) == 1) {
    return 0;
  }
  HandleOwnMessage(window, message, wParam, lParam);
  RunMessageFilter(messageFilter, messageFilterTiming, 1, window, controlIndex, message, wParam,
                   lParam);
  return CallDefaultHandler(window, message, wParam, lParam);
}

LRESULT ButtonBar::HandleOwnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      ClearState();
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(PointX(lParam), PointY(lParam));
      break;
    case WM_MOUSEHOVER: {
      const SIZE parent = HostParentSize();
      state_.hoverParentWidth = parent.cx;
      state_.hoverParentHeight = parent.cy;
      break;
    }
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      OnLeftButton(message, PointX(lParam), PointY(lParam));
      break;
    case WM_MOVE:
      FinishFades();
      break;
    case WM_SHOWWINDOW:
      if (wParam != 1) toolTip_.SetToolRect(ControlIndex(), RECT{});
      break;
    default:
      break;
  }
  return 0;
}

void ButtonBar::OnMouseMove(int x, int y) {
  state_.hoverItem = ItemAtPoint(x, y);
  if (state_.hoverItem == state_.lastHoverItem) return;
  const std::int32_t last = state_.lastHoverItem;
  if (Valid(last)) {
    // A checked item goes back to its pressed look at once; others fade back.
    const std::int32_t checked = items_[last - 1].checked;
    DrawItem(last, {.update = 1, .animate = checked ? 0 : 1, .pressed = checked});
  }
  const std::int32_t next = state_.hoverItem;
  if (Valid(next)) {
    toolTip_.SetToolText(ControlIndex(), items_[next - 1].tipText);
    DrawItem(next, {.update = 1, .animate = 1, .hover = 1});
    RECT rect = ItemRect(next);
    const RECT bar = RectInHost();
    OffsetRect(&rect, bar.left, bar.top);
    toolTip_.SetToolRect(ControlIndex(), rect);
  }
  state_.lastHoverItem = next;
}

void ButtonBar::OnMouseLeave() {
  const std::int32_t last = state_.lastHoverItem;
  if (Valid(last)) {
    // The window changed size since the mouse came: the look must be right at once.
    const SIZE parent = HostParentSize();
    const bool resized = std::abs(parent.cx - state_.hoverParentWidth) > 0 ||
                         std::abs(parent.cy - state_.hoverParentHeight) > 0;
    DrawItem(last, {.update = 1, .animate = resized ? 0 : 1,
                    .pressed = items_[last - 1].checked});
  }
  state_.hoverItem = 0;
  state_.lastHoverItem = 0;
  state_.pressedItem = 0;
}

void ButtonBar::OnLeftButton(UINT message, int x, int y) {
  state_.pressedItem = ItemAtPoint(x, y);
  const std::int32_t item = state_.pressedItem;
  const bool release = message == WM_LBUTTONUP;
  if (Valid(item)) {
    FinishFades(item);
    if (state_.checkMode == 1) {
      SetItemChecked(item, 1, 1);
    } else if (release) {
      DrawItem(item, {.update = 1, .hover = 1});
    } else {
      DrawItem(item, {.update = 1, .pressed = 1});
    }
  }
  if (!release) return;
  // The item under the release decides, whichever was pressed; 0 when none is.
  if (state_.itemClickHandler) {
    state_.itemClickHandler(windowHandle, ControlIndex(), state_.pressedItem);
  }
  state_.pressedItem = 0;
}

namespace {

ButtonBar& Self(void** handle) {
  return *static_cast<ButtonBar*>(static_cast<UiElement*>(*handle));
}
LRESULT SetItemDisabledEntry(void** h, INT_PTR index, INT_PTR disabled) {
  return Self(h).SetItemDisabled(static_cast<std::int32_t>(index),
                                 static_cast<std::int32_t>(disabled));
}
LRESULT DeleteItemEntry(void** h, INT_PTR index) {
  return Self(h).DeleteItem(static_cast<std::int32_t>(index));
}
LRESULT LayoutItemsEntry(void** h) {
  Self(h).LayoutItems();
  return 0;
}
LRESULT ItemAtPointEntry(void** h, INT_PTR x, INT_PTR y) {
  return Self(h).ItemAtPoint(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}
LRESULT ClearStateEntry(void** h) {
  Self(h).ClearState();
  return 0;
}
LRESULT SetItemClickHandlerEntry(void** h, ItemClickHandler routine) {
  Self(h).SetItemClickHandler(routine);
  return 0;
}
LRESULT SetItemCheckedEntry(void** h, INT_PTR index, INT_PTR checked, INT_PTR exclusive) {
  return Self(h).SetItemChecked(static_cast<std::int32_t>(index),
                                static_cast<std::int32_t>(checked),
                                static_cast<std::int32_t>(exclusive));
}
LRESULT IsItemCheckedEntry(void** h, INT_PTR index) {
  return Self(h).IsItemChecked(static_cast<std::int32_t>(index));
}
LRESULT SetItemDataEntry(void** h, INT_PTR index, INT_PTR value) {
  return Self(h).SetItemData(static_cast<std::int32_t>(index), value);
}
LRESULT ItemDataEntry(void** h, INT_PTR index) {
  return Self(h).ItemData(static_cast<std::int32_t>(index));
}
LRESULT ItemCountEntry(void** h) { return Self(h).ItemCount(); }
// The drawing mode travels as four words after the index.
LRESULT DrawItemEntry(void** h, INT_PTR index, INT_PTR update, INT_PTR animate, INT_PTR hover,
                      INT_PTR pressed) {
  Self(h).DrawItem(static_cast<std::int32_t>(index),
                   {.update = static_cast<std::int32_t>(update),
                    .animate = static_cast<std::int32_t>(animate),
                    .hover = static_cast<std::int32_t>(hover),
                    .pressed = static_cast<std::int32_t>(pressed)});
  return 0;
}
LRESULT UncheckItemsEntry(void** h, INT_PTR index) {
  return Self(h).UncheckItems(static_cast<std::int32_t>(index));
}

template <typename Fn>
std::uintptr_t Entry(Fn fn) {
  return reinterpret_cast<std::uintptr_t>(fn);
}

}  // namespace

// Operations whose arguments are plain words can be bound to a stub; the others (options,
// texts, records, lists) cannot and answer 0.
std::uintptr_t ButtonBar::OwnMethodEntry(std::int32_t n) {
  switch (static_cast<ButtonBarSlot>(n)) {
    case ButtonBarSlot::SetItemDisabled: return Entry(&SetItemDisabledEntry);
    case ButtonBarSlot::DeleteItem: return Entry(&DeleteItemEntry);
    case ButtonBarSlot::LayoutItems: return Entry(&LayoutItemsEntry);
    case ButtonBarSlot::ItemAtPoint: return Entry(&ItemAtPointEntry);
    case ButtonBarSlot::ClearState: return Entry(&ClearStateEntry);
    case ButtonBarSlot::SetItemClickHandler: return Entry(&SetItemClickHandlerEntry);
    case ButtonBarSlot::SetItemChecked: return Entry(&SetItemCheckedEntry);
    case ButtonBarSlot::IsItemChecked: return Entry(&IsItemCheckedEntry);
    case ButtonBarSlot::SetItemData: return Entry(&SetItemDataEntry);
    case ButtonBarSlot::ItemData: return Entry(&ItemDataEntry);
    case ButtonBarSlot::ItemCount: return Entry(&ItemCountEntry);
    case ButtonBarSlot::DrawItem: return Entry(&DrawItemEntry);
    case ButtonBarSlot::UncheckItems: return Entry(&UncheckItemsEntry);
    default: return 0;
  }
}

}  // namespace tovik
