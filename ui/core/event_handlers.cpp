/*
 * Finds the user routine for a control event and runs left-button and message-filter callbacks.
 * UiElement::EventHandler first records the visual state an event implies. It then returns the
 * element's own handler, or, for events below Destroyed, the handler the parent returns for a
 * GetEventHandler message. ControlEventHandler reaches a control's handler through the thunk its
 * window keeps at that control's index. DeliverLeftButtonDown uses that to run the user's routine
 * together with the control's own WM_LBUTTONDOWN handling, and a control holding the capture gets
 * every press.
 */
#include "ui/core/event_handlers.h"

#include "ui/core/control_message.h"
#include "ui/core/control_types.h"
#include "ui/core/send_to_control.h"
#include "ui/core/ui_element.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

// The state a control is in when its handler for the event is asked for, if the event has one.
bool StateForEvent(int event, VisualState& state) {
  // GotFocus maps to the same state as MouseEnter, and LostFocus to the same as MouseLeave.
  switch (static_cast<ControlEvent>(event)) {
    case ControlEvent::LeftButtonDown: state = VisualState::Pressed; return true;
    case ControlEvent::LeftButtonUp: state = VisualState::Released; return true;
    case ControlEvent::MouseEnter: state = VisualState::Hover; return true;
    case ControlEvent::MouseLeave: state = VisualState::Normal; return true;
    case ControlEvent::GotFocus: state = VisualState::Hover; return true;
    case ControlEvent::LostFocus: state = VisualState::Normal; return true;
    default: return false;
  }
}

}  // namespace

// The bits are 1 for Ctrl, 2 for Shift and 4 for Alt, each taken from GetKeyState's high bit,
// which is set while the key is down. Ctrl+Shift gives 3.
int KeyFlags() {
  int keys = 0;
  if (GetKeyState(VK_CONTROL) & 0x8000) keys |= 1;
  if (GetKeyState(VK_SHIFT) & 0x8000) keys |= 2;
  if (GetKeyState(VK_MENU) & 0x8000) keys |= 4;
  return keys;
}

Routine UiElement::EventHandler(int event) {
  if (event < 0 || event >= kControlEventCount) return nullptr;
  const std::int32_t parent = ParentIndex();
  VisualState state;
  // The state is written as a side effect of asking, and only for controls (index 1 or more),
  // never for the window itself.
  if (StateForEvent(event, state) && controlIndex >= 1) {
    if (WindowRecord* window = WindowRegistry::Instance().Find(CachedRegistryIndex())) {
      if (ControlRecord* record = window->Control(controlIndex)) record->visualState = state;
    }
  }
  const Routine own = handlers[event];
  // Destroyed and Timer are never inherited from a parent.
  if (event >= static_cast<int>(ControlEvent::Destroyed)) return own;
  if (own || parent < 1) return own;
  const LRESULT inherited = SendToControl(parent, windowHandle,
                                          ToMessage(ControlMessage::GetEventHandler),
                                          static_cast<WPARAM>(event), 0);
  // A reply of -1 from the parent means it has no handler for this event.
  return inherited == -1 ? nullptr : reinterpret_cast<Routine>(inherited);
}

LRESULT RunMessageFilter(MessageFilterRoutine routine, std::int32_t timing, std::int32_t phase,
                         HWND window, INT_PTR index, UINT message, WPARAM wParam, LPARAM lParam) {
  // The routine runs only in the phase it was registered for; otherwise, or with no routine, the
  // result is 0.
  if (!routine || timing != phase) return 0;
  return CallMessageFilter(routine, window, index, message, wParam, lParam);
}

LRESULT CallMessageFilter(MessageFilterRoutine routine, HWND window, INT_PTR index, UINT message,
                          WPARAM wParam, LPARAM lParam) {
  return routine(window, index, message, wParam, lParam);
}

Routine ControlEventHandler(HWND host, int index, int event) {
  WindowRecord* window = WindowRecordOf(host);
  // Thunks are indexed from 1, like controls.
  if (!window || index < 1 || index > window->eventHandlerThunks.Count()) return nullptr;
  const CallbackThunk& entry = window->eventHandlerThunks[index];
  if (!entry) return nullptr;
  using EventHandlerEntry = LRESULT(CALLBACK*)(INT_PTR event);
  // The thunk calls the bound control operation with the event number, and its result is the
  // routine's address.
  return reinterpret_cast<Routine>(entry.As<EventHandlerEntry>()(event));
}

LRESULT DeliverLeftButtonDown(HWND host, int index, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = WindowRecordOf(host);
  if (!window) return 1;
  const int x = static_cast<std::int16_t>(LOWORD(lParam));
  const int y = HighWordOfParam(static_cast<std::int32_t>(lParam));
  const int keys = KeyFlags();
  const int captured = window->capturedControl;
  const int event = static_cast<int>(ControlEvent::LeftButtonDown);
  // A captured control gets the press whatever index was hit. Its routine runs first, and a return
  // of 0 stops the control's own handling.
  if (captured > 0) {
    if (Routine routine = ControlEventHandler(host, captured, event)) {
      if (FromRoutine<MouseHandler>(routine)(host, captured, x, y, keys) == 0) return 0;
    }
    return SendToControl(captured, host, WM_LBUTTONDOWN, wParam, lParam);
  }
  if (ControlRecord* control = window->Control(index)) control->visualState = VisualState::Pressed;
  // Here the control sees the press before the user routine, and a result of 0 from it skips that
  // routine.
  if (SendToControl(index, host, WM_LBUTTONDOWN, wParam, lParam) == 0) return 0;
  const Routine routine = ControlEventHandler(host, index, event);
  if (routine && FromRoutine<MouseHandler>(routine)(host, index, x, y, keys) == 0) return 0;
  return 1;
}

}  // namespace tovik
