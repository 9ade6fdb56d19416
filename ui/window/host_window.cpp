// HostWindow's life as an object: construction, copies, binding variables to window objects,
// the own-operation stubs, and the small operations every other part relies on.
#include "ui/window/host_window.h"
#include "ui/core/window_property.h"

#include "ui/core/library_startup.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_registry.h"
#include "ui/render/window_creation_helpers.h"

namespace tovik {
namespace {

// The address as a HostWindow, when it is an element that exists now and is one.
HostWindow* AsLiveHost(const void* address) {
  if (!IsLiveElement(address)) return nullptr;
  return dynamic_cast<HostWindow*>(static_cast<UiElement*>(const_cast<void*>(address)));
}

HostWindow* BindVariable(ElementHandle<HostWindow>& variable, HostWindow* object) {
  HostWindow* previous = variable.ObjectPointer();
  variable.BindTo(object);
  return previous;
}

}  // namespace

HostWindow::HostWindow() = default;

// A copy has the same settings but no window: binding, timers and resources stay with the
// original, so nothing of the window can be freed twice.
HostWindow::HostWindow(const HostWindow& other) : UiElement(other), fields_(other.fields_) {
  fields_.binding.hwnd = nullptr;
  fields_.binding.registryIndex = 0;
  fields_.paint.fadeTimer = 0;
  fields_.input.mouseIdleTimer = 0;
  SetWindowHandle(nullptr);
  registryIndex = 0;
}

HostWindow& HostWindow::operator=(const HostWindow& other) {
  if (this == &other) return *this;
  const HostBinding binding = fields_.binding;
  const UINT_PTR fadeTimer = fields_.paint.fadeTimer;
  const UINT_PTR idleTimer = fields_.input.mouseIdleTimer;
  const HWND window = WindowHandle();
  const std::int32_t index = registryIndex;
  UiElement::operator=(other);
  fields_ = other.fields_;
  fields_.binding = binding;
  fields_.paint.fadeTimer = fadeTimer;
  fields_.input.mouseIdleTimer = idleTimer;
  SetWindowHandle(window);
  registryIndex = index;
  return *this;
}

HostWindow::~HostWindow() {
  // The window's procedure stub is bound to this object: the window must not outlive it.
  HWND window = fields_.binding.hwnd;
  if (window && IsWindow(window)) {
    WindowRecord* record = WindowRecordOf(window);
    if (record && record->object == this) DestroyWindow(window);
  }
  UnregisterRetiredClasses();
}

HostWindow* HostWindow::ObjectFromHandle(ElementHandle<HostWindow>& variable, HWND window,
                                         INT_PTR fallback) {
  WindowRegistry& registry = WindowRegistry::Instance();
  if (WindowRecord* record = registry.Find(RegistryIndexOf(window))) {
    HostWindow* host = AsLiveHost(record->object);
    return host ? BindVariable(variable, host) : nullptr;
  }
  if (fallback > 0 && fallback <= registry.Count()) {
    HostWindow* host = AsLiveHost(registry[static_cast<int>(fallback)].object);
    return host ? BindVariable(variable, host) : nullptr;
  }
  if (fallback == 0 || fallback == -1) return nullptr;
  HostWindow* host = AsLiveHost(reinterpret_cast<const void*>(fallback));
  return host ? BindVariable(variable, host) : nullptr;
}

HostWindow* HostWindow::FromHandle(ElementHandle<HostWindow>& variable, HWND window) {
  WindowRecord* record = WindowRecordOf(window);
  if (!record) return nullptr;
  HostWindow* host = AsLiveHost(record->object);
  return host ? BindVariable(variable, host) : nullptr;
}

int HostWindow::AssignIfSet(ElementHandle<HostWindow>& variable, HostWindow* object) {
  if (!object || !AsLiveHost(object)) return 0;
  variable.BindTo(object);
  return 1;
}

int HostWindow::AssignIfSetCopy(ElementHandle<HostWindow>& variable, HostWindow* object) {
  return AssignIfSet(variable, object);
}

void* HostWindow::OwnMethodThunk(std::int32_t n, std::int32_t k) {
  for (const OwnMethodThunkEntry& entry : resources_.ownMethodThunks) {
    if (entry.method == n) return entry.thunk.Address();
  }
  if (n < 1 || n > kHostOwnSlotCount) return nullptr;
  const int tableEntry = kUiSlotCount + 2 + n;
  if (TableEntry(HostWindowMethodTable(), tableEntry) == 0) return nullptr;
  CallbackThunk thunk =
      CallbackThunk::FromTable(this, HostWindowMethodTable(), tableEntry, {.argumentWords = k});
  if (!thunk) return nullptr;
  void* address = thunk.Address();
  resources_.ownMethodThunks.push_back({n, std::move(thunk)});
  return address;
}

void HostWindow::SetFont(const CaptionFontUpdate& update) {
  HostCaption& caption = fields_.caption;
  caption.fontName = LibraryGlobals().defaultFontName;
  if (update.color) caption.fontColor = *update.color;
  if (update.size) caption.fontSize = *update.size;
  if (update.style) caption.fontStyle = *update.style;
  if (update.glow) caption.fontGlow = *update.glow;
  if (update.glowColor) caption.fontGlowColor = *update.glowColor;
  if (update.glowRadius) caption.fontGlowRadius = *update.glowRadius;
  if (caption.fontSize < 1) caption.fontSize = 14;
  if (update.redraw != 0 && RegistryIndexOf(fields_.binding.hwnd) >= 1) {
    RedrawCaption();
  }
}

void HostWindow::RouteRegisteredMessage(HWND window, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
  const Array<UINT>& routed = LibraryGlobals().routedMessageList;
  bool listed = false;
  for (int i = 1; i <= routed.Count() && !listed; ++i) listed = routed[i] == message;
  if (!listed) return;
  int target = 0;
  if (WindowRecord* record = WindowRecordOf(window)) target = record->capturedControl;
  if (target < 1) target = fields_.input.focusedControl;
  if (target < 1) target = fields_.input.hoveredControl;
  if (target >= 1) SendToControl(target, window, message, wParam, lParam);
}

void HostWindow::FollowShadowOnShowChange() { SyncShadowWindow(visible != 0 ? 1 : 0); }

namespace {

BOOL CALLBACK AppendThreadWindow(HWND window, LPARAM list) {
  reinterpret_cast<Array<HWND>*>(list)->Append(window);
  return TRUE;
}

}  // namespace

// The thread's own list: a walk over the whole desktop ends early when another process closes
// the window it stands on, and a window of ours would then stay enabled beside a modal one.
int ListThreadWindows(Array<HWND>& windows) {
  const int before = windows.Count();
  EnumThreadWindows(GetCurrentThreadId(), &AppendThreadWindow, reinterpret_cast<LPARAM>(&windows));
  return windows.Count() - before;
}

}  // namespace tovik
