/*
 * Answers the graphics layer's custom-draw questions from the window registry. Each method looks
 * up a record by registry index, or a control by index, and returns an empty binding, 0 or false
 * when it is missing. InstallRegistryDrawLookup makes one static instance the current registry.
 */
#include "ui/core/registry_draw_lookup.h"

#include "ui/core/window_registry.h"

namespace tovik {
namespace {

CustomDrawBinding BindingOf(Routine routine, std::int32_t timing,
                            const DrawParameters& parameters) {
  CustomDrawBinding binding;
  binding.routine = FromRoutine<DrawHandler>(routine);
  binding.timing = timing;
  for (int i = 0; i < 4; ++i) binding.parameters.values[i] = parameters.values[i];
  // names points into the record's text, so the binding is valid only while that text lives
  // unchanged.
  binding.parameters.names = parameters.names.c_str();
  return binding;
}

const ControlRecord* ControlOf(int registryIndex, int controlIndex) {
  WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
  return record ? record->Control(controlIndex) : nullptr;
}

}  // namespace

int RegistryDrawLookup::RecordCount() const { return WindowRegistry::Instance().Count(); }

int RegistryDrawLookup::ControlCount(int registryIndex) const {
  WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
  return record ? record->ControlCount() : 0;
}

CustomDrawBinding RegistryDrawLookup::WindowBinding(int registryIndex) const {
  WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
  if (!record) return {};
  return BindingOf(record->customDraw, record->customDrawTiming, record->drawParameters);
}

CustomDrawBinding RegistryDrawLookup::ControlBinding(int registryIndex, int controlIndex) const {
  const ControlRecord* control = ControlOf(registryIndex, controlIndex);
  if (!control) return {};
  return BindingOf(control->customDraw, control->customDrawTiming, control->drawParameters);
}

int RegistryDrawLookup::VisualState(int registryIndex, int controlIndex) const {
  const ControlRecord* control = ControlOf(registryIndex, controlIndex);
  return control ? static_cast<int>(control->visualState) : 0;
}

int RegistryDrawLookup::BrushMode(int registryIndex) const {
  WindowRecord* record = WindowRegistry::Instance().Find(registryIndex);
  return record ? record->brushMode : 0;
}

bool RegistryDrawLookup::ControlRect(HWND host, int controlIndex, bool relativeToParent,
                                     RECT* rect) const {
  const ControlRecord* control = ControlRecordAt(host, controlIndex);
  // A released control reports no rectangle, just like a missing one.
  if (!control || control->released || !rect) return false;
  *rect = control->rect;
  // A parent index of 0 or below leaves the rectangle as stored. Example: a control at (50, 40)
  // with its parent at (20, 10) gives left and top of (30, 30).
  if (relativeToParent && control->parentIndex > 0) {
    if (const ControlRecord* parent = ControlRecordAt(host, control->parentIndex)) {
      OffsetRect(rect, -parent->rect.left, -parent->rect.top);
    }
  }
  return true;
}

void InstallRegistryDrawLookup() {
  // Static, so the address handed to the graphics layer stays valid until the program ends;
  // setting it only when another registry is current makes repeat calls do nothing.
  static RegistryDrawLookup lookup;
  if (CurrentCustomDrawRegistry() != &lookup) SetCustomDrawRegistry(&lookup);
}

}  // namespace tovik
