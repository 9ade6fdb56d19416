#include "services/open_url.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "services/com_init.h"
#include "tests/support/gui.h"
#include "tests/support/test_environment.h"

namespace tovik {
namespace {

TEST(OpenUrl, CommandLineHandsTheAddressToTheProtocolHandler) {
  EXPECT_EQ(OpenUrlCommandLine("https://example.com/a?b=1"),
            "rundll32.exe url.dll,FileProtocolHandler https://example.com/a?b=1");
  EXPECT_EQ(OpenUrlCommandLine(""), "rundll32.exe url.dll,FileProtocolHandler ");
}

TEST(OpenUrl, ShellRunsTheCommandWithoutWaiting) {
  ComScope com;
  const std::string marker = test::EnvironmentValue("TOVIK_TEST_TMP") + "\\open_url_ran.txt";
  DeleteFileA(marker.c_str());
  // Waits seconds before writing, so no marker yet on return proves the call does not wait.
  ASSERT_TRUE(ShellRunNoWait("cmd.exe /c ping -n 4 127.0.0.1 >nul & echo ran> \"" + marker + "\""));
  EXPECT_EQ(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(test::PumpUntil(
      [&] { return GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000));
  DeleteFileA(marker.c_str());
}

}  // namespace
}  // namespace tovik
