/*
 * Routes calls made through callback stubs into UiElement methods and keeps track of which
 * elements are alive. A method table, built once, maps each UiSlot to a free trampoline. Each
 * trampoline reads the element address from the handle cell the stub passes and forwards the
 * remaining words. Bind makes a stub from that table for one element and slot, and
 * StoreControlThunks fills a window record's stub arrays for one control. When a dead-object
 * reporter is set, every trampoline first checks the address against the live set. The rest is
 * UiElement's own default behaviour: handler setters, child list, skin, timer and reset.
 */
#include "ui/core/ui_element.h"

#include "ui/core/library_startup.h"

#include <unordered_set>

#include "ui/core/control_message.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

// Addresses of elements constructed and not yet destroyed; both constructors insert and the
// destructor erases. A function-local static, so it exists before any global element is built.
std::unordered_set<const void*>& LiveElements() {
  static std::unordered_set<const void*> elements;
  return elements;
}

// nullptr by default, and while it is nullptr Self performs no liveness check at all.
DeadObjectReporter& Reporter() {
  static DeadObjectReporter reporter = nullptr;
  return reporter;
}

// What a call meant for a dead object reaches while the check is on: every operation of a
// bare element, which touches nothing but itself.
class DeadObjectSink final : public UiElement {
 public:
  // Every message is answered 0. Its other methods are UiElement's defaults, which touch only the
  // sink's own fields.
  LRESULT HandleMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
};

// Trampolines: a stub passes its temporary handle cell, then the words it was called with.
UiElement& Self(void** handle) {
  void* object = *handle;
  // With no reporter the cell's address is used as it stands. With one, each stub call costs a
  // lookup in the live set.
  if (DeadObjectReporter reporter = Reporter(); reporter && !IsLiveElement(object)) {
    reporter(object);
    // One sink serves every dead call, so its fields hold whatever earlier dead calls wrote into
    // it.
    static DeadObjectSink sink;
    return sink;
  }
  return *static_cast<UiElement*>(object);
}

LRESULT HandleMessageEntry(void** h, HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return Self(h).HandleMessage(w, m, wp, lp);
}
LRESULT WindowProcedureEntry(void** h, HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // Messages picked by IsDirectCallOnly are answered 0 here. They reach HandleMessage only through
  // HandleMessageEntry, the control's message entry that SendToControl calls.
  if (IsDirectCallOnly(m)) return 0;
  return Self(h).HandleMessage(w, m, wp, lp);
}
void RedrawEntry(void** h, INT_PTR state, INT_PTR a, INT_PTR b) {
  Self(h).Redraw(static_cast<int>(state), a, b);
}
LRESULT EventHandlerEntry(void** h, INT_PTR event) {
  // EventHandler's result travels back as the stub's word-sized return value.
  return reinterpret_cast<LRESULT>(Self(h).EventHandler(static_cast<int>(event)));
}
void ControlTimerEntry(void** h, HWND w, UINT m, UINT_PTR id, DWORD t) {
  Self(h).OnControlTimer(w, m, id, t);
}
void AnimationTimerEntry(void** h, HWND w, UINT m, UINT_PTR id, DWORD t) {
  Self(h).OnAnimationTimer(w, m, id, t);
}
void SpareHookEntry(void** h, INT_PTR a, INT_PTR b, INT_PTR c) { Self(h).SpareHook(a, b, c); }
LRESULT HookMessageEntry(void** h, HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return Self(h).HookMessage(w, m, wp, lp);
}
// Stubs pass every argument as a pointer-sized word, so integer parameters are narrowed to 32 bits
// in these trampolines.
void SetCheckedEntry(void** h, INT_PTR v) { Self(h).SetChecked(static_cast<std::int32_t>(v)); }
INT_PTR IsCheckedEntry(void** h) { return Self(h).IsChecked(); }
void SetWindowHandleEntry(void** h, HWND w) { Self(h).SetWindowHandle(w); }
HWND WindowHandleEntry(void** h) { return Self(h).WindowHandle(); }
INT_PTR ParentIndexEntry(void** h) { return Self(h).ParentIndex(); }
void SetParentIndexEntry(void** h, INT_PTR i) {
  Self(h).SetParentIndex(static_cast<std::int32_t>(i));
}
void SetControlIndexEntry(void** h, INT_PTR i) {
  Self(h).SetControlIndex(static_cast<std::int32_t>(i));
}
INT_PTR ControlIndexEntry(void** h) { return Self(h).ControlIndex(); }
void AddChildEntry(void** h, INT_PTR i) { Self(h).AddChild(static_cast<std::int32_t>(i)); }
void RemoveChildEntry(void** h, INT_PTR i) { Self(h).RemoveChild(static_cast<std::int32_t>(i)); }
INT_PTR HostXEntry(void** h) { return Self(h).HostX(); }
INT_PTR HostYEntry(void** h) { return Self(h).HostY(); }
INT_PTR HasWindowEntry(void** h) { return Self(h).HasWindow(); }
void ResetEntry(void** h) { Self(h).Reset(); }
void ResetSkinEntry(void** h) { Self(h).ResetSkin(); }
INT_PTR VisibleFlagEntry(void** h) { return Self(h).VisibleFlag(); }
void SetVisibleFlagEntry(void** h, INT_PTR v) {
  Self(h).SetVisibleFlag(static_cast<std::int32_t>(v));
}
INT_PTR DisabledFlagEntry(void** h) { return Self(h).DisabledFlag(); }
void SetDisabledFlagEntry(void** h, INT_PTR v) {
  Self(h).SetDisabledFlag(static_cast<std::int32_t>(v));
}
void SetUserValuesEntry(void** h, INT_PTR a, INT_PTR b) {
  Self(h).SetUserValues(a, b);
}
void SetCustomDrawEntry(void** h, Routine routine, INT_PTR timing, INT_PTR ignored,
                        INT_PTR children) {
  Self(h).SetCustomDraw(routine, static_cast<std::int32_t>(timing), ignored,
                        static_cast<std::int32_t>(children));
}
INT_PTR CustomDrawEntry(void** h, INT_PTR which) {
  return Self(h).CustomDraw(static_cast<std::int32_t>(which));
}
// The handle operations work on the cell the stub was called through, as any caller's would.
void* ObjectPointerEntry(void** h) { return *h; }
// Later calls through this cell reach the new object; it always answers 1.
INT_PTR BindToEntry(void** h, UiElement* object) {
  *h = object;
  return 1;
}
// The cell's own address, not the object it points to.
void** VariableAddressEntry(void** h) { return h; }

