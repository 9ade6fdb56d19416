/*
 * Tests the one-based Array container through Append, Insert and Remove, and checks that any bad
 * index goes to FatalError. FatalErrorTrap makes a fatal error throw FatalErrorRaised and keeps
 * its message, so range checks are seen inside this process. How the process really ends is
 * checked in a child process, which runs the ChildRoutine registered under the same name.
 */
#include "services/array.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/fatal_error_trap.h"
#include "tests/support/child_process.h"

namespace tovik {
namespace {

TEST(Array, IndexesFromOne) {
  Array<Text> items{"a", "b"};
  items.Append("c");
  // Insert(1, ...) puts "z" before "a", and Insert at Count() + 1 (5 here, with four items)
  // appends, as the check on items[5] shows.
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
  // 0 and -1 fall below the first index, and 3 is past Count() of 2; each message must name the
  // index.
  for (int index : {0, 3, -1}) {
    EXPECT_THROW(items[index], test::FatalErrorRaised) << index;
    EXPECT_NE(trap.lastMessage().find(std::to_string(index)), std::string::npos)
        << trap.lastMessage();
  }
  EXPECT_THROW(items.Remove(3), test::FatalErrorRaised);
  // Insert accepts positions up to Count() + 1, here 3, so 4 is out of range.
  EXPECT_THROW(items.Insert(4, 1), test::FatalErrorRaised);
  Array<int> empty;
  EXPECT_THROW(empty[1], test::FatalErrorRaised);
  // The failed calls left the array as it was.
  EXPECT_EQ(items.Count(), 2);
}

// A reporter that returns stands in for the box; the process must still end with -1.
const test::ChildRoutine kFatalErrorChild("fatal-error", [] {
  SetFatalErrorReporter([](const Text&) {});
  FatalError("boom");
});

TEST(FatalError, EndsTheProcessWithMinusOne) {
  // 0xFFFFFFFF is the exit code -1 read as an unsigned value.
  EXPECT_EQ(test::RunInChildProcess("fatal-error"), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tovik
