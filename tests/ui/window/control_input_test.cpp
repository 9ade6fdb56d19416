// Hit testing, mouse dispatch, focus and Tab order, and screen updates of controls on a host.
#include <gtest/gtest.h>

#include "tests/support/fake_cursor.h"
#include "tests/ui/controls/test_control.h"
#include "ui/controls/control_buffer.h"
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"
#include "ui/window/host_focus.h"

namespace tovik::test {
namespace {

using ControlInputTest = ControlTest;

LRESULT CALLBACK LogDown(HWND, INT_PTR index, int x, int y, int) {
  EventLog().push_back("down " + std::to_string(index) + " " + std::to_string(x) + "," +
                       std::to_string(y));
  return 1;
}
LRESULT CALLBACK RefuseDown(HWND, INT_PTR, int, int, int) { return 0; }
LRESULT CALLBACK LogUp(HWND, INT_PTR index, int, int, int) {
  EventLog().push_back("up " + std::to_string(index));
  return 1;
}
LRESULT CALLBACK LogClick(HWND, INT_PTR index) {
  EventLog().push_back("click " + std::to_string(index));
  return 1;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

TEST_F(ControlInputTest, HitTestingFollowsTheDrawOrderAndSkipsWhatDoesNotTakeTheMouse) {
  host.State().frame.resizable = 1;
  host.State().frame.borderWidth = 3;
  host.State().size.windowWidth = 400;
  host.State().size.windowHeight = 300;
  TestControl low, high, parent, child, effect, through, pixel;
  low.Create(window, {.left = 0, .top = 0, .width = 400, .height = 300});        // 1
  high.Create(window, {.left = 100, .top = 100, .width = 50, .height = 50});     // 2
  parent.Create(window, {.left = 200, .top = 100, .width = 40, .height = 40});   // 3
  child.Create(window, {.parentIndex = 3, .left = 30, .top = 30, .width = 40,
                        .height = 40});                                          // 4
  effect.Create(window, {.left = 10, .top = 10, .width = 40, .height = 20});     // 5
  RecordOf(5).stateEffect.size = 4;
  struct Case {
    int x, y, expected;
  };
  const Case cases[] = {
      {120, 120, 2},  // the later of two overlapping controls
      {397, 296, 0},  // bottom-right sizing corner
      {3, 296, 0},    // bottom-left sizing corner
      {200, 296, 0},  // on the border band
      {200, 290, 1},
      {235, 135, 4},  // child inside its parent
      {245, 145, 1},  // child outside its parent
      {54, 34, 5},    // a state effect moves the picture right and down
      {12, 12, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host.ControlAtPoint(c.x, c.y), c.expected) << c.x << "," << c.y;
  }
  parent.Disabled(1);
  EXPECT_EQ(host.ControlAtPoint(235, 135), 1);  // a disabled parent keeps its children out
  parent.Disabled(0);
  high.Visible(0);
  EXPECT_EQ(host.ControlAtPoint(120, 120), 1);
  high.Visible(1);

  through.Create(window, {.left = 100, .top = 100, .width = 50, .height = 50});  // 6
  EXPECT_EQ(host.ControlAtPoint(120, 120), 6);
  EXPECT_EQ(through.HitTestMode(std::nullopt, 1), 0);
  EXPECT_EQ(host.ControlAtPoint(120, 120), 2);  // the mouse passes through

  // Per pixel: the left half of the picture is see-through.
  pixel.seeThroughLeftHalf = true;
  pixel.Create(window, {.left = 300, .top = 50, .width = 40, .height = 40});  // 7
  ASSERT_EQ(pixel.HitTestMode(1, std::nullopt), 1);
  FakeCursor cursor;
  ASSERT_TRUE(cursor.Installed());
  cursor.MoveTo(window, 305, 60);
  EXPECT_EQ(host.ControlAtPoint(305, 60), 1);
  cursor.MoveTo(window, 335, 60);
  EXPECT_EQ(host.ControlAtPoint(335, 60), 7);

  // A topmost control wins over one drawn later, where the cursor is.
  low.Topmost(1);
  cursor.MoveTo(window, 120, 120);
  EXPECT_EQ(host.ControlAtPoint(120, 120), 1);
}

TEST_F(ControlInputTest, APressMovesTheFocusThenReachesTheControlThenItsHandler) {
  SetForegroundWindow(window);
  SetFocus(window);
  TestControl a, b;
  a.Create(window, {.left = 10, .top = 10, .width = 50, .height = 50, .tabStop = 1});
  b.Create(window, {.left = 100, .top = 10, .width = 50, .height = 50, .tabStop = 1});
  a.logMessages = b.logMessages = true;
  b.SetLeftButtonDownHandler(&LogDown);
  ASSERT_EQ(host.FocusControl(1), 1);
  EventLog().clear();
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(110, 20));
  const std::vector<std::string> expected = {
      "control 1 8 1",    // the old focus hears WM_KILLFOCUS with the press's wParam
      "control 2 7 1",    // the new one WM_SETFOCUS with 1
      "control 2 513 1",  // then the press itself
      "down 2 110,20",    // then the application's handler
  };
  EXPECT_EQ(EventLog(), expected);
  EXPECT_EQ(host.FocusedControl(), 2);
  EXPECT_EQ(RecordOf(1).visualState, VisualState::Normal);
  EXPECT_EQ(RecordOf(2).visualState, VisualState::Pressed);
  EXPECT_EQ(host.State().input.pressedOnWindow, 0);

  // A control answering 0 keeps its handler from running, and the host answers 0.
  b.refusePress = true;
  EventLog().clear();
  EXPECT_EQ(host.OnLeftButtonDown(window, WM_LBUTTONDOWN, MK_LBUTTON, At(110, 20)), 0);
  EXPECT_EQ(EventLog(), std::vector<std::string>{"control 2 513 1"});
  // A handler answering 0 makes the host answer 0.
  b.refusePress = false;
  b.SetLeftButtonDownHandler(&RefuseDown);
  EXPECT_EQ(host.OnLeftButtonDown(window, WM_LBUTTONDOWN, MK_LBUTTON, At(110, 20)), 0);
}

TEST_F(ControlInputTest, APressOnTheWindowOrOnAControlWithoutTabStop) {
  SetForegroundWindow(window);
  SetFocus(window);
  TestControl focusable, plain;
  focusable.Create(window, {.left = 10, .top = 10, .width = 50, .height = 50, .tabStop = 1});
  plain.Create(window, {.left = 100, .top = 10, .width = 50, .height = 50});
  focusable.logMessages = true;
  host.SetLeftButtonDownHandler(&LogDown);
  host.FocusControl(1);
  EventLog().clear();
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(300, 200));
  const std::string windowIndex = std::to_string(reinterpret_cast<INT_PTR>(window));
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"control 1 8 0",
                                                  "down " + windowIndex + " 300,200"}));
  EXPECT_EQ(host.FocusedControl(), 0);
  EXPECT_EQ(host.State().input.pressedOnWindow, 1);

  SendMessageA(window, WM_LBUTTONUP, 0, At(300, 200));
  plain.logMessages = true;
  EventLog().clear();
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(110, 20));
  EXPECT_EQ(host.FocusedControl(), 0);
  EXPECT_EQ(host.State().input.pressedOnWindow, 1);  // the window may be dragged by it
  EXPECT_EQ(EventLog().front(), "control 2 513 1");
}

