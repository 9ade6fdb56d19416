// What a check box does with its messages: press, release (the toggle), hover, focus and the
// hint's tool.
#include "ui/controls/check_box.h"
#include "ui/core/event_handlers.h"

namespace tovik {
namespace {

CheckBox& BoxOf(void** handle) { return *static_cast<CheckBox*>(static_cast<UiElement*>(*handle)); }
INT_PTR CheckedEntry(void** handle) { return BoxOf(handle).Checked(); }
INT_PTR FocusFrameEntry(void** handle) { return BoxOf(handle).FocusFrame(); }
INT_PTR BoxMarkEntry(void** handle) { return BoxOf(handle).BoxMark(); }
INT_PTR DrawSwitchEntry(void** handle, INT_PTR state) {
  BoxOf(handle).DrawSwitch(static_cast<int>(state));
  return 0;
}
INT_PTR LayoutSwitchEntry(void** handle) {
  BoxOf(handle).LayoutSwitch();
  return 0;
}
INT_PTR ClearStateEntry(void** handle) {
  BoxOf(handle).ClearState();
  return 0;
}

}  // namespace

std::uintptr_t CheckBox::OwnMethodEntry(std::int32_t n) {
  switch (static_cast<CheckBoxSlot>(n)) {
    case CheckBoxSlot::Checked: return reinterpret_cast<std::uintptr_t>(&CheckedEntry);
    case CheckBoxSlot::FocusFrame: return reinterpret_cast<std::uintptr_t>(&FocusFrameEntry);
    case CheckBoxSlot::BoxMark: return reinterpret_cast<std::uintptr_t>(&BoxMarkEntry);
    case CheckBoxSlot::DrawSwitch: return reinterpret_cast<std::uintptr_t>(&DrawSwitchEntry);
    case CheckBoxSlot::LayoutSwitch: return reinterpret_cast<std::uintptr_t>(&LayoutSwitchEntry);
    case CheckBoxSlot::ClearState: return reinterpret_cast<std::uintptr_t>(&ClearStateEntry);
    default: return 0;
  }
}

LRESULT CheckBox::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RunMessageFilter(messageFilter, messageFilterTiming, 0, window, controlIndex, message, wParam,
                   lParam);
  if (HookMessage(window, message, wParam, lParam) == 1) return 0;
  switch (message) {
    case WM_DESTROY:
      ClearState();
      break;
    case WM_MOUSEHOVER:
      Redraw(static_cast<int>(CheckDrawState::Hovered));
      break;
    case WM_MOUSELEAVE:
      pressed = 0;
      Redraw(static_cast<int>(CheckDrawState::Left));
      break;
    case WM_LBUTTONDOWN:
      pressed = 1;
      if (toggleMode == 1) FinishFades();
      Redraw(static_cast<int>(CheckDrawState::Pressed));
      break;
    case WM_LBUTTONUP:
      if (pressed != 0) {
        SetChecked(IsChecked() != 0 ? 0 : 1);
        if (switchMode != 0) {
          LayoutSwitch();
          Redraw(9);
        } else if (IsBoxMarkLook()) {
          RedrawToggled();
        } else {
          Redraw(static_cast<int>(CheckDrawState::Hovered));
        }
        pressed = 0;
      }
      break;
    case WM_MOVE:
      if (!tipText.empty()) {
        // Moved first, so the tool takes the new rectangle.
        const LRESULT result = CallDefaultHandler(window, message, wParam, lParam);
        toolTip.SetToolRect(controlIndex, RectInHost());
        return result;
      }
      break;
    case WM_KILLFOCUS:
      pressed = 0;
      Redraw(9);
      break;
    case WM_SETFOCUS:
      Redraw(9);
      break;
    case WM_SHOWWINDOW:
      toolTip.SetToolRect(controlIndex, wParam == 1 ? RectInHost() : RECT{});
      break;
    default:
      break;
  }
  RunMessageFilter(messageFilter, messageFilterTiming, 1, window, controlIndex, message, wParam,
                   lParam);
  return CallDefaultHandler(window, message, wParam, lParam);
}

}  // namespace tovik
