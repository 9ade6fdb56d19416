// What a check box does with its messages: press, release (the toggle), hover, focus and the
// hint's tool.
#include "ui/controls/check_box.h"
#include "ui/core/word_entry.h"

namespace tovik {
namespace {

// The handle holds a UiElement pointer, which is cast down to the CheckBox it must be.
CheckBox& BoxOf(void** handle) { return *static_cast<CheckBox*>(static_cast<UiElement*>(*handle)); }
INT_PTR CheckedEntry(void** handle) { return BoxOf(handle).Checked(); }
INT_PTR FocusFrameEntry(void** handle) { return BoxOf(handle).FocusFrame(); }
INT_PTR BoxMarkEntry(void** handle) { return BoxOf(handle).BoxMark(); }

}  // namespace

// Only these six slots have entries here. Every other slot returns 0.
std::uintptr_t CheckBox::OwnMethodEntry(std::int32_t n) {
  using C = CheckBox;
  using S = CheckBoxSlot;
  switch (static_cast<S>(n)) {
    case S::Checked: return EntryAddress(&CheckedEntry);
    case S::FocusFrame: return EntryAddress(&FocusFrameEntry);
    case S::BoxMark: return EntryAddress(&BoxMarkEntry);
    case S::DrawSwitch: return WordEntry<&C::DrawSwitch>();
    case S::LayoutSwitch: return WordEntry<&C::LayoutSwitch>();
    case S::ClearState: return WordEntry<&C::ClearState>();
    default: return 0;
  }
}

LRESULT CheckBox::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A message that PreviewMessage reports as handled returns 0 at once and skips both the switch
  // and FinishMessage.
  if (PreviewMessage(window, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_DESTROY:
      ClearState();
      break;
    case WM_MOUSEHOVER:
      Redraw(static_cast<int>(CheckDrawState::Hovered));
      break;
    case WM_MOUSELEAVE:
      // Clearing pressed on leave makes a later release over the control do nothing. This is the
      // press, leave, release rule.
      pressed = 0;
      Redraw(static_cast<int>(CheckDrawState::Left));
      break;
    case WM_LBUTTONDOWN:
      pressed = 1;
      // A toggle button finishes its running fades before painting its pressed look, so that look
      // is not blended into a fade.
      if (toggleMode == 1) FinishFades();
      Redraw(static_cast<int>(CheckDrawState::Pressed));
      break;
    case WM_LBUTTONUP:
      if (pressed != 0) {
        // The state is toggled before any redraw, so each look below paints the new state.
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
      // When the control is shown, the hint's tool gets the control rectangle; when it is hidden,
      // the tool gets an empty rectangle.
      toolTip.SetToolRect(controlIndex, wParam == 1 ? RectInHost() : RECT{});
      break;
    default:
      break;
  }
  return FinishMessage(window, message, wParam, lParam);
}

}  // namespace tovik
