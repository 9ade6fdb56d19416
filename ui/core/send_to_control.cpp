#include "ui/core/send_to_control.h"

#include "ui/core/control_message.h"
#include "ui/core/window_queries.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

// The control's message entry, or nullptr when there is no live control at that index.
const CallbackThunk* MessageEntry(int registryIndex, int index) {
  WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
  if (!record || index < 1 || index > record->messageThunks.Count()) return nullptr;
  const ControlRecord* control = record->Control(index);
  if (control && control->released == 1) return nullptr;
  const CallbackThunk& entry = record->messageThunks[index];
  return entry ? &entry : nullptr;
}

}  // namespace

LRESULT SendToControl(int index, HWND host, UINT message, WPARAM wParam, LPARAM lParam,
                      std::optional<HWND> firstWord) {
  const int registryIndex = RegistryIndexOf(host);
  const CallbackThunk* entry = MessageEntry(registryIndex, index);
  if (!entry) return -1;
  const HWND first = firstWord.value_or(host);
  const LRESULT result = entry->As<WNDPROC>()(first, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
      // The control's visual state changed: let its state effect be drawn. The handler may
      // have destroyed the control, so the entry is looked up again.
      if (HasStateEffect(registryIndex, index)) {
        if (const CallbackThunk* again = MessageEntry(registryIndex, index)) {
          again->As<WNDPROC>()(first, ToMessage(ControlMessage::Redraw), 0, 0);
        }
      }
      break;
    default:
      break;
  }
  return result;
}

}  // namespace tovik