template <typename Fn>
std::uintptr_t Entry(Fn fn) {
  // Table entries are stored as plain integers, which is the form CallbackThunk::FromTable takes.
  return reinterpret_cast<std::uintptr_t>(fn);
}

// Setters bound through stubs store the routine word as it comes.
#define TOVIK_SETTER_ENTRY(Setter, Type)                                           \
  void Setter##Entry(void** h, Type handler) { Self(h).Setter(handler); }
// Each line expands to a trampoline named after its setter that forwards the handler word
// unchanged.
TOVIK_SETTER_ENTRY(SetLeftButtonDownHandler, MouseHandler)
TOVIK_SETTER_ENTRY(SetLeftButtonUpHandler, MouseHandler)
TOVIK_SETTER_ENTRY(SetRightButtonDownHandler, MouseHandler)
TOVIK_SETTER_ENTRY(SetRightButtonUpHandler, MouseHandler)
TOVIK_SETTER_ENTRY(SetDoubleClickHandler, MouseHandler)
TOVIK_SETTER_ENTRY(SetClickHandler, NotifyHandler)
TOVIK_SETTER_ENTRY(SetRightDoubleClickHandler, MouseHandler)
TOVIK_SETTER_ENTRY(SetCloseHandler, NotifyHandler)
TOVIK_SETTER_ENTRY(SetMouseEnterHandler, NotifyHandler)
TOVIK_SETTER_ENTRY(SetMouseLeaveHandler, NotifyHandler)
TOVIK_SETTER_ENTRY(SetGotFocusHandler, NotifyHandler)
TOVIK_SETTER_ENTRY(SetLostFocusHandler, NotifyHandler)
TOVIK_SETTER_ENTRY(SetKeyDownHandler, KeyHandler)
TOVIK_SETTER_ENTRY(SetKeyUpHandler, KeyHandler)
TOVIK_SETTER_ENTRY(SetMovedHandler, SizeHandler)
TOVIK_SETTER_ENTRY(SetResizedHandler, SizeHandler)
TOVIK_SETTER_ENTRY(SetTimerHandler, TimerHandler)
#undef TOVIK_SETTER_ENTRY

