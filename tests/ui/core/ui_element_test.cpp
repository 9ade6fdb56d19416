/*
 * Checks UiElement behaviour through the FakeControl and FakeHost classes. It covers child index
 * lists, what Reset clears and what it keeps, and starting and stopping the timer through the
 * Timer handler. It also covers registry index lookup once a window handle exists, thunks that
 * route C-style calls to the bound object's overrides, handles and live-element tracking, copying,
 * and how the window procedure filters direct-call message numbers. The ElementTest fixture
 * supplies host, Host() and registryIndex. The timer test shares the global g_timerCalls with
 * CountTimer and resets it first.
 */
#include "ui/core/ui_element.h"

#include <gtest/gtest.h>

#include "tests/ui/core/element_fixture.h"
#include "tests/ui/core/thread_timer_watch.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_queries.h"

namespace tovik {
namespace {

using test::ElementTest;
using test::FakeControl;
using test::FakeHost;

// These handlers are only stored and compared by address, so their bodies play no part in any
// check.
LRESULT CALLBACK MouseA(HWND, INT_PTR, int, int, int) { return 1; }
LRESULT CALLBACK NotifyA(HWND, INT_PTR) { return 1; }
LRESULT CALLBACK KeyA(HWND, INT_PTR, WPARAM, int) { return 1; }
LRESULT CALLBACK SizeA(HWND, int, int) { return 1; }

TEST(UiElement, ConstructionStartsGdiPlus) {
  // ctest runs each test in a process of its own, so nothing else has started it here.
  FakeControl element;
  EXPECT_EQ(LibraryGlobals().gdiPlusStarted, 1);
}

TEST(UiElement, ChildList) {
  FakeControl element;
  // out starts with 9 elements, so the first check shows ChildIndices empties the array rather
  // than appending to it; the return value is the count.
  Array<std::int32_t> out{9};
  EXPECT_EQ(element.ChildIndices(out), 0);
  EXPECT_EQ(out.Count(), 0);
  // Duplicates are kept, so the list holds 3, 5, 3, 7.
  for (int index : {3, 5, 3, 7}) element.AddChild(index);
  element.RemoveChild(4);  // not listed: nothing changes
  EXPECT_EQ(element.ChildIndices(out), 4);
  element.RemoveChild(3);  // listed twice: only the first goes
  ASSERT_EQ(element.ChildIndices(out), 3);
  // After the first 3 goes, the list is 5, 3, 7, read at indices 1 to 3, so this Array indexes
  // from 1.
  EXPECT_EQ(out[1], 5);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], 7);
}

TEST(UiElement, ResetKeepsDestroyedHandlerNameDisabledAndUserValues) {
  FakeControl element;
  element.SetLeftButtonDownHandler(MouseA);
  element.SetClickHandler(NotifyA);
  element.SetKeyUpHandler(KeyA);
  element.SetResizedHandler(SizeA);
  // The Destroyed slot is written straight into the handler table here, so the check after Reset
  // can show that this one slot survives.
  element.Fields().handlers[static_cast<int>(ControlEvent::Destroyed)] = ToRoutine(&NotifyA);
  element.Name("btn");
  element.SetDisabledFlag(1);
  element.SetUserValues(4, 5);
  element.SetCaptionText("启动");
  element.SetControlIndex(3);
  element.AddChild(2);
  // A width of 20 makes the geometry fields nonzero, so the checks after Reset can show width and
  // geometryUpdates going back to 0.
  element.SetGeometry({.left = 1, .width = 20});

  element.Reset();
  const UiElementFields& f = element.Fields();
  // Every slot except Destroyed must be null; streaming e names the slot that failed.
  for (int e = 0; e < kControlEventCount; ++e) {
    if (e == static_cast<int>(ControlEvent::Destroyed)) {
      EXPECT_EQ(f.handlers[e], ToRoutine(&NotifyA));
    } else {
      EXPECT_EQ(f.handlers[e], nullptr) << e;
    }
  }
  // Name, disabled flag and both user values survive Reset, while caption, control index, children
  // and geometry are cleared.
  EXPECT_EQ(element.Name(), "btn");
  EXPECT_EQ(element.DisabledFlag(), 1);
  EXPECT_EQ(f.userValue1, 4);
  EXPECT_EQ(f.userValue2, 5);
  EXPECT_EQ(element.CaptionText(), "");
  EXPECT_EQ(element.ControlIndex(), 0);
  EXPECT_EQ(f.childIndices.Count(), 0);
  EXPECT_EQ(f.width, 0);
  EXPECT_EQ(f.geometryUpdates, 0);
}

// CountTimer takes no context argument, so it reports its calls through this global record.
struct TimerCalls {
  int count = 0;
  HWND window = nullptr;
  INT_PTR id = -1;
};
TimerCalls g_timerCalls;
void CALLBACK CountTimer(HWND window, INT_PTR id) {
  ++g_timerCalls.count;
  g_timerCalls.window = window;
  g_timerCalls.id = id;
}

