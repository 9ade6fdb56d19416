// ButtonBar messages: hover, leave, press and release per item, and the method table.
#include <windows.h>

#include <cmath>

#include "ui/controls/button_bar.h"
#include "ui/core/event_handlers.h"
#include "ui/core/word_entry.h"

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
  return FinishMessage(window, message, wParam, lParam);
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
  PrepareTip();
  state_.hoverItem = ItemAtPoint(x, y);
  // Of several tooltips whose tools subclass one window, the system relays the window's moves
  // to the last one only: the bar's hears them from the bar, with the hovered item's rectangle.
  if (state_.hoverItem == state_.lastHoverItem) {
    toolTip_.RelayMouseMove({x, y});
    return;
  }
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
  toolTip_.RelayMouseMove({x, y});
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

// The drawing mode travels as four words after the index.
LRESULT DrawItemEntry(void** h, INT_PTR index, INT_PTR update, INT_PTR animate, INT_PTR hover,
                      INT_PTR pressed) {
  auto& bar = *static_cast<ButtonBar*>(static_cast<UiElement*>(*h));
  bar.DrawItem(static_cast<std::int32_t>(index),
               {.update = static_cast<std::int32_t>(update),
                .animate = static_cast<std::int32_t>(animate),
                .hover = static_cast<std::int32_t>(hover),
                .pressed = static_cast<std::int32_t>(pressed)});
  return 0;
}

}  // namespace

// Operations whose arguments are plain words can be bound to a stub; the others (options,
// texts, records, lists) cannot and answer 0.
std::uintptr_t ButtonBar::OwnMethodEntry(std::int32_t n) {
  using C = ButtonBar;
  using S = ButtonBarSlot;
  switch (static_cast<S>(n)) {
    case S::SetItemDisabled: return WordEntry<&C::SetItemDisabled>();
    case S::DeleteItem: return WordEntry<&C::DeleteItem>();
    case S::LayoutItems: return WordEntry<&C::LayoutItems>();
    case S::ItemAtPoint: return WordEntry<&C::ItemAtPoint>();
    case S::ClearState: return WordEntry<&C::ClearState>();
    case S::SetItemClickHandler: return WordEntry<&C::SetItemClickHandler>();
    case S::SetItemChecked: return WordEntry<&C::SetItemChecked>();
    case S::IsItemChecked: return WordEntry<&C::IsItemChecked>();
    case S::SetItemData: return WordEntry<&C::SetItemData>();
    case S::ItemData: return WordEntry<&C::ItemData>();
    case S::ItemCount: return WordEntry<&C::ItemCount>();
    case S::DrawItem: return EntryAddress(&DrawItemEntry);
    case S::UncheckItems: return WordEntry<&C::UncheckItems>();
    default: return 0;
  }
}

}  // namespace tovik
