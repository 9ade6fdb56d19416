/*
 * Checks that each window timer calls only its own procedure until killed, and that nothing can be
 * set on a destroyed window or a null handle. The callbacks count ticks in globals that each test
 * must reset before use.
 */
#include "app/window_timers.h"

#include <gtest/gtest.h>

#include "tests/support/gui.h"

namespace tovik::test {
namespace {

int g_countdownTicks = 0;
int g_countUpTicks = 0;

void CALLBACK CountdownProc(HWND, UINT, UINT_PTR, DWORD) { ++g_countdownTicks; }
void CALLBACK CountUpProc(HWND, UINT, UINT_PTR, DWORD) { ++g_countUpTicks; }

TEST(WindowTimers, EachTimerRunsItsOwnProcedureUntilKilled) {
  // The counters persist between tests, so earlier ticks must be cleared.
  g_countdownTicks = g_countUpTicks = 0;
  TestWindow window(DefWindowProcA);
  WindowCountdownTimers timers(window.handle(), {CountdownProc, CountUpProc, nullptr});
  ASSERT_TRUE(timers.SetWindowTimer(MainWindowTimer::Countdown, 10));
  EXPECT_TRUE(PumpUntil([] { return g_countdownTicks >= 2; }));
  EXPECT_EQ(g_countUpTicks, 0);
  EXPECT_TRUE(timers.KillWindowTimer(MainWindowTimer::Countdown));
  EXPECT_FALSE(timers.KillWindowTimer(MainWindowTimer::Countdown)) << "not running any more";
  const int ticks = g_countdownTicks;
  ASSERT_TRUE(timers.SetWindowTimer(MainWindowTimer::CountUp, 10));
  EXPECT_TRUE(PumpUntil([] { return g_countUpTicks >= 1; }));
  // An unchanged count shows the killed countdown timer fired no more.
  EXPECT_EQ(g_countdownTicks, ticks);
  timers.KillWindowTimer(MainWindowTimer::CountUp);
}

TEST(WindowTimers, NothingIsSetOnAWindowThatIsGone) {
  HWND gone = nullptr;
  {
    TestWindow window(DefWindowProcA);
    gone = window.handle();
  }
  // The window was destroyed when its scope closed, so this handle is stale.
  WindowCountdownTimers timers(gone, {CountdownProc, CountUpProc, nullptr});
  EXPECT_FALSE(timers.SetWindowTimer(MainWindowTimer::Countdown, 10));
  EXPECT_FALSE(timers.KillWindowTimer(MainWindowTimer::Countdown));
  EXPECT_EQ(SetWindowTimer(nullptr, 1, 10, CountdownProc), 0);
}

}  // namespace
}  // namespace tovik::test