TEST(UiElement, TimerNeedsAHandlerAndCallsItWithWindowAndIndex) {
  // Cleared first so that calls left from an earlier timer run in this process cannot count.
  g_timerCalls = {};
  FakeControl element;
  test::ThreadTimerWatch watch;
  EXPECT_EQ(element.Timer(std::nullopt), 0);
  EXPECT_EQ(element.Timer(20), -1);  // no Timer handler: nothing starts
  // A handler set now is not called: no timer ticks.
  element.SetTimerHandler(&CountTimer);
  EXPECT_TRUE(watch.NoneRuns(20));
  EXPECT_EQ(watch.SeenCount(), 0);
  EXPECT_EQ(g_timerCalls.count, 0);

  // Any handle value will do here; the check is that the handler receives this same value back.
  HWND const window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
  element.SetWindowHandle(window);
  element.SetControlIndex(6);
  EXPECT_EQ(element.Timer(10), 0);
  // Waiting for at least two calls shows the timer repeats; the handler gets the window handle and
  // the control index 6 as its id.
  ASSERT_TRUE(watch.PumpUntil([] { return g_timerCalls.count >= 2; }));
  EXPECT_EQ(g_timerCalls.window, window);
  EXPECT_EQ(g_timerCalls.id, 6);

  // An interval of 0 stops the timer, and the call count taken afterwards must stay fixed while
  // messages are pumped.
  EXPECT_EQ(element.Timer(0), 0);  // stops it
  const int calls = g_timerCalls.count;
  EXPECT_TRUE(watch.NoneRuns(10));
  EXPECT_EQ(g_timerCalls.count, calls);
  EXPECT_EQ(element.Timer(0), 0);  // stopping an idle timer is fine too

  // Restarted so that the Reset below has a running timer to stop.
  element.Timer(10);
  ASSERT_TRUE(watch.PumpUntil([&] { return g_timerCalls.count > calls; }));
  element.Reset();  // a reset stops the timer as well
  const int afterReset = g_timerCalls.count;
  EXPECT_TRUE(watch.NoneRuns(10));
  EXPECT_EQ(g_timerCalls.count, afterReset);
}

TEST(UiElement, WindowCloseHandlerNeverTouchesTheDestroyedSlot) {
  FakeHost window;
  window.SetCloseHandler(NotifyA);
  // The close handler goes into its own closeRoutine field and leaves the Destroyed slot of the
  // handler table null.
  EXPECT_EQ(window.closeRoutine, &NotifyA);
  EXPECT_EQ(window.HandlerSlot(ControlEvent::Destroyed), nullptr);
}

TEST_F(ElementTest, NameLooksUpTheRegistryIndexOnlyOnceThereIsAWindow) {
  FakeControl element;
  // Without a window handle, Name only stores the text and registryIndex stays 0; after
  // SetWindowHandle(Host()), a plain Name() read fills in the fixture's index.
  EXPECT_EQ(element.Name(std::string("a")), "a");
  EXPECT_EQ(element.Fields().registryIndex, 0);
  element.SetWindowHandle(Host());
  element.Name();
  EXPECT_EQ(element.Fields().registryIndex, registryIndex);
}

TEST(UiElement, StubGettersCallTheOverridesOfTheBoundObject) {
  FakeControl control;
  control.SetControlIndex(4);
  // Each getter returns a callable stub bound to this control. The hook stub runs the base body,
  // which returns 0. The window-procedure stub reaches FakeControl's override, which logs the
  // control index and the message and returns 1. The redraw stub passes its first argument, 9, to
  // the redraw override.
  CallbackThunk hook = control.HookMessageThunk();
  CallbackThunk entry = control.WindowProcThunk();
  CallbackThunk redraw = control.RedrawThunk();
  ASSERT_TRUE(hook && entry && redraw);
  EXPECT_EQ(hook.As<WNDPROC>()(nullptr, WM_USER, 0, 0), 0);  // root body: not consumed
  test::Log().clear();
  EXPECT_EQ(entry.As<WNDPROC>()(nullptr, WM_USER + 5, 0, 0), 1);
  EXPECT_EQ(test::Log(), std::vector<std::string>{"control 4 " + std::to_string(WM_USER + 5)});
  using RedrawEntry = void(CALLBACK*)(INT_PTR, INT_PTR, INT_PTR);
  redraw.As<RedrawEntry>()(9, 0, 0);
  EXPECT_EQ(control.redraws, std::vector<int>{9});
  // Each call makes a new stub.
  EXPECT_NE(control.HookMessageThunk().Address(), hook.Address());
}

