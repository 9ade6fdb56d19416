#include "app/reminder_sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "assets/asset_names.h"
#include "services/resource_bytes.h"
#include "tests/app/countdown_doubles.h"
#include "tests/support/files.h"

namespace tovik::test {
namespace {

class ReminderSoundTest : public ::testing::Test {
 protected:
  RecordingSoundDevice device;
  ReminderSound sound{device, kAlias, kFallback};
};

TEST_F(ReminderSoundTest, PlayClosesTheAliasFirstThenOpensAndPlaysTheFile) {
  EXPECT_TRUE(sound.MciPlay("D:\\my tones\\a b.mp3"));
  const std::vector<Text> expected = {"close Tovik", "open D:\\my tones\\a b.mp3 Tovik",
                                      "play Tovik"};
  EXPECT_EQ(device.log, expected);
  EXPECT_TRUE(sound.MciPlay("D:\\other.mp3"));
  EXPECT_EQ(device.PlayingPath(kAlias), "D:\\other.mp3") << "a second play replaces the first";
  EXPECT_EQ(device.open.size(), 1u);
}

TEST_F(ReminderSoundTest, WhatCannotPlayFallsBackToTheBuiltInToneAndLeavesNothingOpen) {
  const struct {
    const char* name;
    Text path;
    bool unplayable;
  } cases[] = {
      {"file MCI cannot open", "D:\\gone.mp3", true},
      {"double quote", "D:\\a\" alias x.mp3", false},
      {"empty path", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device.log.clear();
    device.unplayable.clear();
    if (c.unplayable) device.unplayable.insert(c.path);
    EXPECT_TRUE(sound.MciPlay(c.path));
    EXPECT_EQ(device.PlayingPath(kAlias), kFallback);
    for (const Text& command : device.log) {
      EXPECT_EQ(command.find('"'), Text::npos) << command;
    }
  }
}

TEST_F(ReminderSoundTest, AFileThatOpensButWillNotPlayIsClosedBeforeTheFallback) {
  device.playFails = true;
  EXPECT_FALSE(sound.MciPlay("D:\\odd.mp3"));
  const std::vector<Text> expected = {"close Tovik", "open D:\\odd.mp3 Tovik", "play Tovik",
                                      "close Tovik", Text("open ") + kFallback + " Tovik",
                                      "play Tovik", "close Tovik", "alert"};
  EXPECT_EQ(device.log, expected);
  EXPECT_TRUE(device.open.empty());
  EXPECT_TRUE(sound.PlaybackEnded()) << "nothing open counts as ended";
}

TEST_F(ReminderSoundTest, WhenNoFilePlaysTheSystemAlertSounds) {
  device.unplayable = {"D:\\gone.mp3", kFallback};
  EXPECT_FALSE(sound.MciPlay("D:\\gone.mp3"));
  EXPECT_EQ(device.log.back(), "alert");
  EXPECT_TRUE(device.open.empty());
}

TEST_F(ReminderSoundTest, TheEndIsTheStoppedModeAndTheEndedDeviceIsClosed) {
  sound.MciPlay("D:\\a.mp3");
  EXPECT_FALSE(sound.PlaybackEnded());
  device.modes[kAlias] = "seeking";
  EXPECT_FALSE(sound.PlaybackEnded());
  device.Finish(kAlias);
  EXPECT_TRUE(sound.PlaybackEnded());
  EXPECT_TRUE(device.open.empty());
  EXPECT_TRUE(sound.PlaybackEnded());
}

TEST_F(ReminderSoundTest, CloseStopsTheSound) {
  EXPECT_FALSE(sound.MciClose()) << "nothing was open";
  sound.MciPlay("D:\\a.mp3");
  EXPECT_TRUE(sound.MciClose());
  EXPECT_TRUE(device.open.empty());
}

// The real MCI on the machine's sound device (the null device under the test runner).
class MciReminderSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tone = folder.path() + "a tone with blanks.mp3";
    WriteWholeFile(tone, ResourceBytes(asset::kBell));
  }
  void TearDown() override { mci.Close(kMciAlias); }

  static constexpr char kMciAlias[] = "TovikTest";
  ScratchFolder folder;
  Text tone;
  MciSoundDevice mci;
};

TEST_F(MciReminderSoundTest, ABuiltInTonePlaysToItsEndAndIsClosed) {
  ReminderSound sound(mci, kMciAlias, tone);
  ASSERT_TRUE(sound.MciPlay(tone));
  const Text mode = mci.Mode(kMciAlias);
  EXPECT_TRUE(mode == "playing" || mode == "stopped") << mode;
  // The bell is under 5 s; a loaded machine gets room, the poll ends as soon as it stops.
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (!sound.PlaybackEnded() && GetTickCount64() < deadline) Sleep(50);
  EXPECT_EQ(mci.Mode(kMciAlias), "") << "the ended device is closed";
  EXPECT_FALSE(mci.Close(kMciAlias));
}

TEST_F(MciReminderSoundTest, AMissingFilePlaysTheBuiltInTone) {
  ReminderSound sound(mci, kMciAlias, tone);
  EXPECT_TRUE(sound.MciPlay(folder.path() + "missing.mp3"));
  EXPECT_NE(mci.Mode(kMciAlias), "");
  EXPECT_TRUE(sound.MciClose());
  EXPECT_EQ(mci.Mode(kMciAlias), "");
}

TEST_F(MciReminderSoundTest, AQuoteCannotReachACommand) {
  EXPECT_FALSE(mci.Open(folder.path() + "x\" alias Other", kMciAlias));
  EXPECT_EQ(mci.Mode("Other"), "");
}

}  // namespace
}  // namespace tovik::test
