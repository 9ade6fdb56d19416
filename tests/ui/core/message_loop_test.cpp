#include "ui/core/message_loop.h"

#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

// A window whose teardown releases its registry record, as a host window's does.
LRESULT CALLBACK ReleasingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) WindowRegistry::Instance().Release(RegistryIndexOf(window));
  return DefWindowProcA(window, message, wParam, lParam);
}

class MessageLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { WindowRegistry::Instance().Clear(); }
  void TearDown() override { WindowRegistry::Instance().Clear(); }
  static int Register(HWND window) {
    const int index = WindowRegistry::Instance().Take(nullptr);
    WindowRegistry::Instance()[index].hwnd = window;
    SetRegistryIndex(window, index);
    return index;
  }
  static bool QuitQueued() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
  }
};

TEST_F(MessageLoopTest, PlainModeReturnsTheExitCode) {
  PostQuitMessage(7);
  EXPECT_EQ(RunMessageLoop(), 7u);
}

TEST_F(MessageLoopTest, WindowModeEndsSilentlyWhenItsWindowIsDestroyed) {
  auto window = std::make_unique<test::TestWindow>(DefWindowProcA);
  test::TestWindow other(DefWindowProcA);
  Register(window->handle());
  Register(other.handle());
  const HWND handle = window->handle();
  SetTimer(nullptr, 0, 10, nullptr);  // something to wake the loop after the destruction
  PostMessageA(other.handle(), WM_NULL, 0, 0);
  window.reset();
  EXPECT_FALSE(IsWindowAlive(handle));
  RunMessageLoop({.window = handle});
  EXPECT_FALSE(QuitQueued());
}

TEST_F(MessageLoopTest, WindowModeLeavesTheQuitForTheOuterLoop) {
  test::TestWindow window(DefWindowProcA), other(DefWindowProcA);
  Register(window.handle());
  Register(other.handle());
  PostQuitMessage(3);
  EXPECT_EQ(RunMessageLoop({.window = window.handle()}), 3u);
  EXPECT_TRUE(QuitQueued());
}

TEST_F(MessageLoopTest, WindowModeTrimsReleasedRecordsFromTheEndOnly) {
  test::TestWindow keep(DefWindowProcA), a(DefWindowProcA), b(DefWindowProcA);
  WindowRegistry& registry = WindowRegistry::Instance();
  Register(a.handle());     // 1 released, in the middle
  Register(keep.handle());  // 2 live
  Register(b.handle());     // 3 released, at the end
  registry.Release(1);
  registry.Release(3);
  PostMessageA(keep.handle(), WM_NULL, 0, 0);
  PostMessageA(keep.handle(), WM_NULL, 0, 0);
  PostQuitMessage(0);
  RunMessageLoop({.window = keep.handle()});
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(registry[1].released, 1);
  QuitQueued();
}

TEST_F(MessageLoopTest, UntilLastWindowClosesWaitsForTheTrimmedRegistry) {
  auto first = std::make_unique<test::TestWindow>(ReleasingProc);
  auto second = std::make_unique<test::TestWindow>(ReleasingProc);
  WindowRegistry& registry = WindowRegistry::Instance();
  Register(first->handle());
  Register(second->handle());
  // The first window closes while the second lives: the loop goes on.
  first.reset();
  EXPECT_EQ(registry[1].released, 1);
  PostMessageA(second->handle(), WM_NULL, 0, 0);
  PostMessageA(second->handle(), WM_NULL, 0, 0);
  // Then the second: its record is trimmed, leaving the released first as the only record.
  const HWND secondHandle = second->handle();
  PostMessageA(secondHandle, WM_CLOSE, 0, 0);  // DefWindowProc destroys it
  // The quit comes with the first message after the registry was trimmed to one record.
  PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
  RunMessageLoop({.untilLastWindowCloses = true});
  EXPECT_FALSE(IsWindowAlive(secondHandle));
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_TRUE(QuitQueued());
  second.reset();
}

TEST_F(MessageLoopTest, QuitFlagEndsTheUntilLastWindowLoop) {
  test::TestWindow a(DefWindowProcA), b(DefWindowProcA);
  Register(a.handle());
  Register(b.handle());
  registryQuitFlag = 1;
  PostMessageA(a.handle(), WM_NULL, 0, 0);
  RunMessageLoop({.untilLastWindowCloses = true});
  registryQuitFlag = 0;
  EXPECT_TRUE(QuitQueued());
  EXPECT_EQ(WindowRegistry::Instance().Count(), 2);
}

}  // namespace
}  // namespace tovik