std::array<std::uintptr_t, kUiSlotCount + 2> BuildMethodTable() {
  // Slots that are never put stay 0.
  std::array<std::uintptr_t, kUiSlotCount + 2> table{};  // destroy and copy: C++ does those
  auto put = [&table](UiSlot slot, std::uintptr_t entry) {
    // TableEntryOf numbers entries from 1, so entry n lives at table[n - 1].
    table[TableEntryOf(slot) - 1] = entry;
  };
  put(UiSlot::HandleMessage, Entry(&HandleMessageEntry));
  put(UiSlot::Redraw, Entry(&RedrawEntry));
  put(UiSlot::EventHandler, Entry(&EventHandlerEntry));
  put(UiSlot::OnControlTimer, Entry(&ControlTimerEntry));
  put(UiSlot::OnAnimationTimer, Entry(&AnimationTimerEntry));
  put(UiSlot::SpareHook, Entry(&SpareHookEntry));
  put(UiSlot::HookMessage, Entry(&HookMessageEntry));
  put(UiSlot::SetChecked, Entry(&SetCheckedEntry));
  put(UiSlot::IsChecked, Entry(&IsCheckedEntry));
  put(UiSlot::SetWindowHandle, Entry(&SetWindowHandleEntry));
  put(UiSlot::WindowHandle, Entry(&WindowHandleEntry));
  put(UiSlot::ParentIndex, Entry(&ParentIndexEntry));
  put(UiSlot::SetParentIndex, Entry(&SetParentIndexEntry));
  put(UiSlot::SetControlIndex, Entry(&SetControlIndexEntry));
  put(UiSlot::ControlIndex, Entry(&ControlIndexEntry));
  put(UiSlot::SetLeftButtonDownHandler, Entry(&SetLeftButtonDownHandlerEntry));
  put(UiSlot::SetLeftButtonUpHandler, Entry(&SetLeftButtonUpHandlerEntry));
  put(UiSlot::SetRightButtonDownHandler, Entry(&SetRightButtonDownHandlerEntry));
  put(UiSlot::SetRightButtonUpHandler, Entry(&SetRightButtonUpHandlerEntry));
  put(UiSlot::SetDoubleClickHandler, Entry(&SetDoubleClickHandlerEntry));
  put(UiSlot::SetClickHandler, Entry(&SetClickHandlerEntry));
  put(UiSlot::SetRightDoubleClickHandler, Entry(&SetRightDoubleClickHandlerEntry));
  put(UiSlot::SetCloseHandler, Entry(&SetCloseHandlerEntry));
  put(UiSlot::SetMouseEnterHandler, Entry(&SetMouseEnterHandlerEntry));
  put(UiSlot::SetMouseLeaveHandler, Entry(&SetMouseLeaveHandlerEntry));
  put(UiSlot::SetGotFocusHandler, Entry(&SetGotFocusHandlerEntry));
  put(UiSlot::SetLostFocusHandler, Entry(&SetLostFocusHandlerEntry));
  put(UiSlot::SetKeyDownHandler, Entry(&SetKeyDownHandlerEntry));
  put(UiSlot::SetKeyUpHandler, Entry(&SetKeyUpHandlerEntry));
  put(UiSlot::AddChild, Entry(&AddChildEntry));
  put(UiSlot::RemoveChild, Entry(&RemoveChildEntry));
  put(UiSlot::HostX, Entry(&HostXEntry));
  put(UiSlot::HostY, Entry(&HostYEntry));
  put(UiSlot::SetMovedHandler, Entry(&SetMovedHandlerEntry));
  put(UiSlot::SetResizedHandler, Entry(&SetResizedHandlerEntry));
  put(UiSlot::HasWindow, Entry(&HasWindowEntry));
  put(UiSlot::Reset, Entry(&ResetEntry));
  put(UiSlot::ResetSkin, Entry(&ResetSkinEntry));
  put(UiSlot::VisibleFlag, Entry(&VisibleFlagEntry));
  put(UiSlot::SetVisibleFlag, Entry(&SetVisibleFlagEntry));
  put(UiSlot::DisabledFlag, Entry(&DisabledFlagEntry));
  put(UiSlot::SetDisabledFlag, Entry(&SetDisabledFlagEntry));
  put(UiSlot::SetUserValues, Entry(&SetUserValuesEntry));
  put(UiSlot::ObjectPointer, Entry(&ObjectPointerEntry));
  put(UiSlot::BindTo, Entry(&BindToEntry));
  put(UiSlot::SetTimerHandler, Entry(&SetTimerHandlerEntry));
  put(UiSlot::SetCustomDraw, Entry(&SetCustomDrawEntry));
  put(UiSlot::CustomDraw, Entry(&CustomDrawEntry));
  put(UiSlot::VariableAddress, Entry(&VariableAddressEntry));
  // ReadObjectPointer and VariableAddressCopy reuse the trampolines of ObjectPointer and
  // VariableAddress, just as the member functions forward to them.
  put(UiSlot::ReadObjectPointer, Entry(&ObjectPointerEntry));
  put(UiSlot::VariableAddressCopy, Entry(&VariableAddressEntry));
  return table;
}