TEST(UiElement, MethodTableBindsWordSlotsOnly) {
  FakeControl control;
  const std::uintptr_t* table = UiElementMethodTable();
  // FromTable binds one UiElementMethodTable entry to an object; argumentWords is the number of
  // word-sized arguments the stub forwards, 1 for SetChecked and none for IsChecked.
  CallbackThunk set = CallbackThunk::FromTable(&control, table, TableEntryOf(UiSlot::SetChecked),
                                               {.argumentWords = 1});
  CallbackThunk get = CallbackThunk::FromTable(&control, table, TableEntryOf(UiSlot::IsChecked),
                                               {});
  ASSERT_TRUE(set && get);
  set.As<void(CALLBACK*)(INT_PTR)>()(1);
  // The value set through one stub must be seen both by the object's own getter and through the
  // other stub.
  EXPECT_EQ(control.IsChecked(), 1);
  EXPECT_EQ(get.As<INT_PTR(CALLBACK*)()>()(), 1);
  // Destroy, copy and slots that take texts or optional values are not bindable.
  for (int entry : {1, 2, TableEntryOf(UiSlot::Caption), TableEntryOf(UiSlot::SetGeometry)}) {
    EXPECT_FALSE(CallbackThunk::FromTable(&control, table, entry, {}));
  }
}

TEST(UiElement, HandlesAndLiveElements) {
  auto first = std::make_unique<FakeControl>();
  FakeControl second;
  // BindTo repoints the handle's cell and returns 1; VariableAddress is the address of that cell,
  // so dereferencing it gives the bound object.
  ElementHandle<UiElement> handle(first.get());
  EXPECT_EQ(handle.ObjectPointer(), first.get());
  EXPECT_EQ(handle.BindTo(&second), 1);
  EXPECT_EQ(handle.ObjectPointer(), &second);
  EXPECT_EQ(*handle.VariableAddress(), &second);

  // An element starts bound to itself, and binding it to first changes what ReadObjectPointer
  // returns.
  EXPECT_EQ(second.ObjectPointer(), &second);
  EXPECT_EQ(*second.VariableAddress(), &second);
  EXPECT_EQ(second.VariableAddressCopy(), second.VariableAddress());
  EXPECT_EQ(second.BindTo(first.get()), 1);
  EXPECT_EQ(second.ReadObjectPointer(), first.get());

  // Through a stub the handle is the stub's own cell holding the bound object.
  CallbackThunk objectPointer = CallbackThunk::FromTable(
      &second, UiElementMethodTable(), TableEntryOf(UiSlot::ObjectPointer), {});
  // Although second was bound to first above, the stub answers &second, the object given to
  // FromTable.
  EXPECT_EQ(objectPointer.As<void*(CALLBACK*)()>()(), static_cast<void*>(&second));

  // The address is kept past destruction; once first is freed it reads as not live, as nullptr
  // does.
  const void* gone = first.get();
  EXPECT_TRUE(IsLiveElement(gone));
  first.reset();
  EXPECT_FALSE(IsLiveElement(gone));
  EXPECT_FALSE(IsLiveElement(nullptr));
}

TEST(UiElement, CopiesAreNewElementsWithTheSameValues) {
  FakeControl original;
  original.SetCaptionText("暂停");
  original.AddChild(2);
  original.SetClickHandler(NotifyA);
  // The copy is taken before the second AddChild, so it holds one child: the list is copied, not
  // shared. The copy is live and bound to itself, not to original.
  FakeControl copy(original);
  original.AddChild(3);
  EXPECT_TRUE(IsLiveElement(&copy));
  EXPECT_EQ(copy.CaptionText(), "暂停");
  Array<std::int32_t> children;
  EXPECT_EQ(copy.ChildIndices(children), 1);
  EXPECT_EQ(copy.HandlerSlot(ControlEvent::Click), ToRoutine(&NotifyA));
  EXPECT_EQ(copy.ObjectPointer(), &copy);
}

TEST_F(ElementTest, WindowProcedureIgnoresDirectCallNumbersFromOutside) {
  // A library window whose procedure is the host's handler through the filtering stub.
  CallbackThunk procedure = MakeWindowProcedure(host);
  test::TestWindow library(procedure.As<WNDPROC>());
  ASSERT_NE(library.handle(), nullptr);
  WindowRegistry::Instance()[registryIndex].hwnd = library.handle();
  SetRegistryIndex(library.handle(), registryIndex);
  host.focused = 3;

  const int before = host.otherMessages;
  SendMessageA(library.handle(), WM_USER + 1, 0, 0);
  EXPECT_GT(host.otherMessages, before);
  // GetFocusIndex sent as an ordinary message still reaches the handler and returns host.focused,
  // 3.
  EXPECT_EQ(SendMessageA(library.handle(), ToMessage(ControlMessage::GetFocusIndex), 0, 0), 3);
  // Above 0xFFFF: only direct calls reach the handler.
  SendMessageA(library.handle(), ToMessage(ControlMessage::LayoutChanged), 0, 0);
  EXPECT_EQ(host.layoutChanges, 0);
  // CallRegisteredHandler is the direct route, so the same message that was ignored above now runs
  // the handler once.
  EXPECT_EQ(CallRegisteredHandler(library.handle(), ToMessage(ControlMessage::LayoutChanged)), 0);
  EXPECT_EQ(host.layoutChanges, 1);
}

}  // namespace
}  // namespace tovik
