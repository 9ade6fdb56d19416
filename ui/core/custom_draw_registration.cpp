// UiElement: registering a custom-draw routine and the values handed to it.
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"
#include "ui/core/ui_element.h"
#include "ui/core/window_registry.h"

namespace tovik {

// Stores the routine and a timing reduced to 0 or 1 on this element, then copies both into the
// registry. They go into the window's record when Control(controlIndex) finds no control, else
// into that control's record. For a window, any nonzero children sends the custom-draw message to
// each control index from 1 to ControlCount. For a control, only children == 1 forwards it, and
// only to its direct children. The fourth parameter is ignored.
void UiElement::SetCustomDraw(Routine routine, std::int32_t timing, INT_PTR, std::int32_t children) {
  customDraw = routine;
  customDrawTiming = timing != 0 ? 1 : 0;
  // The index is recomputed from the handle on every call, so the lookup below never relies on the
  // stored value.
  registryIndex = RegistryIndexOf(windowHandle);
  WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
  if (!record) return;
  const WPARAM routineWord = reinterpret_cast<WPARAM>(routine);
  const UINT message = ToMessage(ControlMessage::CustomDraw);
  ControlRecord* control = record->Control(controlIndex);
  if (!control) {
    record->customDraw = routine;
    record->customDrawTiming = customDrawTiming;
    if (children != 0) {
      for (int index = 1; index <= record->ControlCount(); ++index) {
        SendToControl(index, windowHandle, message, routineWord, customDrawTiming);
      }
    }
    return;
  }
  control->customDraw = routine;
  control->customDrawTiming = customDrawTiming;
  if (children == 1) {
    const Array<std::int32_t> direct = control->children;  // a handler may change the list
    for (int i = 1; i <= direct.Count(); ++i) {
      SendToControl(direct[i], windowHandle, message, routineWord, customDrawTiming);
    }
  }
}

// A which of 0 gives the routine's address, 1 the 0-or-1 timing, and anything else 0.
INT_PTR UiElement::CustomDraw(std::int32_t which) {
  if (which == 0) return reinterpret_cast<INT_PTR>(customDraw);
  if (which == 1) return customDrawTiming;
  return 0;
}

void UiElement::SetDrawParameters(std::int32_t value1, std::int32_t value2, std::int32_t value3,
                                  std::int32_t value4, const Text& text) {
  // Nothing is stored unless a routine is set with nonzero timing.
  if (customDrawTiming <= 0 || !customDraw) return;
  registryIndex = RegistryIndexOf(windowHandle);
  WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
  if (!record) return;
  DrawParameters* target = &record->drawParameters;
  if (controlIndex > 0) {
    ControlRecord* control = record->Control(controlIndex);
    // A control index that finds no control drops the values instead of writing them to the
    // window's record.
    if (!control) return;
    target = &control->drawParameters;
  }
  target->values = {value1, value2, value3, value4};
  target->names = text;
}

}  // namespace tovik
