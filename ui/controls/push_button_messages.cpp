// What a push button does with its messages: fades between faces, the press, the hint's tool
// and the space bar.
#include "ui/controls/push_button.h"

#include "ui/core/control_message.h"
#include "ui/core/event_handlers.h"

namespace tovik {
namespace {

INT_PTR RenderStateEntry(void** handle, INT_PTR state) {
  return reinterpret_cast<INT_PTR>(
      static_cast<PushButton*>(static_cast<UiElement*>(*handle))->RenderState(
          static_cast<std::int32_t>(state)));
}
INT_PTR BackColorEntry(void** handle) {
  return static_cast<INT_PTR>(static_cast<PushButton*>(static_cast<UiElement*>(*handle))->BackColor());
}
INT_PTR ClearStateEntry(void** handle) {
  static_cast<PushButton*>(static_cast<UiElement*>(*handle))->ClearState();
  return 0;
}
INT_PTR SetKindEntry(void** handle, INT_PTR value) {
  static_cast<PushButton*>(static_cast<UiElement*>(*handle))
      ->SetKind(static_cast<ButtonFaceKind>(value));
  return 0;
}
INT_PTR SetBackColorsEntry(void** handle, INT_PTR accent, INT_PTR edge) {
  static_cast<PushButton*>(static_cast<UiElement*>(*handle))
      ->SetBackColors(static_cast<COLORREF>(accent), static_cast<COLORREF>(edge));
  return 0;
}

}  // namespace

std::uintptr_t PushButton::OwnMethodEntry(std::int32_t n) {
  // Only the operations that take plain words can be bound to a stub.
  switch (static_cast<PushButtonSlot>(n)) {
    case PushButtonSlot::RenderState: return reinterpret_cast<std::uintptr_t>(&RenderStateEntry);
    case PushButtonSlot::BackColor: return reinterpret_cast<std::uintptr_t>(&BackColorEntry);
    case PushButtonSlot::ClearState: return reinterpret_cast<std::uintptr_t>(&ClearStateEntry);
    case PushButtonSlot::SetKind: return reinterpret_cast<std::uintptr_t>(&SetKindEntry);
    case PushButtonSlot::SetBackColors:
      return reinterpret_cast<std::uintptr_t>(&SetBackColorsEntry);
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
  RunMessageFilter(messageFilter, messageFilterTiming, 0, window, controlIndex, message, wParam,
                   lParam);
  if (HookMessage(window, message, wParam, lParam) == 1) return 0;
  switch (message) {
    case WM_DESTROY:
      ClearState();
      break;
    case WM_MOUSEHOVER:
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
  RunMessageFilter(messageFilter, messageFilterTiming, 1, window, controlIndex, message, wParam,
                   lParam);
  return CallDefaultHandler(window, message, wParam, lParam);
}

}  // namespace tovik
