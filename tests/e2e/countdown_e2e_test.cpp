// The countdown of the real Tovik.exe, seen from outside: a click on the start button, the
// digits turning red at the end and counting up, the reset link bringing the presets back.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/e2e/screen_pixels.h"
#include "tests/e2e/tovik_process.h"

namespace tovik::e2e {
namespace {

// Client points at 900 x 600: the start button in the middle of the control bar, the reset
// link on its left, and the three digit boxes.
constexpr POINT kStartButton = {450, 480};
constexpr POINT kResetLink = {378, 480};
constexpr RECT kDigits = {180, 240, 720, 360};
constexpr RECT kSecondsBox = {570, 240, 720, 360};

// Pixels of the default white digits.
int WhitePixels(const std::vector<DWORD>& pixels) {
  int count = 0;
  for (DWORD p : pixels) {
    if ((p & 0xF0F0F0) == 0xF0F0F0) ++count;
  }
  return count;
}

TEST(TovikCountdown, AFiveSecondPresetEndsRedCountsUpAndResetBringsThePresetsBack) {
  AppDataFolder appData;
  CreateDirectoryA((appData.path() + "halvet").c_str(), nullptr);
  CreateDirectoryA(appData.DataFolder().c_str(), nullptr);
  WriteWholeFile(appData.SettingsFile(),
                 Text("[yszsjxs]\r\nzhi=00\r\n[yszsjfz]\r\nzhi=00\r\n[yszsjm]\r\nzhi=05\r\n"));
  TovikProcess process;
  ASSERT_TRUE(process.Start());
  const HWND window = process.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  // The presets in white, drawn and settled (two captures alike).
  std::vector<DWORD> presets;
  ASSERT_TRUE(PollUntil([&] {
    std::vector<DWORD> now = Capture(window, kDigits);
    const bool settled = WhitePixels(now) > 300 && RedPixels(now) == 0 && now == presets;
    presets = std::move(now);
    return settled;
  }, 10000));

  // Five seconds counted, not fewer; how much later Wine shows it is not the program's to keep,
  // so the bound above only catches a countdown that never ends.
  const ULONGLONG clicked = GetTickCount64();
  ClickAt(window, kStartButton);
  ASSERT_TRUE(PollUntil([&] { return RedPixels(Capture(window, kDigits)) > 300; }, 30000))
      << "red within 30 s of the click";
  const ULONGLONG ms = GetTickCount64() - clicked;
  std::printf("a preset of 5 s turned red after %llu ms\n", ms);
  EXPECT_GE(ms, 4000u) << "not before the time is up";

  // Counting up: the seconds box changes while the digits stay red.
  const std::vector<DWORD> first = Capture(window, kSecondsBox);
  EXPECT_TRUE(PollUntil([&] { return Capture(window, kSecondsBox) != first; }, 10000));
  EXPECT_GT(RedPixels(Capture(window, kDigits)), 300);

  ClickAt(window, kResetLink);
  std::vector<DWORD> last;
  EXPECT_TRUE(PollUntil([&] { return (last = Capture(window, kDigits)) == presets; }, 10000))
      << "the presets in the normal colour; last seen " << RedPixels(last) << " red and "
      << WhitePixels(last) << " white pixels";
}

}  // namespace
}  // namespace tovik::e2e
