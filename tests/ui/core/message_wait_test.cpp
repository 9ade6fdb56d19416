/*
 * Tests the waiting helpers. WaitDueTime turns an amount and unit into a due time, and
 * SleepPumpingMessages and WaitMilliseconds wait while optionally dispatching the thread's
 * messages. WaitForHandle and WaitForHandlePumping wait on kernel handles. Timing checks allow 16
 * ms of tick granularity below and kEndsWithinMs above. The shared counters g_ticks and g_paints
 * are reset by each test that reads them.
 */
#include "ui/core/message_wait.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/gui.h"

namespace tovik {
namespace {

// GetTickCount64 does not wrap, so a plain subtraction gives elapsed milliseconds.
ULONGLONG Elapsed(ULONGLONG since) { return GetTickCount64() - since; }

// The upper bound on a wait that must end. Generous: a busy machine may run a wait late, and
// what it catches is a wait that goes on and on, not one a little slow.
constexpr ULONGLONG kEndsWithinMs = 15000;

TEST(MessageWait, DueTimesByUnit) {
  struct {
    std::int64_t amount;
    int unit;
    std::int64_t due;
  } cases[] = {
      {100, 0, -1000000},      {2, 1, -20000000},    {3, 2, -1800000000},
      {1, 3, -36000000000},    {250, 4, -2500000},   {0, 0, 0},
      {40, 9, -400000},  // unknown units count as milliseconds
  };
  // Due times are negative counts of 100 ns: 100 ms gives -1,000,000. Unit 1 counts seconds, 2
  // minutes (3 gives -1,800,000,000) and 3 hours, and unit 4, like unknown units, counts
  // milliseconds.
  for (const auto& c : cases) EXPECT_EQ(WaitDueTime(c.amount, c.unit), c.due) << c.unit;
}

TEST(MessageWait, WaitsTheAmount) {
  for (auto [amount, unit] : {std::pair{150, 0}, std::pair{250, 4}}) {
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(SleepPumpingMessages(amount, unit), 1);
    EXPECT_GE(Elapsed(start) + 16, static_cast<ULONGLONG>(amount));  // tick granularity
    EXPECT_LT(Elapsed(start), kEndsWithinMs);
  }
  const ULONGLONG start = GetTickCount64();
  // A zero amount must return promptly.
  SleepPumpingMessages(0, 0);
  EXPECT_LT(Elapsed(start), kEndsWithinMs);
}

int g_ticks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++g_ticks; }

TEST(MessageWait, TheThreadKeepsRunningItsTimersAndWindows) {
  g_ticks = 0;
  // A thread timer callback runs only when messages are dispatched, so at least 5 ticks of 20 ms
  // within 400 ms show the wait pumps.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &CountTick);
  SleepPumpingMessages(400, 0);
  KillTimer(nullptr, timer);
  EXPECT_GE(g_ticks, 5);
}

LRESULT CALLBACK CountApp(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) ++g_ticks;
  return DefWindowProcA(hwnd, msg, wp, lp);
}

int g_paints = 0;
bool g_invalidateWhilePainting = false;
LRESULT CALLBACK CountPaints(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) {
    ++g_ticks;
    InvalidateRect(hwnd, nullptr, FALSE);  // an animation: every tick asks for a paint
    return 0;
  }
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wp, lp);
  ++g_paints;
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  // Invalidating again during WM_PAINT keeps the window dirty, so another paint is always pending.
  if (g_invalidateWhilePainting) InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

TEST(MessageWait, ASecondIsKeptWhileAWindowRepaintsOnItsTimer) {
  g_ticks = g_paints = 0;
  g_invalidateWhilePainting = false;
  test::TestWindow window(&CountPaints, WS_POPUP | WS_VISIBLE, 60, 40);
  SetTimer(window.handle(), 1, 20, nullptr);
  const ULONGLONG start = GetTickCount64();
  // A full second must pass even though the 20 ms timer keeps asking for paints, and ten or more
  // ticks and paints show both were served.
  EXPECT_EQ(SleepPumpingMessages(1, 1), 1);
  const ULONGLONG elapsed = Elapsed(start);
  KillTimer(window.handle(), 1);
  EXPECT_GE(elapsed + 16, 1000u);
  EXPECT_LT(elapsed, kEndsWithinMs);
  EXPECT_GE(g_ticks, 10);
  EXPECT_GE(g_paints, 10);
}

TEST(MessageWait, AWindowThatNeverStopsPaintingDoesNotHoldTheWaitForever) {
  g_ticks = g_paints = 0;
  g_invalidateWhilePainting = true;
  test::TestWindow window(&CountPaints, WS_POPUP | WS_VISIBLE, 60, 40);
  const ULONGLONG start = GetTickCount64();
  // The window never stops asking for paints, yet the wait must still end, and it must have served
  // at least two.
  EXPECT_EQ(SleepPumpingMessages(200, 0), 1);
  EXPECT_LT(Elapsed(start), kEndsWithinMs);
  EXPECT_GE(g_paints, 2);
  g_invalidateWhilePainting = false;
  // Validating clears the paint left pending by the last InvalidateRect before the window is
  // destroyed.
  ValidateRect(window.handle(), nullptr);
}

TEST(MessageWait, SleepModeHandlesNoMessages) {
  g_ticks = 0;
  test::TestWindow window(&CountApp);
  PostMessageA(window.handle(), WM_APP, 0, 0);
  // Mode 1 waits without dispatching, so the posted WM_APP stays queued until the default mode
  // dispatches it.
  WaitMilliseconds(50, 1);
  EXPECT_EQ(g_ticks, 0);
  WaitMilliseconds(50);
  EXPECT_EQ(g_ticks, 1);
}

TEST(MessageWait, QuitIsKeptForTheOuterLoop) {
  PostQuitMessage(7);
  // The wait must not consume WM_QUIT, so the outer loop still finds it with its exit code.
  SleepPumpingMessages(30, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(MessageWait, WaitForHandle) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // An unsignalled event times out after 50 ms with 0.
  EXPECT_EQ(WaitForHandle(event, 50), 0);
  std::thread signaller([event] {
    Sleep(100);
    SetEvent(event);
  });
  EXPECT_EQ(WaitForHandle(event, 0), 1);  // 0: no limit
  signaller.join();
  CloseHandle(event);
  // A null handle gives 0.
  EXPECT_EQ(WaitForHandle(nullptr, 10), 0);
}

DWORD WINAPI SendApp(void* window) {
  SendMessageA(static_cast<HWND>(window), WM_APP, 0, 0);
  return 0;
}

TEST(MessageWait, WaitForHandlePumpingServesTheThreadItWaitsFor) {
  g_ticks = 0;
  test::TestWindow window(&CountApp, WS_POPUP, 20, 20);
  const HWND target = window.handle();
  // The quit is posted first to check that the pumping wait leaves it queued for the outer loop.
  PostQuitMessage(9);
  // The thread ends only once this one has answered its message: a plain wait would hang.
  HANDLE sender = CreateThreadPlain(&SendApp, target, nullptr);
  ASSERT_NE(sender, nullptr);
  // The sent WM_APP is delivered only while this thread pumps, and the tick count then shows it
  // was handled exactly once.
  WaitForHandlePumping(sender);
  CloseHandle(sender);
  EXPECT_EQ(g_ticks, 1);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 9u);
}

}  // namespace
}  // namespace tovik
