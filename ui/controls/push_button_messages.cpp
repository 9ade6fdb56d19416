// What a push button does with its messages: fades between faces, the press, the hint's tool
// and the space bar.
#include "ui/controls/push_button.h"

#include "ui/core/control_message.h"
#include "ui/core/word_entry.h"

namespace tovik {

std::uintptr_t PushButton::OwnMethodEntry(std::int32_t n) {
  // Only the operations that take plain words can be bound to a stub.
  using C = PushButton;
  using S = PushButtonSlot;
  switch (static_cast<S>(n)) {
    case S::RenderState: return WordEntry<&C::RenderState>();
    case S::BackColor: return WordEntry<&C::BackColor>();
    case S::ClearState: return WordEntry<&C::ClearState>();
    case S::SetKind: return WordEntry<&C::SetKind>();
    case S::SetBackColors: return WordEntry<&C::SetBackColors>();
    default: return 0;
  }
}

void PushButton::FadeTo(std::int32_t state) {
  // A disabled button renders nothing, and then no fade starts.
  HDC image = RenderState(state);
  if (!image) return;
  const std::int32_t corner = kind == ButtonFaceKind::Styled ? 5 : 0;
  StartFade(image, {.cornerRadius = corner});
}

void PushButton::UpdateTool() {
  toolTip.SetToolRect(controlIndex, RectInHost());
  toolTip.SetToolText(controlIndex, tipText);
}

LRESULT PushButton::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (PreviewMessage(window, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_DESTROY:
      ClearState();
      break;
    case WM_MOUSEMOVE:
      PrepareTip();
      // The system relays the host's moves to one of its tooltips only.
      if (!tipText.empty()) {
        toolTip.RelayMouseMove({static_cast<std::int16_t>(LOWORD(lParam)),
                                static_cast<std::int16_t>(HIWORD(lParam))});
      }
      break;
    case WM_MOUSEHOVER:
      PrepareTip();
      hovered = 1;
      if (!tipText.empty()) UpdateTool();
      FadeTo(1);
      break;
    case WM_MOUSELEAVE:
      hovered = 0;
      FadeTo(0);
      break;
    case WM_LBUTTONDOWN:
      FinishFades();
      Redraw(3);
      break;
    case ToMessage(ControlMessage::Click):
      hovered = 1;
      FadeTo(1);
      break;
    case WM_SHOWWINDOW:
      toolTip.SetToolRect(controlIndex, wParam == 1 ? RectInHost() : RECT{});
      break;
    case WM_MOVE:
      if (!tipText.empty()) {
        // Moved first, so the tool takes the new rectangle.
        const LRESULT result = CallDefaultHandler(window, message, wParam, lParam);
        UpdateTool();
        return result;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        if (Routine routine = EventHandler(static_cast<int>(ControlEvent::Click))) {
          FromRoutine<NotifyHandler>(routine)(windowHandle, controlIndex);
        }
      }
      break;
    default:
      break;
  }
  return FinishMessage(window, message, wParam, lParam);
}

}  // namespace tovik