TEST_F(ControlInputTest, AClickIsAReleaseOverThePressedFocusedControl) {
  SetForegroundWindow(window);
  SetFocus(window);
  TestControl a, b;
  a.Create(window, {.left = 10, .top = 10, .width = 50, .height = 50, .tabStop = 1});
  b.Create(window, {.left = 100, .top = 10, .width = 50, .height = 50, .tabStop = 1});
  a.SetClickHandler(&LogClick);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  EventLog().clear();
  SendMessageA(window, WM_LBUTTONUP, 0, At(20, 20));
  EXPECT_EQ(EventLog(), std::vector<std::string>{"click 1"});
  EXPECT_EQ(a.Count(ToMessage(ControlMessage::Click)), 1);
  EXPECT_EQ(host.FocusedControl(), 1);  // given back by the pending focus
  EXPECT_EQ(RecordOf(1).visualState, VisualState::Hover);  // GotFocus again after the click

  // Released over another control: no click.
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, At(110, 20));
  EventLog().clear();
  SendMessageA(window, WM_LBUTTONUP, 0, At(110, 20));
  EXPECT_TRUE(EventLog().empty());

  // With a LeftButtonUp handler the handler gets the release instead of a click.
  a.SetLeftButtonUpHandler(&LogUp);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  EventLog().clear();
  SendMessageA(window, WM_LBUTTONUP, 0, At(20, 20));
  EXPECT_EQ(EventLog(), std::vector<std::string>{"up 1"});

  // Hover and leave: one leave for the old control and one hover for the new.
  a.heard.clear();
  b.heard.clear();
  SendMessageA(window, WM_MOUSEMOVE, 0, At(20, 20));
  SendMessageA(window, WM_MOUSEMOVE, 0, At(110, 20));
  EXPECT_EQ(a.Count(WM_MOUSELEAVE), 1);
  EXPECT_EQ(b.Count(WM_MOUSEHOVER), 1);
  EXPECT_EQ(RecordOf(2).visualState, VisualState::Hover);
}

