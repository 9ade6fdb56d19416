// UiElement: the base of every host window and every windowless control.
//
// Design
// - Operations are virtual member functions. Their order is fixed (UiSlot, 1-based); the method
//   table (UiElementMethodTable) holds destroy and copy first, then one trampoline per slot, so
//   CallbackThunk::FromTable(element, table, TableEntryOf(slot), {words}) binds "operation n"
//   of any element. A trampoline gets the thunk's temporary handle cell, then the words, and
//   calls the virtual on the object in the cell. Slots whose arguments are not plain words
//   (optional values, texts, records, out lists) are never bound and have no trampoline (0).
// - The seven stub getters (HookMessageThunk ... EventHandlerThunk) make a new stub per call;
//   the host's WindowRecord owns the ones it stores for each control (StoreControlThunks).
// - An object handle is a cell holding an object's address (ElementHandle). Every element has
//   a home handle; ObjectPointer, BindTo and VariableAddress work on it, and application code
//   keeps its own ElementHandle variables. A handle is re-pointed only to a typed element, and
//   IsLiveElement tells whether an address is an element that exists, so nothing probes memory.
// - User handlers are typed CALLBACK pointers (handler_types.h) kept per ControlEvent slot.
// - Elements copy by value (texts, lists, numbers); stubs are never copied: the records own them.
// - Where a root body needs host-window behaviour (re-applying the stored geometry, minimum
//   width, layered, child host, the shadow), it calls a protected virtual hook that HostWindow
//   overrides; the base answers as a plain window would.
// - Every element owns its skin painter (`skin`, copied with the element); a window's state
//   effect puts it in colour or image mode. The user timer belongs to the object and is never
//   copied (a copy starts with an idle timer), because it is bound to its owner.
// - Custom-draw registrations and state effects live twice: in the element and in the host's
//   registry records, where drawing code finds them by (window, control index).
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

#include "graphics/skin_painter.h"
#include "services/array.h"
#include "services/bytes.h"
#include "ui/core/timer_object.h"
#include "ui/core/callback_thunk.h"
#include "ui/core/control_types.h"
#include "ui/core/handler_types.h"

namespace tovik {

enum class UiSlot : int {
  HandleMessage = 1, Redraw, EventHandler, OnControlTimer, OnAnimationTimer, SpareHook,
  HookMessage, SetChecked, IsChecked, Left, Top, Width, Height, Disabled, Visible, Shown,
  RectInHost, RectInParent, SetWindowHandle, WindowHandle, SetGeometry, ParentIndex,
  SetParentIndex, Skin, Caption, SetCaptionText, SetControlIndex, ControlIndex,
  SetLeftButtonDownHandler, SetLeftButtonUpHandler, SetRightButtonDownHandler,
  SetRightButtonUpHandler, SetDoubleClickHandler, SetClickHandler, SetRightDoubleClickHandler,
  SetCloseHandler, SetMouseEnterHandler, SetMouseLeaveHandler, SetGotFocusHandler,
  SetLostFocusHandler, SetKeyDownHandler, SetKeyUpHandler, HookMessageThunk, WindowProcThunk,
  ControlTimerThunk, AnimationTimerThunk, SpareHookThunk, ChildIndices, AddChild, RemoveChild,
  HostX, HostY, SetMovedHandler, SetResizedHandler, HasWindow, Reset, RedrawThunk,
  EventHandlerThunk, CaptionText, VisibleFlag, SetVisibleFlag, DisabledFlag, SetDisabledFlag,
  OverlappingControls, Name, SetUserValues, ObjectPointer, BindTo, ResetSkin, SetTimerHandler,
  Timer, UserValue, SetMessageFilter, MessageFilter, SetCustomDraw, CustomDraw, VariableAddress,
  ReadObjectPointer, VariableAddressCopy, StateEffect, SetDrawParameters,
};
inline constexpr int kUiSlotCount = 81;
static_assert(static_cast<int>(UiSlot::SetDrawParameters) == kUiSlotCount);

// Place of a slot in a method table: destroy and copy come first.
constexpr int TableEntryOf(UiSlot slot) { return static_cast<int>(slot) + 2; }
// Destroy, copy, then every UiElement slot.
const std::uintptr_t* UiElementMethodTable();

// A cell holding an element's address; what application variables and stub calls go through.
template <typename T>
class ElementHandle {
 public:
  ElementHandle() = default;
  explicit ElementHandle(T* object) : object_(object) {}
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  T* ObjectPointer() const { return object_; }
  int BindTo(T* object) {
    object_ = object;
    return 1;
  }
  T** VariableAddress() { return &object_; }

