#include "services/array.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/fatal_error_trap.h"
#include "tests/support/test_environment.h"

namespace tovik {
namespace {

TEST(Array, IndexesFromOne) {
  Array<Text> items{"a", "b"};
  items.Append("c");
  items.Insert(1, "z");
  items.Insert(5, "end");
  ASSERT_EQ(items.Count(), 5);
  EXPECT_EQ(items[1], "z");
  EXPECT_EQ(items[2], "a");
  EXPECT_EQ(items[5], "end");
  items.Remove(1);
  EXPECT_EQ(items[1], "a");
  EXPECT_EQ(items.Count(), 4);
}

TEST(Array, OutOfRangeIsFatal) {
  test::FatalErrorTrap trap;
  Array<int> items{10, 20};
  for (int index : {0, 3, -1}) {
    EXPECT_THROW(items[index], test::FatalErrorRaised) << index;
    EXPECT_NE(trap.lastMessage().find(std::to_string(index)), std::string::npos)
        << trap.lastMessage();
  }
  EXPECT_THROW(items.Remove(3), test::FatalErrorRaised);
  EXPECT_THROW(items.Insert(4, 1), test::FatalErrorRaised);
  Array<int> empty;
  EXPECT_THROW(empty[1], test::FatalErrorRaised);
  EXPECT_EQ(items.Count(), 2);
}

// Run only as the child process of the test below.
TEST(FatalErrorChild, Dies) {
  if (test::EnvironmentValue("TOVIK_FATAL_CHILD") != "1") GTEST_SKIP();
  // A reporter that returns stands in for the box; the process must still end with -1.
  SetFatalErrorReporter([](const Text&) {});
  FatalError("boom");
}

TEST(FatalError, EndsTheProcessWithMinusOne) {
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string command = std::string("\"") + exe + "\" --gtest_filter=FatalErrorChild.Dies";
  SetEnvironmentVariableA("TOVIK_FATAL_CHILD", "1");
  DWORD code = 0;
  // A loaded Wine now and then fails to start a process at all (STATUS_DLL_INIT_FAILED):
  // only that is tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, 60000);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (code != 0xC0000142u) break;
  }
  SetEnvironmentVariableA("TOVIK_FATAL_CHILD", nullptr);
  EXPECT_EQ(code, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tovik
