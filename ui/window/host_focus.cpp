// Keyboard focus among a host's windowless controls: the host keeps one focused index; Tab
// walks the controls in index order (not draw order) and wraps; there is no backward Tab.
#include "ui/core/window_registry.h"
#include "ui/core/send_to_control.h"
#include "ui/window/host_focus.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

// Looks only one level up, and only at a parent index of 1 or more that resolves to a disabled
// control.
bool ParentDisabled(WindowRecord& window, const ControlRecord& control) {
  const ControlRecord* parent = window.Control(control.parentIndex);
  return control.parentIndex >= 1 && parent && parent->disabled != 0;
}

}  // namespace

std::int32_t ControlFocusable(HWND window, int index, std::int32_t value, int set) {
  ControlRecord* control = ControlRecordAt(window, index);
  if (!control) return 0;
  if (set) control->tabStop = value;
  return control->tabStop;
}

std::int32_t HostWindow::FocusControl(std::int32_t index) {
  const HWND window = fields_.binding.hwnd;
  WindowRecord* record = WindowRecordOf(window);
  const ControlRecord* control = record ? record->Control(index) : nullptr;
  // The control's own disabled and shown state are not checked here; FocusNextControl filters
  // those.
  if (!control || control->tabStop == 0 || ParentDisabled(*record, *control)) return 0;
  // Focus held by another window whose root owner is this one is pulled back to the host.
  if (const HWND focus = GetFocus(); focus != window && GetAncestor(focus, GA_ROOTOWNER) == window) {
    SetFocus(window);
  }
  const std::int32_t old = fields_.input.focusedControl;
  fields_.input.focusedControl = index;
  // Focusing the focused index again sends only WM_SETFOCUS.
  if (old >= 1 && old != index) SendToControl(old, window, WM_KILLFOCUS, 0, 0);
  SendToControl(index, window, WM_SETFOCUS, 0, 0);
  return 1;
}

void HostWindow::FocusNextControl() {
  const HWND window = fields_.binding.hwnd;
  WindowRecord* record = WindowRecordOf(window);
  if (!record) return;
  const std::int32_t focused = fields_.input.focusedControl;
  // While a TabKeeper control has focus, Tab does not move.
  if (const ControlRecord* current = record->Control(focused);
      focused > 0 && current &&
      current->type == static_cast<std::int32_t>(ControlType::TabKeeper)) {
    return;
  }
  std::int32_t wrapTarget = 0;
  for (int i = 1; i <= record->ControlCount(); ++i) {
    const ControlRecord& control = *record->controls[i];
    if (control.tabStop == 0 || control.disabled != 0 || control.shown != 1 ||
        control.released != 0) {
      continue;
    }
    // The first eligible control is kept for the wrap.
    if (wrapTarget == 0) wrapTarget = control.index;
    // With eligible controls 2, 5 and 7, focus at 5 moves to 7. Focus at 7 finds nothing later and
    // wraps to 2.
    if (control.index <= focused || ParentDisabled(*record, control)) continue;
    FocusControl(control.index);
    return;
  }
  if (wrapTarget != 0) FocusControl(wrapTarget);
}

void HostWindow::ApplyPendingFocus() {
  // The pending index is set by the ActivateControl request and cleared after one use.
  if (fields_.input.pendingFocus == 0) return;
  FocusControl(fields_.input.pendingFocus);
  fields_.input.pendingFocus = 0;
}

}  // namespace tovik