 private:
  T* object_ = nullptr;
};

// True when the address is a UiElement that exists now.
bool IsLiveElement(const void* address);

// A debug check (tests switch it on): while a reporter is set, every call a stub makes checks
// that its object still exists; a call meant for a dead one is reported and goes nowhere.
using DeadObjectReporter = void (*)(const void* address);
// Returns the reporter it replaces.
DeadObjectReporter SetDeadObjectReporter(DeadObjectReporter reporter);

// Values given to SetGeometry; what is not given keeps its current value.
struct GeometryUpdate {
  std::optional<std::int32_t> hostX = std::nullopt;
  std::optional<std::int32_t> hostY = std::nullopt;
  std::optional<std::int32_t> left = std::nullopt;
  std::optional<std::int32_t> top = std::nullopt;
  std::optional<std::int32_t> width = std::nullopt;
  std::optional<std::int32_t> height = std::nullopt;
  std::optional<std::int32_t> layoutMode = std::nullopt;
  const SkinPainter* skin = nullptr;  // copied in when given
  std::optional<std::int32_t> visible = std::nullopt;
  std::optional<std::int32_t> disabled = std::nullopt;
  std::optional<std::int32_t> childClipInset = std::nullopt;
  std::optional<std::int32_t> childClipRadius = std::nullopt;
  std::optional<std::int32_t> layoutNotify = std::nullopt;
};

// The fields every window and control shares (copied with the element).
struct UiElementFields {
  Array<std::int32_t> childIndices;
  HWND windowHandle = nullptr;  // a window's own handle; a control's host window
  INT_PTR userValue1 = 0, userValue2 = 0;  // the application's; may hold pointers
  std::int32_t checked = 0;
  std::int32_t parentIndex = 0;
  std::int32_t controlIndex = 0;  // 0 for a window
  std::int32_t hostX = 0, hostY = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 0, height = 0;
  std::int32_t childClipInset = 0, childClipRadius = 0;
  std::int32_t disabled = 0;
  std::int32_t visible = 0;
  Text caption;
  std::int32_t layoutMode = 0;
  SkinPainter skin;
  Text name;
  std::array<Routine, kControlEventCount> handlers{};
  INT_PTR userValue = 0;  // the application's; may hold a pointer
  MessageFilterRoutine messageFilter = nullptr;
  std::int32_t messageFilterTiming = 0;  // 0 before the element's handling, 1 after
  Routine customDraw = nullptr;
  std::int32_t customDrawTiming = 0;
  std::int32_t geometryUpdates = 0;
  std::int32_t layoutNotify = 0;
  std::int32_t registryIndex = 0;  // cached "Fc_lbID" of the host; 0 or less: not looked up
};

// Values given to StateEffect; what is not given keeps the stored value.
struct StateEffectUpdate {
  std::optional<std::int32_t> size = std::nullopt;
  std::optional<std::int32_t> mode = std::nullopt;  // 0 outline, 1 glow images
  // Outline colours in mode 0, ARGB glow centre colours in mode 1.
  std::optional<std::int32_t> normalColor = std::nullopt;
  std::optional<std::int32_t> hoverColor = std::nullopt;
  std::optional<std::int32_t> pressedColor = std::nullopt;
  std::optional<std::int32_t> disabledColor = std::nullopt;
  std::optional<std::int32_t> dashStyle = std::nullopt;  // GDI+ DashStyle of the outline
  std::int32_t redraw = 1;
};

class UiElement : protected UiElementFields {
 public:
  UiElement();
  UiElement(const UiElement& other);
  UiElement& operator=(const UiElement& other);
  virtual ~UiElement();

  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual void Redraw(int state, INT_PTR value1 = 0, INT_PTR value2 = 0);
  virtual Routine EventHandler(int event);
  virtual void OnControlTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
  virtual void OnAnimationTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
  virtual void SpareHook(INT_PTR a, INT_PTR b, INT_PTR c);
  virtual LRESULT HookMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void SetChecked(std::int32_t value);
  virtual std::int32_t IsChecked();
  virtual std::int32_t Left(std::optional<std::int32_t> value = std::nullopt);
  virtual std::int32_t Top(std::optional<std::int32_t> value = std::nullopt);
  virtual std::int32_t Width(std::optional<std::int32_t> value = std::nullopt);
  virtual std::int32_t Height(std::optional<std::int32_t> value = std::nullopt);
  virtual std::int32_t Disabled(std::optional<std::int32_t> value = std::nullopt);
  virtual std::int32_t Visible(std::optional<std::int32_t> value = std::nullopt);
  // Controls only: `inherited` says the change comes from an ancestor.
  virtual std::int32_t Shown(std::optional<std::int32_t> show = std::nullopt,
                             std::optional<std::int32_t> redraw = std::nullopt,
                             std::int32_t inherited = 0);
  virtual RECT RectInHost();
  virtual RECT RectInParent();
  virtual void SetWindowHandle(HWND window);
  virtual HWND WindowHandle();
  virtual void SetGeometry(const GeometryUpdate& update);
  virtual std::int32_t ParentIndex();
  virtual void SetParentIndex(std::int32_t index);
  // With `send` given as 0 the window text is left alone.
  virtual Text Caption(std::optional<Text> text = std::nullopt,
                       std::optional<std::int32_t> send = std::nullopt);
  virtual void SetCaptionText(const Text& text);
  virtual void SetControlIndex(std::int32_t index);
  virtual std::int32_t ControlIndex();
  virtual void SetLeftButtonDownHandler(MouseHandler handler);
  virtual void SetLeftButtonUpHandler(MouseHandler handler);
  virtual void SetRightButtonDownHandler(MouseHandler handler);
  virtual void SetRightButtonUpHandler(MouseHandler handler);
  virtual void SetDoubleClickHandler(MouseHandler handler);
  virtual void SetClickHandler(NotifyHandler handler);
  virtual void SetRightDoubleClickHandler(MouseHandler handler);
  // Root body: the host window's close routine (the window's Destroyed slot stays 0).
  virtual void SetCloseHandler(NotifyHandler handler);
  virtual void SetMouseEnterHandler(NotifyHandler handler);
  virtual void SetMouseLeaveHandler(NotifyHandler handler);
  virtual void SetGotFocusHandler(NotifyHandler handler);
  virtual void SetLostFocusHandler(NotifyHandler handler);
  virtual void SetKeyDownHandler(KeyHandler handler);
  virtual void SetKeyUpHandler(KeyHandler handler);
  virtual CallbackThunk HookMessageThunk();
  virtual CallbackThunk WindowProcThunk();
  virtual CallbackThunk ControlTimerThunk();
  virtual CallbackThunk AnimationTimerThunk();
  virtual CallbackThunk SpareHookThunk();
  virtual int ChildIndices(Array<std::int32_t>& out);
  virtual void AddChild(std::int32_t index);
  virtual void RemoveChild(std::int32_t index);
  virtual std::int32_t HostX();
  virtual std::int32_t HostY();
  virtual void SetMovedHandler(SizeHandler handler);
  virtual void SetResizedHandler(SizeHandler handler);
  virtual std::int32_t HasWindow();
  virtual void Reset();
  virtual CallbackThunk RedrawThunk();
  virtual CallbackThunk EventHandlerThunk();
  virtual Text CaptionText();
  virtual std::int32_t VisibleFlag();
  virtual void SetVisibleFlag(std::int32_t value);
  virtual std::int32_t DisabledFlag();
  virtual void SetDisabledFlag(std::int32_t value);
  // Siblings whose rectangles overlap control n, highest index first.
  virtual int OverlappingControls(std::int32_t index, Array<std::int32_t>& out);
  virtual Text Name(std::optional<Text> text = std::nullopt);
  virtual void SetUserValues(INT_PTR value1, INT_PTR value2);
  virtual UiElement* ObjectPointer();
  virtual int BindTo(UiElement* object);
  virtual void SetTimerHandler(TimerHandler handler);
  // Returns layoutMode; with `copyTo` the element's painter is copied into it; with
  // `refreshShadow` given, a plain (not layered) window named "0" updates its shadow.
  virtual std::int32_t Skin(SkinPainter* copyTo = nullptr,
                            std::optional<std::int32_t> refreshShadow = std::nullopt);
  virtual void ResetSkin();
  // Interval not given: 0. Interval 0 stops the timer (0). No Timer handler: -1, nothing
  // starts. Otherwise an exclusive timer calls the handler with (window, control index); 0.
  virtual std::int32_t Timer(std::optional<std::int32_t> interval, std::int32_t threaded = 0);
  virtual INT_PTR UserValue(std::optional<INT_PTR> value = std::nullopt);
  virtual void SetMessageFilter(MessageFilterRoutine routine, std::int32_t timing);
  virtual MessageFilterRoutine MessageFilter();
  virtual std::int32_t MessageFilterTiming();
  virtual UiElement** VariableAddress();
  virtual UiElement* ReadObjectPointer();
  virtual UiElement** VariableAddressCopy();
  // Registers the routine the drawing code calls for this element; timing is a truth value
  // (1: offered every canvas operation). With `children` the controls below get it too.
  virtual void SetCustomDraw(Routine routine, std::int32_t timing, INT_PTR ignored = 0,
                             std::int32_t children = 0);
  // 0: the routine, 1: its timing.
  virtual INT_PTR CustomDraw(std::int32_t which);
  // 1, or 0 when the host window is not registered.
  virtual std::int32_t StateEffect(const StateEffectUpdate& update);
  // Values handed to the custom-draw routine; kept only while one is registered with timing 1.
  virtual void SetDrawParameters(std::int32_t value1 = 0, std::int32_t value2 = 0,
                                 std::int32_t value3 = 0, std::int32_t value4 = 0,
                                 const Text& text = {});