CallbackThunk Bind(UiElement* element, UiSlot slot, int words) {
  // The stub is bound to the element and calls the table entry for the slot with `words` argument
  // words after the handle cell.
  return CallbackThunk::FromTable(element, UiElementMethodTable(), TableEntryOf(slot),
                                  {.argumentWords = words});
}

}  // namespace

const std::uintptr_t* UiElementMethodTable() {
  // Built on the first call; the static array keeps the returned pointer valid for the rest of the
  // process.
  static const auto table = BuildMethodTable();
  return table.data();
}

bool IsLiveElement(const void* address) {
  // nullptr is never live.
  return address && LiveElements().count(address) != 0;
}

DeadObjectReporter SetDeadObjectReporter(DeadObjectReporter reporter) {
  // The previous reporter is returned so the caller can put it back.
  const DeadObjectReporter previous = Reporter();
  Reporter() = reporter;
  return previous;
}

// Every element starts GDI+ when it is not started yet, so the application's global windows and
// controls can draw whatever order they are built in.
UiElement::UiElement() {
  StartGdiPlus();
  LiveElements().insert(this);
}

UiElement::UiElement(const UiElement& other) : UiElementFields(other) {
  // A copy registers its own address: copying the fields does not make the source's liveness carry
  // over.
  StartGdiPlus();
  LiveElements().insert(this);
}

UiElement& UiElement::operator=(const UiElement& other) {
  // Assignment copies fields only. Both objects were registered at construction and stay so.
  UiElementFields::operator=(other);
  return *this;
}

UiElement::~UiElement() {
  // The timer is stopped before the erase. Stop returns only once no tick runs, so no tick reads
  // this element after it leaves the live set.
  timer_.Stop();  // its tick reads this element
  LiveElements().erase(this);
}

// The default handlers ignore their arguments and do nothing; subclasses override the ones they
// need.
void UiElement::Redraw(int, INT_PTR, INT_PTR) {}
void UiElement::OnControlTimer(HWND, UINT, UINT_PTR, DWORD) {}
void UiElement::OnAnimationTimer(HWND, UINT, UINT_PTR, DWORD) {}
void UiElement::SpareHook(INT_PTR, INT_PTR, INT_PTR) {}
LRESULT UiElement::HookMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
void UiElement::SetChecked(std::int32_t value) { checked = value; }
std::int32_t UiElement::IsChecked() { return checked; }

