/*
 * Tests the guard that keeps one copy of the program running. The first EnsureSingleInstance call
 * creates a named event and holds it. A later call that finds the name taken ends its process with
 * exit code zero. DecideFromEventCreation turns a creation result and error into a decision. Later
 * copies run inside death tests, so the exit happens in a child process and not in the test
 * runner. The same file covers the helpers that find a process by image name, wait with a time-out
 * for one of its visible windows, and raise that window.
 */
#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/denied_event.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// Passes every message to default handling, so the probe window below acts like any plain
// top-level window.
LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Joins the process id and the tick count, so tests in one run, and runs side by side, never share
// an event; process 1234 at tick 5000 gives "tovik-test-1234-5000".
Text UniqueEventName() {
  return "tovik-test-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(GetTickCount64());
}

TEST(SingleInstanceTest, TheFirstCopyCreatesTheEventAndKeepsIt) {
  Text name = UniqueEventName();
  EnsureSingleInstance(name);
  // Opening by name works only while some handle is still open, so success here shows the guard
  // kept its handle after returning.
  HANDLE event = OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // never signalled
  CloseHandle(event);
}

TEST(SingleInstanceTest, ALaterCopyEndsWithExitCodeZero) {
  const Text name = UniqueEventName();
  // The test keeps this handle open through the death test, so the name is already taken when the
  // child process runs the guard.
  HANDLE held = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
  ASSERT_NE(held, nullptr);
  // EnsureSingleInstance takes a writable Text because it may rewrite the name, as the empty-name
  // case shows; hence the copy of the const name.
  Text copy = name;
  EXPECT_EXIT(EnsureSingleInstance(copy), ::testing::ExitedWithCode(0), "");
}

TEST(SingleInstanceTest, AnEmptyNameBecomesTheDefaultName) {
  // If another process held the default event, the guard below would find the name taken and end
  // this test process.
  ASSERT_EQ(OpenEventA(SYNCHRONIZE, FALSE, "917b41c1b5ace220c8b4dcacd5857727"), nullptr)
      << "the default event is already there";
  Text name;
  EnsureSingleInstance(name);
  EXPECT_EQ(name, "917b41c1b5ace220c8b4dcacd5857727");
  EXPECT_EQ(name, DefaultSingleInstanceEventName());
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name.c_str());
  EXPECT_NE(event, nullptr);
  if (event) CloseHandle(event);
  EXPECT_EQ(Text(kSingleInstanceEventName).size(), 32u);
}

// A name that already exists counts as another copy, and so does a create refused with access
// denied; any other failure leaves the program unguarded instead of exiting.
TEST(SingleInstanceTest, AnEventThatIsThereButCannotBeOpenedMeansAnotherCopy) {
  const struct {
    bool created;
    DWORD error;
    GuardDecision expected;
  } cases[] = {
      {true, 0, GuardDecision::FirstCopy},
      {true, ERROR_ALREADY_EXISTS, GuardDecision::AnotherCopy},
      {false, ERROR_ACCESS_DENIED, GuardDecision::AnotherCopy},
      {false, ERROR_INVALID_HANDLE, GuardDecision::Unguarded},  // a mutex holds the name
      {false, ERROR_NOT_ENOUGH_MEMORY, GuardDecision::Unguarded},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecideFromEventCreation(c.created, c.error), c.expected)
        << c.created << " " << c.error;
  }
}

TEST(SingleInstanceTest, ALaterCopyEndsWhenTheEventDeniesItEveryAccess) {
  const Text name = UniqueEventName();
  const DeniedEvent held(name);
  ASSERT_NE(held.handle(), nullptr);
  const DWORD error = held.CreationError();
  // CreationError reports what a fresh create of this name gets; zero means the create went
  // through despite the access list, so the refusal path cannot be reached on this system.
  if (error == 0) {
    GTEST_SKIP() << "this system hands out an event whose access list denies everyone: the "
                    "guard would take the name-exists path, not the refusal";
  }
  ASSERT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The guard runs in a process of its own, as a second start would; exit code 3 says the
  // refusal did not reach it there.
  Text copy = name;
  EXPECT_EXIT(
      {
        if (held.CreationError() != ERROR_ACCESS_DENIED) std::_Exit(3);
        EnsureSingleInstance(copy);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SingleInstanceTest, ProcessNamesCompareWithoutCaseUnlessExact) {
  // Wine's desktop runs as explorer.exe in every test session.
  EXPECT_NE(FindProcessIdByName("EXPLORER.EXE"), 0u);
  // A true second argument asks for an exact comparison, so the upper-case spelling finds nothing
  // and the lower-case one does.
  EXPECT_EQ(FindProcessIdByName("EXPLORER.EXE", true), 0u);
  EXPECT_NE(FindProcessIdByName("explorer.exe", true), 0u);
  EXPECT_EQ(FindProcessIdByName("no-such-program.exe"), 0u);
}

TEST(SingleInstanceTest, FindProcessWindowTakesTheFirstVisibleWindowOfTheProcess) {
  TestWindow window(&Plain, WS_POPUP | WS_VISIBLE);
  SetWindowTextA(window.handle(), "倒计时 probe");
  const DWORD self = GetCurrentProcessId();
  // Empty title and class match any visible window of the process; the last argument is the
  // time-out in milliseconds.
  EXPECT_EQ(FindProcessWindow(self, {}, {}, 2000), window.handle());
  // The title text matches as part of the window title: both "probe" and the leading Chinese
  // characters find the window.
  EXPECT_EQ(FindProcessWindow(self, "probe", {}, 2000), window.handle());
  EXPECT_EQ(FindProcessWindow(self, "倒计时", GetWindowClassName(window.handle()), 2000),
            window.handle());
  EXPECT_EQ(FindProcessWindow(self, "other title", {}, 2000), nullptr);
  EXPECT_EQ(GetWindowTitle(window.handle()), "倒计时 probe");
  EXPECT_EQ(GetWindowProcessId(window.handle()), self);
  // For the test's own window, RaiseWindow with a second argument of 0 returns 1.
  EXPECT_EQ(RaiseWindow(window.handle(), 0), 1);
}

TEST(SingleInstanceTest, FindProcessWindowGivesUpAfterItsTimeOut) {
  const ULONGLONG start = GetTickCount64();
  // No window of this process is visible here, so the search runs its full 100 ms, which the next
  // line checks.
  EXPECT_EQ(FindProcessWindow(GetCurrentProcessId(), {}, {}, 100), nullptr);  // none shown
  EXPECT_GE(GetTickCount64() - start, 100u);
}

}  // namespace
}  // namespace tovik::test
