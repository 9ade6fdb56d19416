// What a host tells when its size or position changes, and the close query.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/controls/test_control.h"

namespace tovik::test {
namespace {

using SizeNotifyTest = ControlTest;

// Each entry is the name followed by the two numbers, as in "resized 320,240", so tests can look
// it up as one string.
void Log(const char* what, int a, int b) {
  EventLog().push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b));
}
// The comma operator logs the call and then returns 0.
LRESULT CALLBACK Resized(HWND, int w, int h) { return Log("resized", w, h), 0; }
LRESULT CALLBACK Moved(HWND, int x, int y) { return Log("moved", x, y), 0; }
LRESULT CALLBACK Resizing(HWND, int w, int h) { return Log("resizing", w, h), 0; }
LRESULT CALLBACK Repositioning(HWND, int x, int y) { return Log("repositioning", x, y), 0; }
// CloseQuery returns this value, so a test sets the answer before sending WM_CLOSE.
LRESULT g_closeAnswer = 0;
LRESULT CALLBACK CloseQuery(HWND) { return g_closeAnswer; }

bool Logged(const std::string& entry) {
  for (const std::string& e : EventLog()) {
    if (e == entry) return true;
  }
  return false;
}

TEST_F(SizeNotifyTest, ResizedAndMovedCarryTheClientSizeAndSignedPosition) {
  host.SetResizedEventHandler(&Resized);
  host.SetMovedEventHandler(&Moved);
  MoveWindow(window, 60, 70, 320, 240, TRUE);
  EXPECT_TRUE(Logged("resized 320,240"));
  EXPECT_TRUE(Logged("moved 60,70"));
  // The position is sent as LPARAM words, and the handler still gets -20, so x and y are read as
  // signed values.
  SendMessageA(window, WM_MOVE, 0, MAKELPARAM(-20, 30));
  EXPECT_TRUE(Logged("moved -20,30"));
}

TEST_F(SizeNotifyTest, ControlsHearSizeAndMoveOnlyWhenTheWindowAsksForIt) {
  TestControl first, second;
  first.Create(window, {.left = 10, .top = 10, .width = 40, .height = 20});
  second.Create(window, {.left = 60, .top = 10, .width = 40, .height = 20});
  first.logMessages = second.logMessages = true;
  MoveWindow(window, 60, 70, 320, 240, TRUE);
  // Without the window property set below, a size or a move is not passed on to the controls.
  EXPECT_EQ(first.Count(ToMessage(ControlMessage::HostResized)), 0);
  EXPECT_EQ(first.Count(ToMessage(ControlMessage::HostMoved)), 0);

  SetPropA(window, "Hw_FuID", reinterpret_cast<HANDLE>(1));
  SendMessageA(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(500, 400));
  SendMessageA(window, WM_MOVE, 7, MAKELPARAM(5, 6));
  // Each control hears both messages, and the last number in each entry is the wParam that was
  // sent: 2 for SIZE_MAXIMIZED and 7 for the move.
  for (const char* entry : {"control 1 1159 2", "control 2 1159 2", "control 1 1161 7",
                            "control 2 1161 7"}) {
    EXPECT_TRUE(Logged(entry)) << entry;
  }
  RemovePropA(window, "Hw_FuID");
}

TEST_F(SizeNotifyTest, ATrackedControlListTakesOverFromTheBroadcast) {
  TestControl tracked, other;
  tracked.Create(window, {.left = 10, .top = 10, .width = 40, .height = 20});
  other.Create(window, {.left = 60, .top = 10, .width = 40, .height = 20});
  RecordOf(1).trackedLayout.flags = {1, 1, 1, 1};
  host.State().input.trackedControls.Append(1);
  host.SetResizedEventHandler(&Resized);
  SetPropA(window, "Hw_FuID", reinterpret_cast<HANDLE>(1));
  // Because the tracked list is not empty, its control is placed through deferred calls and no
  // control hears the resize broadcast, while the Resized event is still raised.
  SendMessageA(window, WM_SIZE, 0, MAKELPARAM(500, 400));
  EXPECT_GE(tracked.Count(ToMessage(ControlMessage::DeferredSetLeft)), 1);
  EXPECT_EQ(tracked.Count(ToMessage(ControlMessage::HostResized)), 0);
  EXPECT_EQ(other.Count(ToMessage(ControlMessage::HostResized)), 0);
  EXPECT_TRUE(Logged("resized 500,400"));  // raised in both cases
  RemovePropA(window, "Hw_FuID");
}

TEST_F(SizeNotifyTest, ResizeHandlerForVisibleSizeChangesRepositionHandlerOtherwise) {
  host.SetResizeHandler(&Resizing);
  host.SetRepositionHandler(&Repositioning);
  // On a visible window, a change of size calls only the resize handler.
  SetWindowPos(window, nullptr, 80, 90, 350, 250, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"resizing 350,250"}));
  EventLog().clear();
  // The same size at a new place calls only the reposition handler.
  SetWindowPos(window, nullptr, 100, 110, 350, 250, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"repositioning 100,110"}));
  EventLog().clear();
  ShowWindow(window, SW_HIDE);
  EventLog().clear();
  // While the window is hidden, a change of size and place calls only the reposition handler.
  SetWindowPos(window, nullptr, 120, 130, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(EventLog(), (std::vector<std::string>{"repositioning 120,130"}));
  EventLog().clear();
  // With SWP_NOMOVE set, the width 0 request calls neither handler.
  SetWindowPos(window, nullptr, 0, 0, 0, 200, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  EXPECT_TRUE(EventLog().empty());
}

TEST_F(SizeNotifyTest, OnlyACloseQueryAnsweringOneLetsTheWindowClose) {
  host.SetCloseQueryHandler(&CloseQuery);
  // An answer of 0 or 2 keeps the window; only 1 lets WM_CLOSE destroy it.
  for (LRESULT answer : {0, 2}) {
    g_closeAnswer = answer;
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window)) << answer;
  }
  g_closeAnswer = 1;
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace tovik::test
