#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

struct OtherWindowLog {
  int presses = 0;
  int sysChars = 0;
  int appMessages = 0;
  int paints = 0;
  int timerTicks = 0;
};
OtherWindowLog g_other;

LRESULT CALLBACK OtherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) ++g_other.presses;
  if (message == WM_SYSCHAR) ++g_other.sysChars;
  if (message == WM_APP) ++g_other.appMessages;
  if (message == WM_TIMER) ++g_other.timerTicks;
  if (message == WM_PAINT) {
    ++g_other.paints;
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// What the timer does while the modal loop runs.
struct ModalScript {
  HostWindow* modal = nullptr;
  HWND other = nullptr;
  int ticks = 0;
  int countWhileOpen = 0;
  BOOL otherEnabledWhileOpen = TRUE;
  bool quitInstead = false;
};
ModalScript g_script;

void CALLBACK ModalTick(HWND, UINT, UINT_PTR id, DWORD) {
  ModalScript& s = g_script;
  if (++s.ticks == 1) {
    s.countWhileOpen = s.modal->CountModalWindows();
    s.otherEnabledWhileOpen = IsWindowEnabled(s.other);
    PostMessageA(s.other, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));  // input: dropped
    PostMessageA(s.other, WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));             // dropped silently
    PostMessageA(s.other, WM_APP, 0, 0);                                   // not input: delivered
    PostMessageA(nullptr, WM_NULL, 0, 0);  // a WM_NULL for no window does not end the loop
    g_other.paints = g_other.timerTicks = 0;
    InvalidateRect(s.other, nullptr, FALSE);  // the other window still repaints
    SetTimer(s.other, 9, 10, nullptr);        // and its own timer still ticks
  } else if (s.ticks == 3) {
    KillTimer(nullptr, id);
    if (s.quitInstead) {
      PostQuitMessage(5);
    } else {
      s.modal->Close();
    }
  }
}

class ModalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
    g_other = {};
    g_script = {};
  }
  void TearDown() override { WindowRegistry::Instance().Clear(); }
};

TEST_F(ModalTest, AModalWindowHoldsTheOthersUntilClosedThenGivesThemBack) {
  test::TestWindow other(&OtherProc, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HostWindow modal;
  EXPECT_EQ(modal.CountModalWindows(), -1);
  g_script.modal = &modal;
  g_script.other = other.handle();
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, &ModalTick);
  ASSERT_NE(timer, 0u);
  const HWND window = modal.Create({.width = 200, .height = 100, .layered = 0, .modal = 1});
  // Create returned: the loop ended on the WM_NULL that Close posted.
  ASSERT_NE(window, nullptr);
  EXPECT_GE(g_script.ticks, 3);
  EXPECT_EQ(g_script.countWhileOpen, 1);
  EXPECT_FALSE(g_script.otherEnabledWhileOpen);
  EXPECT_EQ(g_other.presses, 0);
  EXPECT_EQ(g_other.sysChars, 1);  // the click was answered with WM_SYSCHAR
  EXPECT_EQ(g_other.appMessages, 1);
  EXPECT_GE(g_other.paints, 1);
  EXPECT_GE(g_other.timerTicks, 1);
  KillTimer(other.handle(), 9);
  // The SC_CLOSE the loop posted closes the window through the ordinary loop.
  EXPECT_TRUE(test::PumpUntil([&] { return !IsWindow(window); }));
  EXPECT_TRUE(IsWindowEnabled(other.handle()));
  EXPECT_EQ(modal.CountModalWindows(), -1);
}

TEST_F(ModalTest, AQuitDuringTheModalLoopReachesTheOuterLoop) {
  test::TestWindow other(&OtherProc, WS_OVERLAPPEDWINDOW);
  HostWindow modal;
  g_script.modal = &modal;
  g_script.other = other.handle();
  g_script.quitInstead = true;
  SetTimer(nullptr, 0, 30, &ModalTick);
  const HWND window = modal.Create({.width = 200, .height = 100, .layered = 0, .modal = 1});
  ASSERT_NE(window, nullptr);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  DestroyWindow(window);
}

TEST_F(ModalTest, CloseAsksAPlainWindowWithSysCommandAndOwnLoopEndsWithTheWindow) {
  HostWindow window;
  const HWND hwnd = window.Create({.width = 200, .height = 100, .layered = 0});
  ASSERT_NE(hwnd, nullptr);
  EXPECT_NE(window.Close(), 0);
  EXPECT_EQ(window.State().binding.closing, 1);
  window.RunMessageLoop();  // returns once the window is torn down, without a WM_QUIT
  EXPECT_FALSE(IsWindow(hwnd));

  HostWindow empty;
  empty.Shutdown();  // nothing to close: nothing happens
  EXPECT_EQ(empty.State().binding.closing, 0);
}

struct OwnLoopScript {
  HWND host = nullptr;
  int ticks = 0;
  bool endedByWatchdog = false;
};
OwnLoopScript g_ownLoop;

// A thread timer: its message carries no window.
void CALLBACK OwnLoopTick(HWND, UINT, UINT_PTR id, DWORD) {
  if (++g_ownLoop.ticks < 3 || g_other.paints == 0) return;
  KillTimer(nullptr, id);
  DestroyWindow(g_ownLoop.host);
}

// Ends a loop that never lets the thread timer run, so the test fails instead of hanging.
void CALLBACK OwnLoopWatchdog(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  g_ownLoop.endedByWatchdog = true;
  DestroyWindow(window);
}

TEST_F(ModalTest, TheOwnLoopRunsThreadTimersAndOtherPaintsButDropsOtherInput) {
  test::TestWindow other(&OtherProc, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HostWindow window;
  const HWND hwnd = window.Create({.width = 200, .height = 100, .layered = 0});
  ASSERT_NE(hwnd, nullptr);
  test::PumpFor(20);
  g_other = {};
  g_ownLoop = {.host = hwnd};
  InvalidateRect(other.handle(), nullptr, TRUE);
  PostMessageA(other.handle(), WM_LBUTTONDOWN, 0, 0);  // input for another window: dropped
  PostMessageA(other.handle(), WM_APP, 0, 0);          // anything else goes through
  const UINT_PTR tick = SetTimer(nullptr, 0, 10, &OwnLoopTick);
  ASSERT_NE(tick, 0u);
  SetTimer(hwnd, 77, 4000, &OwnLoopWatchdog);
  window.RunMessageLoop();
  KillTimer(nullptr, tick);
  EXPECT_FALSE(g_ownLoop.endedByWatchdog);
  EXPECT_GE(g_ownLoop.ticks, 3);
  EXPECT_GE(g_other.paints, 1);
  EXPECT_EQ(g_other.appMessages, 1);
  EXPECT_EQ(g_other.presses, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace tovik