  // The handler stored in an event's slot, without inheritance or side effects.
  Routine HandlerSlot(ControlEvent event) const {
    return handlers[static_cast<int>(event)];
  }

 protected:
  // Host-window behaviour the root bodies rely on; HostWindow overrides them.
  virtual void ApplyStoredGeometry() {}          // move the window to its stored geometry
  virtual std::int32_t MinimumWidth() { return 0; }
  virtual bool IsLayeredHost() { return false; }
  virtual bool IsChildHost() { return false; }
  virtual void FollowShadowOnShowChange() {}    // the window's shadow takes its visibility
  virtual void SetCloseRoutine(NotifyHandler) {}  // HostWindow.closeHandler
  virtual bool SkinIsSet() { return skin.IsSet() == 1; }
  // The shadow refresh asked of Skin: HostWindow creates and updates its shadow window.
  virtual void RefreshShadowFromSkin() {}

  // The host's registry index, looked up from "Fc_lbID" while not yet known.
  int CachedRegistryIndex();
  void SetHandler(ControlEvent event, Routine routine) {
    handlers[static_cast<int>(event)] = routine;
  }

 private:
  static void CALLBACK TimerTick(INT_PTR element, UINT_PTR timerId);

  ElementHandle<UiElement> home_{this};
  TimerObject timer_;
};

struct WindowRecord;
// What a control's attachment stores for it: its seven stubs at its index in the host's lists.
void StoreControlThunks(WindowRecord& record, int index, UiElement& control);
// The window procedure of a library window: every message goes to HandleMessage, except the
// private numbers above 0xFFFF, which only direct calls may carry (answered 0 from outside).
CallbackThunk MakeWindowProcedure(UiElement& element);

}  // namespace tovik
