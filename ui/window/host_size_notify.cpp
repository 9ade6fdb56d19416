// What a host window tells after its size or position changed: the tracked controls are placed
// again (or, when the window asks for it with "Hw_FuID", every control hears the change), then
// the application's Resized or Moved handler runs.
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_property.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

int SignedLow(LPARAM lParam) { return static_cast<std::int16_t>(LOWORD(lParam)); }
int SignedHigh(LPARAM lParam) { return static_cast<std::int16_t>(HIWORD(lParam)); }

// Every control that is not released, in index order, when the window asks for it.
void BroadcastToControls(HWND window, ControlMessage message, WPARAM wParam, LPARAM lParam) {
  if (Property(window, "Hw_FuID") <= 0) return;
  const WindowRecord* record = WindowRecordOf(window);
  if (!record) return;
  // A control's handling may add controls: only those present now hear this change.
  const int count = record->ControlCount();
  for (int i = 1; i <= count; ++i) {
    const ControlRecord* control = ControlRecordAt(window, i);
    if (!control || control->released) continue;
    SendToControl(i, window, ToMessage(message), wParam, lParam);
  }
}

}  // namespace

void HostWindow::OnSize(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
  const Routine resized = EventHandler(static_cast<int>(ControlEvent::Resized));
  const Array<std::int32_t>& tracked = fields_.input.trackedControls;
  const int width = SignedLow(lParam), height = SignedHigh(lParam);
  if (tracked.Count() >= 1 && tracked[1] > 0) {
    CallRegisteredHandler(window, ToMessage(ControlMessage::UpdateTrackedControls),
                          static_cast<WPARAM>(width), static_cast<LPARAM>(height));
  } else {
    BroadcastToControls(window, ControlMessage::HostResized, wParam, lParam);
  }
  if (resized) FromRoutine<SizeHandler>(resized)(window, width, height);
}

void HostWindow::OnMove(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
  const Routine moved = EventHandler(static_cast<int>(ControlEvent::Moved));
  BroadcastToControls(window, ControlMessage::HostMoved, wParam, lParam);
  if (moved) FromRoutine<SizeHandler>(moved)(window, SignedLow(lParam), SignedHigh(lParam));
}

}  // namespace tovik
