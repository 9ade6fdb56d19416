// The test machine itself: display, loopback server and locale the other tests rely on.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/support/gui.h"
#include "tests/support/http_test_server.h"

namespace tovik::test {
namespace {

// Nothing wakes the wait when another thread makes the condition true: PumpUntil must look again
// on its own. The limit is beyond the test's own time-out, so waiting it out fails the test.
TEST(Harness, PumpUntilSeesAConditionAnotherThreadSets) {
  std::atomic<bool> done{false};
  std::thread setter([&] {
    Sleep(50);
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 120000));
  setter.join();
}

TEST(Harness, LoopbackServerAnswersAndEchoesTheRawRequest) {
  ASSERT_GT(HttpTestServerPort(), 0) << "TOVIK_TEST_HTTP_PORT_FILE is not set or unreadable";
  const std::string hello = RawHttpExchange("GET /hello HTTP/1.0\r\nHost: x\r\n\r\n");
  EXPECT_EQ(hello.rfind("HTTP/1.1 200", 0), 0u) << hello;
  EXPECT_EQ(hello.substr(hello.size() - 5), "hello");

  const std::string echo =
      RawHttpExchange("GET /echo HTTP/1.0\r\nHost: x\r\nX-Odd:   spaced\r\n\r\n");
  EXPECT_NE(echo.find("\r\n\r\nGET /echo HTTP/1.0\r\nHost: x\r\nX-Odd:   spaced\r\n"),
            std::string::npos)
      << echo;
}

int g_painted = 0;
LRESULT CALLBACK CountPaints(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    ++g_painted;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST(Harness, GuiWindowsReceiveMessagesOnTheVirtualDisplay) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  g_painted = 0;
  TestWindow window(&CountPaints);
  ASSERT_NE(window.handle(), nullptr);
  ShowWindow(window.handle(), SW_SHOWNORMAL);
  EXPECT_TRUE(PumpUntil([] { return g_painted > 0; }));
}

}  // namespace
}  // namespace tovik::test
