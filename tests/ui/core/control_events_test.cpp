/*
 * Tests how the core delivers messages to controls held in the window registry, using the
 * ElementTest fixture whose fake controls write every message they get into Log(). SendToControl
 * is checked for refusals, answers and window override, and for the extra Redraw that a control
 * with a state effect gets. HasStateEffect is checked against its mode, size, colour and image
 * cases. EventHandler lookups are checked for climbing the parent chain and for recording visual
 * states. DeliverLeftButtonDown is checked for its ordering with and without capture,
 * RunMessageFilter for phase gating, and HighWordOfParam for sign extension.
 */
#include <gtest/gtest.h>

#include "tests/ui/core/element_fixture.h"
#include "ui/core/event_handlers.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_queries.h"

namespace tovik {
namespace {

using test::ElementTest;
using test::FakeControl;
using test::Log;

// The redraw message number as text, so it can be matched against "control N message" entries in
// the log.
const std::string kRedraw = std::to_string(ToMessage(ControlMessage::Redraw));

// Logs its index and accepts with 1; the ordering tests read these entries to see when a handler
// ran.
LRESULT CALLBACK ParentDown(HWND, INT_PTR index, int, int, int) {
  Log().push_back("handler " + std::to_string(index));
  return 1;
}
// Returns 0, which the ordering cases expect to stop delivery.
LRESULT CALLBACK RefusingDown(HWND, INT_PTR index, int, int, int) {
  Log().push_back("handler " + std::to_string(index));
  return 0;
}
// Only its address is compared, so its result plays no part.
LRESULT CALLBACK AnyNotify(HWND, INT_PTR) { return 1; }

TEST_F(ElementTest, SendToControlRefusesWhatIsNoLiveControl) {
  AddControl();
  AddControl();
  RecordOf(2).released = 1;
  test::TestWindow plain(DefWindowProcA);
  struct Case {
    int index;
    HWND window;
    LRESULT result;
  } cases[] = {
      {1, Host(), 1}, {0, Host(), -1}, {-1, Host(), -1}, {3, Host(), -1},
      {2, Host(), -1}, {1, plain.handle(), -1}, {1, nullptr, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendToControl(c.index, c.window, WM_USER, 0, 0), c.result) << c.index;
  }
  // Even with a registry index, an index past the registry is refused.
  SetRegistryIndex(plain.handle(), 9);  // beyond the registry
  EXPECT_EQ(SendToControl(1, plain.handle(), WM_USER), -1);
}

TEST_F(ElementTest, SendToControlPassesTheAnswerAndTheFirstWord) {
  FakeControl& control = AddControl();
  control.pressAnswer = 0;
  EXPECT_EQ(SendToControl(1, Host(), WM_LBUTTONDOWN, 0, 0), 0);
  HWND seen = nullptr;
  struct Probe : FakeControl {
    HWND* seen;
    LRESULT HandleMessage(HWND window, UINT, WPARAM, LPARAM) override {
      *seen = window;
      return 77;
    }
  } probe;
  probe.seen = &seen;
  // Rebinds control 1's record to the probe, so SendToControl now reaches Probe::HandleMessage
  // rather than the original control.
  StoreControlThunks(Record(), 1, probe);
  EXPECT_EQ(SendToControl(1, Host(), WM_USER), 77);
  EXPECT_EQ(seen, Host());
  // The optional sixth argument replaces the window handed to the control; without it the host is
  // passed.
  SendToControl(1, Host(), WM_USER, 0, 0, reinterpret_cast<HWND>(0x1234));
  EXPECT_EQ(seen, reinterpret_cast<HWND>(0x1234));
}

TEST_F(ElementTest, StateEffectRedrawFollowsOnlyPressReleaseHoverAndLeave) {
  AddControl();
  AddControl();
  // Only control 1 gets a state effect (mode 2, size 3); control 2 keeps none.
  RecordOf(1).stateEffect.mode = 2;
  RecordOf(1).stateEffect.size = 3;
  for (UINT message : {UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}, UINT{WM_MOUSEHOVER},
                       UINT{WM_MOUSELEAVE}, UINT{WM_MOUSEMOVE}, UINT{WM_RBUTTONDOWN}}) {
    const bool follows = message != WM_MOUSEMOVE && message != WM_RBUTTONDOWN;
    for (int index : {1, 2}) {
      Log().clear();
      SendToControl(index, Host(), message);
      std::vector<std::string> expected = {"control " + std::to_string(index) + " " +
                                           std::to_string(message)};
      // Only press, release, hover and leave on the control with an effect are followed by a
      // Redraw; WM_MOUSEMOVE and WM_RBUTTONDOWN never are.
      if (follows && index == 1) expected.push_back("control 1 " + kRedraw);
      EXPECT_EQ(Log(), expected) << message << " to " << index;
    }
  }
}

TEST_F(ElementTest, HasStateEffect) {
  AddControl();
  struct Case {
    int mode, size;
    COLORREF normal;
    bool image;
    int expected;
  } cases[] = {
      {2, 0, 0xFF, true, 0}, {0, 3, 0, false, 0}, {0, 3, 0xFF, false, 1},
      {2, 3, 0, false, 1},   {1, 3, 0, false, 0}, {1, 3, 0, true, 1},
  };
  for (const Case& c : cases) {
    StateEffectBlock& effect = RecordOf(1).stateEffect;
    effect.mode = c.mode;
    effect.size = c.size;
    effect.colors[0] = c.normal;
    effect.images[0] = c.image ? Bytes{1} : Bytes{};
    EXPECT_EQ(HasStateEffect(registryIndex, 1), c.expected) << c.mode << c.size << c.normal;
  }
  Record().stateEffect.mode = 2;
  Record().stateEffect.size = 1;
  // Index 0 reads the window's own record. Index 5, with no such control, also answers 1 once the
  // window's own effect is set, and a registry index with no entry answers 0.
  EXPECT_EQ(HasStateEffect(registryIndex, 0), 1);  // the window's own
  EXPECT_EQ(HasStateEffect(registryIndex, 5), 1);
  EXPECT_EQ(HasStateEffect(registryIndex + 1, 1), 0);
}

TEST_F(ElementTest, HandlersAreInheritedExceptDestroyedAndTimer) {
  FakeControl& parent = AddControl();
  FakeControl& child = AddControl(1);
  parent.SetLeftButtonDownHandler(ParentDown);
  parent.Fields().handlers[static_cast<int>(ControlEvent::Destroyed)] = ToRoutine(&AnyNotify);
  parent.Fields().handlers[static_cast<int>(ControlEvent::Timer)] = ToRoutine(&AnyNotify);

  // The child has no handler of its own, so event 0 resolves to the parent's. The lookup marks
  // both child (2) and parent (1) as Pressed.
  EXPECT_EQ(child.EventHandler(0), ToRoutine(&ParentDown));
  EXPECT_EQ(RecordOf(2).visualState, VisualState::Pressed);
  EXPECT_EQ(RecordOf(1).visualState, VisualState::Pressed);
  // The child gets null for 16 and 17 even though the parent holds a handler at 16.
  EXPECT_EQ(child.EventHandler(16), nullptr);
  EXPECT_EQ(child.EventHandler(17), nullptr);
  EXPECT_EQ(parent.EventHandler(16), ToRoutine(&AnyNotify));

  // Nobody up the chain has one: every ancestor was asked.
  Log().clear();
  EXPECT_EQ(child.EventHandler(static_cast<int>(ControlEvent::KeyDown)), nullptr);
  // The one log entry is the child's GetEventHandler request to its parent, which FakeControl
  // logs, so the search climbed to the only ancestor.
  EXPECT_EQ(Log().size(), 1u);
  // Indices -1 and 18 lie outside the event range and give null.
  EXPECT_EQ(child.EventHandler(-1), nullptr);
  EXPECT_EQ(child.EventHandler(18), nullptr);

  // States recorded for the events that have one, handler or not.
  struct Case {
    ControlEvent event;
    VisualState state;
  } cases[] = {
      {ControlEvent::LeftButtonUp, VisualState::Released},
      {ControlEvent::MouseEnter, VisualState::Hover},
      {ControlEvent::MouseLeave, VisualState::Normal},
      {ControlEvent::GotFocus, VisualState::Hover},
      {ControlEvent::LeftButtonDown, VisualState::Pressed},
      {ControlEvent::LostFocus, VisualState::Normal},
  };
  for (const Case& c : cases) {
    parent.EventHandler(static_cast<int>(c.event));
    EXPECT_EQ(RecordOf(1).visualState, c.state) << static_cast<int>(c.event);
  }
  RecordOf(1).visualState = VisualState::Hover;
  // Click has no visual state, so the Hover set just before is left alone.
  parent.EventHandler(static_cast<int>(ControlEvent::Click));
  EXPECT_EQ(RecordOf(1).visualState, VisualState::Hover);
}

TEST_F(ElementTest, AWindowKeepsNoStateAndDoesNotClimb) {
  AddControl();
  host.SetLeftButtonDownHandler(ParentDown);
  Log().clear();
  // The host answers from its own fields: it sends no message (the log stays empty) and does not
  // touch control 1's state.
  EXPECT_EQ(host.EventHandler(0), ToRoutine(&ParentDown));
  EXPECT_EQ(RecordOf(1).visualState, VisualState::Normal);
  EXPECT_TRUE(Log().empty());
}

TEST_F(ElementTest, LeftButtonDownOrderWithAndWithoutCapture) {
  FakeControl& pressed = AddControl();
  FakeControl& captor = AddControl();
  pressed.SetLeftButtonDownHandler(ParentDown);
  captor.SetLeftButtonDownHandler(ParentDown);
  const std::string down = std::to_string(WM_LBUTTONDOWN);
  struct Case {
    const char* name;
    int captured;
    LRESULT controlAnswer;
    MouseHandler handler;
    std::vector<std::string> order;
    LRESULT answer;
  } cases[] = {
      {"no capture", 0, 1, ParentDown, {"control 1 " + down, "handler 1"}, 1},
      {"no capture, control refuses", 0, 0, ParentDown, {"control 1 " + down}, 0},
      {"no capture, handler refuses", 0, 1, RefusingDown, {"control 1 " + down, "handler 1"}, 0},
      {"capture", 2, 1, ParentDown, {"handler 2", "control 2 " + down}, 1},
      {"capture, handler refuses", 2, 1, RefusingDown, {"handler 2"}, 0},
      {"capture, control answers", 2, 5, ParentDown, {"handler 2", "control 2 " + down}, 5},
  };
  for (const Case& c : cases) {
    Record().capturedControl = c.captured;
    pressed.pressAnswer = captor.pressAnswer = c.controlAnswer;
    pressed.SetLeftButtonDownHandler(c.handler);
    captor.SetLeftButtonDownHandler(c.handler);
    RecordOf(1).visualState = RecordOf(2).visualState = VisualState::Normal;
    Log().clear();
    EXPECT_EQ(DeliverLeftButtonDown(Host(), 1, MK_LBUTTON, MAKELPARAM(5, 6)), c.answer) << c.name;
    EXPECT_EQ(Log(), c.order) << c.name;
    // The Pressed state goes to whichever control the press was delivered to, even when a handler
    // or control refused.
    EXPECT_EQ(RecordOf(c.captured ? 2 : 1).visualState, VisualState::Pressed) << c.name;
  }
}

LRESULT CALLBACK Filter(HWND, INT_PTR index, UINT message, WPARAM, LPARAM) {
  Log().push_back("filter " + std::to_string(index) + " " + std::to_string(message));
  return 42;
}

TEST(MessageFilter, RunsOnlyInItsPhase) {
  struct Case {
    MessageFilterRoutine routine;
    int timing, phase;
    LRESULT result;
  } cases[] = {
      {Filter, 0, 0, 42}, {Filter, 0, 1, 0}, {Filter, 1, 1, 42}, {Filter, 1, 0, 0},
      {nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Log().clear();
    EXPECT_EQ(RunMessageFilter(c.routine, c.timing, c.phase, nullptr, 3, WM_USER, 0, 0), c.result);
    EXPECT_EQ(Log().size(), c.result ? 1u : 0u);
  }
  FakeControl element;
  element.SetMessageFilter(Filter, 1);
  EXPECT_EQ(element.MessageFilter(), &Filter);
  EXPECT_EQ(element.MessageFilterTiming(), 1);
}

TEST(HighWordOfParam, KeepsTheSign) {
  // The high 16 bits are sign-extended: 0xFFFF gives -1 and 0xFFFE gives -2, while 48 * 65536 + 16
  // gives 48.
  EXPECT_EQ(HighWordOfParam(static_cast<std::int32_t>(0xFFFF0000u)), -1);
  EXPECT_EQ(HighWordOfParam(48 * 65536 + 16), 48);
  EXPECT_EQ(HighWordOfParam(static_cast<std::int32_t>(0xFFFE1234u)), -2);
}

TEST_F(ElementTest, ControlEventHandlerGoesThroughTheControlStub) {
  FakeControl& control = AddControl();
  control.SetClickHandler(AnyNotify);
  // Event 4 returns the routine set by SetClickHandler. Event 0 has no handler here but still
  // records Pressed, while control 2 (absent) and a null window give null.
  EXPECT_EQ(ControlEventHandler(Host(), 1, 4), ToRoutine(&AnyNotify));
  EXPECT_EQ(ControlEventHandler(Host(), 1, 0), nullptr);
  EXPECT_EQ(RecordOf(1).visualState, VisualState::Pressed);
  EXPECT_EQ(ControlEventHandler(Host(), 2, 4), nullptr);
  EXPECT_EQ(ControlEventHandler(nullptr, 1, 4), nullptr);
}

}  // namespace
}  // namespace tovik