void UiElement::SetLeftButtonDownHandler(MouseHandler h) {
  SetHandler(ControlEvent::LeftButtonDown, ToRoutine(h));
}
void UiElement::SetLeftButtonUpHandler(MouseHandler h) {
  SetHandler(ControlEvent::LeftButtonUp, ToRoutine(h));
}
void UiElement::SetRightButtonDownHandler(MouseHandler h) {
  SetHandler(ControlEvent::RightButtonDown, ToRoutine(h));
}
void UiElement::SetRightButtonUpHandler(MouseHandler h) {
  SetHandler(ControlEvent::RightButtonUp, ToRoutine(h));
}
void UiElement::SetDoubleClickHandler(MouseHandler h) {
  SetHandler(ControlEvent::DoubleClick, ToRoutine(h));
}
void UiElement::SetClickHandler(NotifyHandler h) { SetHandler(ControlEvent::Click, ToRoutine(h)); }
void UiElement::SetRightDoubleClickHandler(MouseHandler h) {
  SetHandler(ControlEvent::RightDoubleClick, ToRoutine(h));
}
// The close handler goes through SetCloseRoutine rather than the event handler slots.
void UiElement::SetCloseHandler(NotifyHandler h) { SetCloseRoutine(h); }
void UiElement::SetMouseEnterHandler(NotifyHandler h) {
  SetHandler(ControlEvent::MouseEnter, ToRoutine(h));
}
void UiElement::SetMouseLeaveHandler(NotifyHandler h) {
  SetHandler(ControlEvent::MouseLeave, ToRoutine(h));
}
void UiElement::SetGotFocusHandler(NotifyHandler h) {
  SetHandler(ControlEvent::GotFocus, ToRoutine(h));
}
void UiElement::SetLostFocusHandler(NotifyHandler h) {
  SetHandler(ControlEvent::LostFocus, ToRoutine(h));
}
void UiElement::SetKeyDownHandler(KeyHandler h) { SetHandler(ControlEvent::KeyDown, ToRoutine(h)); }
void UiElement::SetKeyUpHandler(KeyHandler h) { SetHandler(ControlEvent::KeyUp, ToRoutine(h)); }
void UiElement::SetMovedHandler(SizeHandler h) { SetHandler(ControlEvent::Moved, ToRoutine(h)); }
void UiElement::SetResizedHandler(SizeHandler h) {
  SetHandler(ControlEvent::Resized, ToRoutine(h));
}
void UiElement::SetTimerHandler(TimerHandler h) { SetHandler(ControlEvent::Timer, ToRoutine(h)); }

CallbackThunk UiElement::HookMessageThunk() { return Bind(this, UiSlot::HookMessage, 4); }
CallbackThunk UiElement::WindowProcThunk() { return Bind(this, UiSlot::HandleMessage, 4); }
CallbackThunk UiElement::ControlTimerThunk() { return Bind(this, UiSlot::OnControlTimer, 4); }
CallbackThunk UiElement::AnimationTimerThunk() {
  return Bind(this, UiSlot::OnAnimationTimer, 4);
}
CallbackThunk UiElement::SpareHookThunk() { return Bind(this, UiSlot::SpareHook, 3); }
CallbackThunk UiElement::RedrawThunk() { return Bind(this, UiSlot::Redraw, 3); }
CallbackThunk UiElement::EventHandlerThunk() { return Bind(this, UiSlot::EventHandler, 1); }

int UiElement::ChildIndices(Array<std::int32_t>& out) {
  // Copies the whole list into `out` and returns how many entries it holds.
  out = childIndices;
  return out.Count();
}

void UiElement::AddChild(std::int32_t index) { childIndices.Append(index); }

void UiElement::RemoveChild(std::int32_t index) {
  // Array indices start at 1 here. Only the first matching entry is removed, and an index not in
  // the list changes nothing.
  for (int i = 1; i <= childIndices.Count(); ++i) {
    if (childIndices[i] == index) {
      childIndices.Remove(i);
      return;
    }
  }
}

std::int32_t UiElement::HostX() { return hostX; }
std::int32_t UiElement::HostY() { return hostY; }
std::int32_t UiElement::HasWindow() { return windowHandle ? 1 : 0; }

std::int32_t UiElement::Skin(SkinPainter* copyTo, std::optional<std::int32_t> refreshShadow) {
  if (copyTo) *copyTo = skin;
  // The shadow is refreshed only when refreshShadow is given, the host is not layered and the name
  // is exactly "0". The returned layoutMode is 1 once StateEffect has configured the window's
  // skin.
  if (refreshShadow && !IsLayeredHost() && name == "0") RefreshShadowFromSkin();
  return layoutMode;
}

void UiElement::ResetSkin() { skin.Reset(); }

void UiElement::TimerTick(INT_PTR element, UINT_PTR timerId) {
  // The user value carries the element's address, set by Timer below. The timer id it receives is
  // the element's controlIndex.
  auto* self = reinterpret_cast<UiElement*>(element);
  if (auto handler = FromRoutine<TimerHandler>(self->HandlerSlot(ControlEvent::Timer))) {
    handler(self->windowHandle, static_cast<INT_PTR>(timerId));
  }
}

