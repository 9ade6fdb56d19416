#include "app/pumping_waits.h"

#include <gtest/gtest.h>

#include <atomic>

#include "services/message_pump.h"
#include "tests/support/gui.h"
#include "ui/core/message_wait.h"

namespace tovik::test {
namespace {

constexpr UINT kPing = WM_APP + 7;
int g_pings = 0;

LRESULT CALLBACK CountPings(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPing) {
    ++g_pings;
    return 42;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

struct SlowWork {
  HWND window = nullptr;
  std::atomic<bool> finished{false};
};

// Asks the UI thread something (which only a pumping wait can answer), then works on a while.
DWORD WINAPI AskThenFinish(void* parameter) {
  auto* work = static_cast<SlowWork*>(parameter);
  if (SendMessageA(work->window, kPing, 0, 0) != 42) return 1;
  Sleep(150);
  work->finished = true;
  return 0;
}

class PumpingWaitsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_pings = 0; }
  TestWindow window{&CountPings};
};

TEST_F(PumpingWaitsTest, KillThreadLetsTheThreadFinishWhileTheWindowsKeepWorking) {
  SlowWork work;
  work.window = window.handle();
  DWORD id = 0;
  HANDLE thread = CreateThreadPlain(&AskThenFinish, &work, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  KillThread(thread);
  EXPECT_TRUE(work.finished);  // ran to its end: never terminated
  EXPECT_EQ(g_pings, 1);
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(thread, &flags));  // the handle was closed
}

TEST_F(PumpingWaitsTest, WaitPumpingMessagesReportsSignalTimeOutAndABadHandle) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  PostMessageA(window.handle(), kPing, 0, 0);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(WaitPumpingMessages(event, 150), 0);
  EXPECT_GE(GetTickCount64() - start, 140u);
  EXPECT_EQ(g_pings, 1);  // handled during the wait
  SetEvent(event);
  EXPECT_EQ(WaitPumpingMessages(event, 0), 1);
  CloseHandle(event);
  EXPECT_EQ(WaitPumpingMessages(nullptr, 0), 0);  // returns instead of spinning forever
}

TEST_F(PumpingWaitsTest, SleepPumpingMessagesHandlesMessagesAndKeepsAQuitForTheLoop) {
  PostMessageA(window.handle(), kPing, 0, 0);
  PostQuitMessage(5);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(SleepPumpingMessages(200), 1);
  EXPECT_GE(GetTickCount64() - start, 190u);
  EXPECT_EQ(g_pings, 1);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(PumpingWaitsTest, PumpPendingMessagesStopsBeforeAQuit) {
  PostMessageA(window.handle(), kPing, 0, 0);
  PostQuitMessage(3);
  PumpPendingMessages();
  EXPECT_EQ(g_pings, 1);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

}  // namespace
}  // namespace tovik::test
