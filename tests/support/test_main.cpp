// Entry point of every test executable: checks that the test machine is set up the way the
// tests assume before any of them runs, so a wrong set-up fails loudly instead of passing by luck.
#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new tovik::test::MachineCheck);
  return RUN_ALL_TESTS();
}