std::int32_t UiElement::Timer(std::optional<std::int32_t> interval, std::int32_t threaded) {
  // With no interval the call changes nothing and returns 0. With 0 it stops the timer.
  if (!interval) return 0;
  if (*interval == 0) {
    timer_.Stop();
    return 0;
  }
  // Without a timer handler it answers -1 and starts nothing. Otherwise it answers 0 whether or
  // not the start succeeded.
  if (!HandlerSlot(ControlEvent::Timer)) return -1;
  // The tick finds the element through the user value and calls its handler with
  // (window handle, control index), as the handler expects.
  timer_.Start({.userValue = reinterpret_cast<INT_PTR>(this),
                .interval = *interval,
                .handler = &UiElement::TimerTick,
                .exclusive = 1,
                .threaded = threaded == 1 ? 1 : 0,
                .timerId = static_cast<UINT_PTR>(controlIndex)});
  return 0;
}

void UiElement::Reset() {
  childIndices.Clear();
  windowHandle = nullptr;
  // Reset leaves registryIndex, name, userValue1 and userValue2 as they are.
  checked = parentIndex = controlIndex = hostX = hostY = geometryUpdates = 0;
  left = top = layoutNotify = width = height = userValue = 0;
  customDraw = nullptr;
  customDrawTiming = 0;
  messageFilter = nullptr;
  messageFilterTiming = 0;
  timer_.Stop();
  childClipInset = visible = 0;
  caption.clear();
  layoutMode = 0;
  skin.Reset();
  // The Destroyed handler outlives a reset: it is what reports the teardown.
  const Routine destroyed = HandlerSlot(ControlEvent::Destroyed);
  // Every handler slot is cleared, then the saved Destroyed handler is put back.
  handlers.fill(nullptr);
  SetHandler(ControlEvent::Destroyed, destroyed);
}

int UiElement::CachedRegistryIndex() {
  // Only a value of 0 or below triggers a lookup, so a failed lookup is retried on the next call.
  // Once positive, the index is kept even if windowHandle changes.
  if (registryIndex <= 0) registryIndex = RegistryIndexOf(windowHandle);
  return registryIndex;
}

Text UiElement::Name(std::optional<Text> text) {
  // Reading or setting the name also caches the registry index.
  CachedRegistryIndex();
  if (text) name = *text;
  return name;
}

void UiElement::SetUserValues(INT_PTR value1, INT_PTR value2) {
  userValue1 = value1;
  userValue2 = value2;
}

UiElement* UiElement::ObjectPointer() { return home_.ObjectPointer(); }
int UiElement::BindTo(UiElement* object) { return home_.BindTo(object); }
UiElement** UiElement::VariableAddress() { return home_.VariableAddress(); }
UiElement* UiElement::ReadObjectPointer() { return ObjectPointer(); }
UiElement** UiElement::VariableAddressCopy() { return VariableAddress(); }

INT_PTR UiElement::UserValue(std::optional<INT_PTR> value) {
  // Given a value, it stores it. Either way it returns the current one.
  if (value) userValue = *value;
  return userValue;
}

void UiElement::SetMessageFilter(MessageFilterRoutine routine, std::int32_t timing) {
  messageFilter = routine;
  messageFilterTiming = timing;
}
MessageFilterRoutine UiElement::MessageFilter() { return messageFilter; }
std::int32_t UiElement::MessageFilterTiming() { return messageFilterTiming; }

void StoreControlThunks(WindowRecord& record, int index, UiElement& control) {
  // Fills the seven per-control stub arrays at `index`, each assignment replacing the stub held
  // there. The message entry is the one SendToControl looks up and calls.
  record.redrawThunks[index] = control.RedrawThunk();
  record.eventHandlerThunks[index] = control.EventHandlerThunk();
  record.messageThunks[index] = control.WindowProcThunk();
  record.controlTimerThunks[index] = control.ControlTimerThunk();
  record.animationTimerThunks[index] = control.AnimationTimerThunk();
  record.spareHookThunks[index] = control.SpareHookThunk();
  record.hookThunks[index] = control.HookMessageThunk();
}

CallbackThunk MakeWindowProcedure(UiElement& element) {
  // Bound directly to WindowProcedureEntry rather than through the method table, so this procedure
  // filters direct-call-only messages, which the control's message entry lets through.
  return CallbackThunk(&element, reinterpret_cast<std::uintptr_t>(&WindowProcedureEntry),
                       {.argumentWords = 4});
}

}  // namespace tovik
