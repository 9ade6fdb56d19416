#include "services/message_pump.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace tovik {
namespace {

// A quit kept for the outer loop must not count as news: a wait on the queue that follows the
// pump has to sleep instead of waking at once, again and again.
TEST(MessagePump, AKeptQuitDoesNotWakeTheNextWaitOnTheQueue) {
  PostQuitMessage(4);
  PumpPendingMessages();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT),
            static_cast<DWORD>(WAIT_TIMEOUT));
  // Still there for the loop that owns it, once.
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 4u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessagePump, APostedMessageStillWakesTheWaitAfterAKeptQuit) {
  PostQuitMessage(1);
  PumpPendingMessages();
  PostThreadMessageA(GetCurrentThreadId(), WM_APP + 3, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT),
            static_cast<DWORD>(WAIT_OBJECT_0));
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace
}  // namespace tovik
