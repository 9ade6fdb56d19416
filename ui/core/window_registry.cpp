#include "ui/core/window_registry.h"

#include <string>

#include "ui/core/window_index_map.h"

namespace tovik {
namespace {

constexpr char kRegistryProperty[] = "Fc_lbID";

WindowIndexMap& IndexMap() {
  // Never destroyed: exit routines destroy windows after static destructors may have run.
  static WindowIndexMap* const map = new WindowIndexMap();
  return *map;
}

}  // namespace

ControlRecord* WindowRecord::Control(int index) {
  if (index < 1 || index > controls.Count()) return nullptr;
  return controls[index].get();
}

int WindowRecord::AppendControlSlot() {
  controls.Append(std::make_unique<ControlRecord>());
  for (Array<CallbackThunk>* list :
       {&redrawThunks, &eventHandlerThunks, &messageThunks, &controlTimerThunks,
        &animationTimerThunks, &spareHookThunks, &hookThunks}) {
    list->Append(CallbackThunk());
  }
  return controls.Count();
}

void WindowRecord::ClearControls() {
  for (int i = 1; i <= hookThunks.Count(); ++i) {
    for (Array<CallbackThunk>* list :
         {&hookThunks, &messageThunks, &controlTimerThunks, &animationTimerThunks,
          &spareHookThunks, &redrawThunks, &eventHandlerThunks}) {
      if (i <= list->Count()) (*list)[i].Free();
    }
    if (ControlRecord* control = Control(i)) control->visualState = VisualState::Normal;
  }
  controls.Clear();
  for (Array<CallbackThunk>* list :
       {&redrawThunks, &eventHandlerThunks, &messageThunks, &controlTimerThunks,
        &animationTimerThunks, &spareHookThunks, &hookThunks}) {
    list->Clear();
  }
}

void FreeControlThunks(WindowRecord& record, int index) {
  for (Array<CallbackThunk>* list :
       {&record.redrawThunks, &record.eventHandlerThunks, &record.messageThunks,
        &record.controlTimerThunks, &record.animationTimerThunks, &record.spareHookThunks,
        &record.hookThunks}) {
    if (index >= 1 && index <= list->Count()) (*list)[index].Free();
  }
}

WindowRegistry& WindowRegistry::Instance() {
  // Never destroyed: its records own the window procedure stubs, and global windows are still
  // destroyed by exit routines that may run after static destructors.
  static WindowRegistry* const registry = new WindowRegistry();
  return *registry;
}

WindowRecord* WindowRegistry::Find(int index) {
  return IsValidIndex(index) ? records_[index].get() : nullptr;
}

int WindowRegistry::FindFree() const {
  for (int i = 1; i <= records_.Count(); ++i) {
    if (records_[i]->released == 1) return i;
  }
  return 0;
}

int WindowRegistry::Take(UiElement* object) {
  int index = FindFree();
  if (index == 0) {
    records_.Append(std::make_unique<WindowRecord>());
    index = records_.Count();
  }
  WindowRecord& record = *records_[index];
  record.released = 0;
  record.object = object;
  return index;
}

void WindowRegistry::PrepareForNewWindow(int index) {
  WindowRecord& record = (*this)[index];
  record.ClearControls();
  record.attachedWindows.Clear();
  record.childWindows.Clear();
  record.drawOrder.Clear();
  record.topmostControls.Clear();
  record.drawParameters = DrawParameters();
  record.drawingDeferred = 0;
}

void WindowRegistry::Release(int index) {
  WindowRecord& record = (*this)[index];
  // The window may keep its property a while; until it is gone the property alone answers.
  IndexMap().ForgetIndex(index);
  record.windowProcThunk.Free();
  record.ClearControls();
  record.attachedWindows.Clear();
  record.childWindows.Clear();
  record.capturedControl = 0;
  record.released = 1;
  record.hwnd = nullptr;
  record.object = nullptr;
  record.modal = 0;
  // The draw order and topmost list stay until the record is taken again.
}

bool WindowRegistry::TrimLast() {
  if (records_.Empty() || records_[records_.Count()]->hwnd != nullptr) return false;
  IndexMap().ForgetIndex(records_.Count());
  records_.Remove(records_.Count());
  return true;
}

void WindowRegistry::Clear() {
  records_.Clear();
  IndexMap().Clear();
}

int RegistryIndexOf(HWND window) {
  if (!window) return 0;
  int index = 0;
  if (IndexMap().Find(window, &index)) return index;
  // Not set through SetRegistryIndex (or no longer vouched for): the property decides.
  return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(window, kRegistryProperty)));
}

namespace {
// Installed before main, so a canvas finds a window's index in every program that links the
// registry, whether or not the library was started.
const bool kIndexLookupInstalled = (SetWindowIndexLookup(&RegistryIndexOf), true);
}  // namespace

void SetRegistryIndex(HWND window, int index) {
  if (!window) return;
  SetPropA(window, kRegistryProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(index)));
  IndexMap().Set(window, index);
}

void ForgetRegistryIndex(HWND window) { IndexMap().Forget(window); }

int RecordedRegistryIndexCount() { return IndexMap().Size(); }

WindowRecord* WindowRecordOf(HWND window) {
  return WindowRegistry::Instance().Find(RegistryIndexOf(window));
}

ControlRecord* ControlRecordAt(HWND host, int index) {
  WindowRecord* record = WindowRecordOf(host);
  return record ? record->Control(index) : nullptr;
}

Text DefaultWindowClassName(int registryIndex) {
  return "hbfcWindow_" + std::to_string(registryIndex);
}

int NewControlRecord(HWND host, std::int32_t type, const RECT& rect, std::int32_t parentIndex,
                     const NewControlOptions& options) {
  WindowRecord* window = WindowRecordOf(host);
  if (!window) return 0;
  int index = 0;
  for (int i = 1; i <= window->ControlCount(); ++i) {
    if (window->controls[i]->released == 1) {
      index = i;
      break;
    }
  }
  if (index == 0) {
    index = window->AppendControlSlot();
  } else {
    // Nothing of the destroyed control survives in a reused record.
    window->controls[index] = std::make_unique<ControlRecord>();
  }
  ControlRecord& control = *window->controls[index];
  control.hostWindow = host;
  control.parentIndex = parentIndex;
  control.index = index;
  control.shown = 1;
  control.tabStop = options.tabStop;
  control.type = type;
  control.rect = rect;
  control.childClipInset = options.childClipInset;
  control.childClipRadius = options.childClipRadius;
  return index;
}

std::int32_t ControlTypeAt(HWND host, int index) {
  ControlRecord* control = ControlRecordAt(host, index);
  if (!control || control->released == 1) return -1;
  return control->type;
}

}  // namespace tovik
