// A pending quit must not turn a pumping wait into a busy loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "app/pumping_waits.h"
#include "tests/support/import_hook.h"

namespace tovik::test {
namespace {

int g_waits = 0;
ImportHook* g_hook = nullptr;
DWORD WINAPI CountingWait(DWORD count, const HANDLE* handles, BOOL all, DWORD ms, DWORD mask) {
  ++g_waits;
  return g_hook->Original<decltype(&MsgWaitForMultipleObjects)>()(count, handles, all, ms, mask);
}

ULONGLONG ThreadCpu100ns() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  auto ticks = [](const FILETIME& t) {
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return ticks(kernel) + ticks(user);
}

TEST(PumpingWaitQuit, AWaitWithAPendingQuitSleepsAndKeepsTheQuit) {
  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(never, nullptr);
  // How often the wait wakes says it plainly, however busy the machine is.
  ImportHook hook("user32.dll", "MsgWaitForMultipleObjects",
                  reinterpret_cast<void*>(&CountingWait));
  ASSERT_TRUE(hook.Installed());
  g_hook = &hook;
  g_waits = 0;
  PostQuitMessage(9);
  const ULONGLONG cpuBefore = ThreadCpu100ns();
  const ULONGLONG wallBefore = GetTickCount64();
  EXPECT_EQ(WaitPumpingMessages(never, 600), 0);
  const ULONGLONG wallMs = GetTickCount64() - wallBefore;
  const ULONGLONG cpuMs = (ThreadCpu100ns() - cpuBefore) / 10000;
  CloseHandle(never);
  std::printf("wait: %llu ms wall, %llu ms cpu, %d wakes\n", wallMs, cpuMs, g_waits);
  EXPECT_LE(g_waits, 5);
  EXPECT_GE(wallMs, 590u);
  EXPECT_LT(cpuMs * 5, wallMs);  // a spinning wait burns about half of it or more
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 9u);
}

}  // namespace
}  // namespace tovik::test
