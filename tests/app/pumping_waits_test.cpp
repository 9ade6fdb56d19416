#include "app/pumping_waits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "services/message_pump.h"
#include "tests/support/gui.h"
#include "ui/core/message_wait.h"

namespace tovik::test {
namespace {

constexpr UINT kPing = WM_APP + 7;
int g_pings = 0;
std::atomic<bool> g_pinged{false};  // for other threads

LRESULT CALLBACK CountPings(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPing) {
    ++g_pings;
    g_pinged = true;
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
  void SetUp() override {
    g_pings = 0;
    g_pinged = false;
  }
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

std::atomic<bool> g_pingedBeforeTheEnd{false};

// Ends once the ping was handled (or after some seconds of waiting for it), saying which.
DWORD WINAPI EndOncePinged(void*) {
  for (int i = 0; i < 500 && !g_pinged; ++i) Sleep(10);
  g_pingedBeforeTheEnd = g_pinged.load();
  return 0;
}

// A message already queued, and seen, when a wait begins (a close posted while a click's
// handler ran, say): the system wakes a wait only for what comes after, so a wait that does not
// look at the queue first leaves it there for as long as it waits.
TEST_F(PumpingWaitsTest, EveryWaitHandlesWhatWasQueuedBeforeItBegan) {
  struct Case {
    const char* name;
    std::function<void(HANDLE)> wait;
    bool closes = false;
  } cases[] = {
      {"WaitPumpingMessages", [](HANDLE h) { WaitPumpingMessages(h); }},
      {"WaitPumpingMessages with a time-out", [](HANDLE h) { WaitPumpingMessages(h, 60000); }},
      {"WaitPumpingMessagesUnlessQuitting", [](HANDLE h) { WaitPumpingMessagesUnlessQuitting(h); }},
      {"WaitForHandlePumping", [](HANDLE h) { WaitForHandlePumping(h); }},
      {"KillThread", [](HANDLE h) { KillThread(h); }, true},
  };
  MSG msg;
  for (const Case& c : cases) {
    PumpPendingMessages();  // what an earlier case left
    g_pings = 0;
    g_pinged = g_pingedBeforeTheEnd = false;
    PostMessageA(window.handle(), kPing, 0, 0);
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    HANDLE thread = CreateThreadPlain(&EndOncePinged, nullptr, nullptr);
    ASSERT_NE(thread, nullptr);
    c.wait(thread);
    EXPECT_TRUE(g_pingedBeforeTheEnd) << c.name << ": the ping waited for the wait's end";
    EXPECT_EQ(g_pings, 1) << c.name;
    if (!c.closes) {
      WaitForSingleObject(thread, INFINITE);
      CloseHandle(thread);
    }
  }
  // A plain delay ends on its own timer, which must not make it skip the queue either.
  g_pings = 0;
  PostMessageA(window.handle(), kPing, 0, 0);
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  DelayPumpingMessages(50);
  EXPECT_EQ(g_pings, 1) << "DelayPumpingMessages";
}

}  // namespace
}  // namespace tovik::test
