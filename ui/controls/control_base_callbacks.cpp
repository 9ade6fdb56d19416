// Per-control timers, the control's stubs, method stubs, the cursor, binding and borrowing.
#include "ui/controls/control_base.h"

#include <algorithm>

#include "ui/core/cursor_bytes.h"
#include "ui/core/control_message.h"
#include "ui/core/input_helpers.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_queries.h"

namespace tovik {

void* ControlBase::StoredThunk(Array<CallbackThunk> WindowRecord::*list) {
  WindowRecord* window = WindowRecordOf(windowHandle);
  if (!window || controlIndex < 1 || controlIndex > (window->*list).Count()) return nullptr;
  return (window->*list)[controlIndex].Address();
}

void* ControlBase::MessageCallback() { return StoredThunk(&WindowRecord::messageThunks); }
void* ControlBase::ControlTimerCallback() {
  return StoredThunk(&WindowRecord::controlTimerThunks);
}
void* ControlBase::AnimationTimerCallback() {
  return StoredThunk(&WindowRecord::animationTimerThunks);
}
void* ControlBase::SpareHookCallback() { return StoredThunk(&WindowRecord::spareHookThunks); }
void* ControlBase::RedrawCallback() { return StoredThunk(&WindowRecord::redrawThunks); }
void* ControlBase::HookMessageCallback() { return StoredThunk(&WindowRecord::hookThunks); }

// Starts a thread timer whose procedure is this control's control-timer thunk; when no thunk
// exists it returns 0 and never calls SetTimer.
UINT_PTR ControlBase::StartTimer(UINT interval) {
  void* tick = ControlTimerCallback();
  if (!tick) return 0;
  // Without a window Windows picks the id; the index only documents whose timer it is.
  const UINT_PTR id = ::SetTimer(nullptr, static_cast<UINT_PTR>(controlIndex), interval,
                                 reinterpret_cast<TIMERPROC>(tick));
  // Each id is recorded only once, so resources_.timers lists the timers this control started; a
  // failed SetTimer (id 0) is not recorded.
  std::vector<UINT_PTR>& timers = resources_.timers;
  if (id != 0 && std::find(timers.begin(), timers.end(), id) == timers.end()) {
    timers.push_back(id);
  }
  return id;
}

// Every copy of the id leaves the list before KillTimer runs, so the list is updated even when
// KillTimer fails; the result is 1 only if KillTimer succeeds.
std::int32_t ControlBase::StopTimer(UINT_PTR id) {
  std::vector<UINT_PTR>& timers = resources_.timers;
  timers.erase(std::remove(timers.begin(), timers.end(), id), timers.end());
  return KillTimer(nullptr, id) ? 1 : 0;
}

// The base control has no methods of its own, so MethodCallback yields null for any n that is not
// already cached.
std::uintptr_t ControlBase::OwnMethodEntry(std::int32_t) { return 0; }

// A cached thunk for n is reused whatever argumentCount is passed now; only an uncached n builds a
// new thunk from OwnMethodEntry and caches it.
void* ControlBase::MethodCallback(std::int32_t n, std::int32_t argumentCount) {
  for (const MethodCallbackEntry& entry : resources_.methodCallbacks) {
    if (entry.method == n) return entry.thunk.Address();
  }
  const std::uintptr_t operation = OwnMethodEntry(n);
  // A zero entry or a negative argument count returns null and caches nothing, so a later call
  // tries again.
  if (operation == 0 || argumentCount < 0) return nullptr;
  CallbackThunk thunk(this, operation, {.argumentWords = argumentCount});
  if (!thunk) return nullptr;
  void* address = thunk.Address();
  resources_.methodCallbacks.push_back({n, std::move(thunk)});
  return address;
}

// Keeps one byte buffer per operation key: a repeated key replaces the earlier bytes rather than
// adding an entry, and the returned pointer refers to the stored bytes.
const std::uint8_t* ControlBase::KeepStubResult(const void* operation, Bytes bytes) {
  for (auto& [key, kept] : resources_.stubResults) {
    if (key == operation) {
      kept = std::move(bytes);
      return kept.data();
    }
  }
  resources_.stubResults.emplace_back(operation, std::move(bytes));
  return resources_.stubResults.back().second.data();
}

// Only a hovered control changes the host's class cursor; otherwise the new cursor is stored and
// applied when ApplyCursor next runs while hovered.
void ControlBase::ApplyCursor() {
  if (IsHovered() == 1) {
    SetClassLongPtrA(windowHandle, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
  }
}

// The old cursor is destroyed after the new one is applied, and only if this control made it and
// it differs from the replacement; handles passed in by callers are never destroyed here.
void ControlBase::ReplaceCursor(HCURSOR next, bool owned) {
  const HCURSOR previous = cursor;
  const bool previousOwned = cursorOwned;
  cursor = next;
  cursorOwned = owned;
  ApplyCursor();
  if (previous && previousOwned && previous != next) DestroyCursor(previous);
}

// Sources are tried in order: handle, no source at all (clears and returns 0), file name, bytes,
// standard id; 1 means a cursor is now set.
std::int32_t ControlBase::SetCursor(const CursorSource& source) {
  if (source.handle) {
    if (source.handle == cursor) return 1;
    ReplaceCursor(source.handle, false);
    return 1;
  }
  if (!source.standard && !source.fileName && !source.bytes) {
    // A cursor this control made is not kept alive unreferenced; the host stops showing it
    // first.
    if (cursorOwned && cursor) {
      // The class cursor is switched to the arrow before DestroyCursor, so the window class never
      // names a destroyed cursor.
      if (reinterpret_cast<HCURSOR>(GetClassLongPtrA(windowHandle, GCLP_HCURSOR)) == cursor) {
        SetClassLongPtrA(windowHandle, GCLP_HCURSOR,
                         reinterpret_cast<LONG_PTR>(LoadCursor(nullptr, IDC_ARROW)));
      }
      DestroyCursor(cursor);
    }
    cursor = nullptr;
    cursorOwned = false;
    return 0;
  }
  if (source.fileName) {
    // An empty name or a failed load leaves the current cursor in place and returns 0.
    if (source.fileName->empty()) return 0;
    const HCURSOR loaded = LoadCursorFromFileA(source.fileName->c_str());
    if (!loaded) return 0;
    ReplaceCursor(loaded, true);
    return 1;
  }
  if (source.bytes && !source.bytes->empty()) {
    const Bytes& bytes = *source.bytes;
    // One byte selects a standard cursor, not owned; longer data builds a new cursor that this
    // control owns and later destroys.
    const bool standard = bytes.size() == 1;
    const HCURSOR made = standard ? StandardCursor(bytes[0]) : CreateCursorFromBytes(bytes);
    if (!made) return 0;
    ReplaceCursor(made, !standard);
    if (IsHovered() == 1) ::SetCursor(cursor);
    return 1;
  }
  // Also reached with a non-null but empty byte buffer; with no standard id, StandardCursor(0) is
  // used.
  ReplaceCursor(StandardCursor(source.standard.value_or(0)), false);
  return 1;
}

// For a registered host, n from 1 to ControlCount is a control index whose object is bound, and
// any other n except 0 and -1 is taken as an element pointer. Returns the previously bound object,
// or null when the target is not live and nothing is bound.
UiElement* ControlBase::BindToIndex(HWND host, INT_PTR n) {
  UiElement* previous = ObjectPointer();
  UiElement* target = nullptr;
  if (WindowRecord* window = WindowRecordOf(host)) {
    if (n == 0 || n == -1) return nullptr;
    if (n >= 1 && n <= window->ControlCount()) {
      target = window->Control(static_cast<int>(n))->object;
    } else {
      target = reinterpret_cast<UiElement*>(n);
    }
  } else {
    target = reinterpret_cast<UiElement*>(n);
  }
  if (!IsLiveElement(target)) return nullptr;
  BindTo(target);
  return previous;
}

std::int32_t ControlBase::BindToObject(UiElement* object) {
  if (!IsLiveElement(object)) return 0;
  return BindTo(object);
}

// An earlier borrow is undone first, so borrows do not stack; the newly bound control keeps the
// previous object in borrowedFrom, and an index n also stores it in that slot's restoreObject for
// EndBorrow.
UiElement* ControlBase::BorrowControl(HWND host, INT_PTR n) {
  if (!WindowRegistry::Instance().IsValidIndex(registryIndex)) {
    registryIndex = RegistryIndexOf(host);
  }
  if (auto* current = dynamic_cast<ControlBase*>(ObjectPointer());
      current && current->resources_.borrowedFrom) {
    BindToObject(current->resources_.borrowedFrom);
  }
  UiElement* previous = BindToIndex(host, n);
  if (auto* borrowed = dynamic_cast<ControlBase*>(ObjectPointer())) {
    borrowed->resources_.borrowedFrom = previous;
  }
  WindowRecord* window = WindowRecordOf(host);
  if (window && n >= 1 && n <= window->ControlCount()) {
    window->Control(static_cast<int>(n))->restoreObject = previous;
  }
  return previous;
}

// The slot comes from the borrowed control's own index, or fallbackIndex when that is below 1;
// restoreObject and borrowedFrom are cleared, so a second call returns 0.
std::int32_t ControlBase::EndBorrow(std::int32_t fallbackIndex) {
  RegistryIndex();
  auto* borrowed = dynamic_cast<ControlBase*>(ObjectPointer());
  std::int32_t index = borrowed ? borrowed->ControlIndex() : 0;
  if (index < 1) index = fallbackIndex;
  WindowRecord* window = WindowRegistry::Instance().Find(registryIndex);
  ControlRecord* record = window ? window->Control(index) : nullptr;
  UiElement* restore = record ? record->restoreObject : nullptr;
  if (record) record->restoreObject = nullptr;
  if (borrowed) borrowed->resources_.borrowedFrom = nullptr;
  return restore ? BindToObject(restore) : 0;
}

}  // namespace tovik