TEST_F(ControlInputTest, TabWalksTheIndexOrderSkippingWhatCannotTakeTheFocusAndWraps) {
  TestControl first, noStop, hidden, disabledParent, underDisabled, last;
  first.Create(window, {.tabStop = 1});                                 // 1
  noStop.Create(window);                                                // 2
  hidden.Create(window, {.tabStop = 1, .visible = 0});                  // 3
  disabledParent.Create(window, {.disabled = 1});                       // 4
  underDisabled.Create(window, {.parentIndex = 4, .tabStop = 1});       // 5
  last.Create(window, {.tabStop = 1});                                  // 6
  host.FocusNextControl();
  EXPECT_EQ(host.FocusedControl(), 1);
  host.FocusNextControl();
  EXPECT_EQ(host.FocusedControl(), 6);
  host.FocusNextControl();
  EXPECT_EQ(host.FocusedControl(), 1);  // wrapped
  EXPECT_EQ(host.IsFocusedControl(1), 1);

  // Focusing the focused control again sends WM_SETFOCUS and no WM_KILLFOCUS.
  first.heard.clear();
  host.FocusControl(1);
  EXPECT_EQ(first.Count(WM_SETFOCUS), 1);
  EXPECT_EQ(first.Count(WM_KILLFOCUS), 0);
  EXPECT_EQ(host.FocusControl(2), 0);  // no tab stop
  EXPECT_EQ(host.FocusControl(5), 0);  // disabled parent
  EXPECT_EQ(host.FocusControl(3), 1);  // hidden but with a tab stop
  EXPECT_EQ(ControlFocusable(window, 2, 1, 1), 1);
  EXPECT_EQ(ControlFocusable(window, 99), 0);

  // The Tab key's release moves the focus unless the focused control refuses it.
  host.FocusControl(1);
  first.refuseKeyUp = true;
  SendMessageA(window, WM_KEYDOWN, VK_TAB, 0);
  SendMessageA(window, WM_KEYUP, VK_TAB, 0);
  EXPECT_EQ(host.FocusedControl(), 1);
  first.refuseKeyUp = false;
  SendMessageA(window, WM_KEYUP, VK_TAB, 0);
  EXPECT_EQ(host.FocusedControl(), 2);

  // Hiding the focused control clears the host's focus.
  noStop.Visible(0);
  EXPECT_EQ(host.FocusedControl(), 0);
  EXPECT_EQ(noStop.HasFocus(), 0);
  // A TabKeeper keeps the Tab key.
  TestControl keeper;
  keeper.Create(window, {.tabStop = 1, .type = 29});  // 7
  host.FocusControl(7);
  host.FocusNextControl();
  EXPECT_EQ(host.FocusedControl(), 7);
}

TEST_F(ControlInputTest, ScreenUpdatesAreGuardedAndWaitForTheFirstPaint) {
  TestControl a;
  a.Create(window, {.left = 10, .top = 10, .width = 40, .height = 20});
  // The window has painted by now; take it back to before its first paint.
  RemovePropA(window, "Fc_Ckscxswc");
  host.composedFor.clear();
  a.Refresh();
  EXPECT_TRUE(host.composedFor.empty());  // before the first paint nothing is composed
  EXPECT_EQ(PropertyValue(window, "Fc_Gxzy"), 0);

  SetPropA(window, "Fc_Ckscxswc", reinterpret_cast<HANDLE>(INT_PTR{1}));
  // An update started inside another update of the same host does nothing.
  host.nestedUpdate = [&] { a.UpdateOnScreen(); };
  a.UpdateOnScreen();
  EXPECT_EQ(host.composedFor, std::vector<int>{1});
  host.nestedUpdate = nullptr;
  EXPECT_EQ(PropertyValue(window, "Fc_Gxzy"), 0);
  a.UpdateOnScreen();
  EXPECT_EQ(host.composedFor.size(), 2u);

  // A hidden control's rebuild with 9 updates the screen and keeps no buffer.
  host.composedFor.clear();
  a.Visible(0, 0);
  EXPECT_EQ(a.RebuildBuffer(9), nullptr);
  EXPECT_EQ(RecordOf(1).bufferDc, nullptr);
  EXPECT_EQ(host.composedFor.size(), 1u);
  EXPECT_EQ(a.RebuildBuffer(0), nullptr);
  EXPECT_EQ(host.composedFor.size(), 1u);
}

TEST_F(ControlInputTest, APlainHostGetsExactlyTheControlAreaExtendedByTheStateEffect) {
  const BlitArea area = ControlBlitArea({10, 10, 50, 30}, 3);
  EXPECT_EQ(area.x, 10);
  EXPECT_EQ(area.y, 10);
  EXPECT_EQ(area.width, 47);
  EXPECT_EQ(area.height, 27);
  const RECT clip = {10, 10, 56, 36};
  EXPECT_TRUE(EqualRect(&area.clip, &clip));

  // On screen: the composed colour lands inside the clip and nowhere else.
  TestControl a;
  a.Create(window, {.left = 10, .top = 10, .width = 40, .height = 20});
  RecordOf(1).stateEffect.size = 3;
  SetPropA(window, "Fc_Ckscxswc", reinterpret_cast<HANDLE>(INT_PTR{1}));
  host.imageColor = RGB(0, 0, 255);
  HDC windowDc = GetDC(window);
  RECT client = {};
  GetClientRect(window, &client);
  FillRect(windowDc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  a.UpdateOnScreen();
  GdiFlush();
  EXPECT_EQ(GetPixel(windowDc, 10, 10), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(windowDc, 55, 35), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(windowDc, 56, 20), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(windowDc, 20, 36), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(windowDc, 9, 20), RGB(255, 255, 255));
  ReleaseDC(window, windowDc);
}

}  // namespace
}  // namespace tovik::test
