// Entry point of every test executable: checks that the test machine is set up the way the
// tests assume before any of them runs, so a wrong set-up fails loudly instead of passing by luck.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/child_process.h"
#include "tests/support/test_environment.h"

int main(int argc, char** argv) {
  int childExit = 0;
  if (tovik::test::RunChildRoutineIfAsked(argc, argv, &childExit)) return childExit;
  testing::InitGoogleTest(&argc, argv);
  if (!testing::GTEST_FLAG(list_tests)) {
    const std::string problem = tovik::test::MachineProblem();
    if (!problem.empty() && tovik::test::WindowSystemMissing()) {
      std::fprintf(stderr, "%s %s: Wine started this process without its window system\n",
                   tovik::test::kWineStartFailed, problem.c_str());
      return tovik::test::kWineStartFailedExit;
    }
    if (!problem.empty()) {
      std::fprintf(stderr, "TEST MACHINE NOT SET UP: %s\nRun the tests through tools/test.sh.\n",
                   problem.c_str());
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
