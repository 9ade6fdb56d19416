/*
 * Tests ReminderSound, first against a recording double device and then against the real MCI
 * device. The double checks the order of commands: the alias is closed, the file is opened under
 * it, and then it is played. A play with neverSilent is made at a countdown's end. There, a file
 * that cannot play gives way to the built-in tone kFallback, and if that fails too, to the system
 * alert. A play made on demand instead plays nothing and counts as ended at the first check.
 * PlaybackEnded takes the device's mode, position, length and clock and decides whether a stopped
 * sound really played, and it closes an ended device. EndRingingTest drives the same paths through
 * the countdown engine, and the last fixture writes a real tone to a scratch folder.
 */
#include "app/reminder_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "assets/asset_names.h"
#include "app/countdown_engine.h"
#include "services/resource_bytes.h"
#include "tests/app/countdown_doubles.h"
#include "tests/support/files.h"

namespace tovik::test {
namespace {

// gtest builds a fresh fixture for each TEST_F, so what the device records never leaks from one
// test into the next.
class ReminderSoundTest : public ::testing::Test {
 protected:
  RecordingSoundDevice device;
  // Members are built in declaration order, so device already exists when sound is bound to it.
  ReminderSound sound{device, kAlias, kFallback};
};

// The alias is closed before every open, so a device left under the same alias is dropped. After a
// second play there is still one open entry, which shows the second play replaced the first.
TEST_F(ReminderSoundTest, PlayClosesTheAliasFirstThenOpensAndPlaysTheFile) {
  // The path goes into the command bare, with its blanks, and the log shows kAlias as Tovik.
  EXPECT_TRUE(sound.MciPlay("D:\\my tones\\a b.mp3"));
  const std::vector<Text> expected = {"close Tovik", "open D:\\my tones\\a b.mp3 Tovik",
                                      "play Tovik"};
  EXPECT_EQ(device.log, expected);
  EXPECT_TRUE(sound.MciPlay("D:\\other.mp3"));
  EXPECT_EQ(device.PlayingPath(kAlias), "D:\\other.mp3") << "a second play replaces the first";
  EXPECT_EQ(device.open.size(), 1u);
}

// Each case fails in a different way. MCI refuses the file, the path holds a double quote, or the
// path is empty. Every case must end on kFallback, and no command may carry a quote character, so
// a quoted path is never sent on.
TEST_F(ReminderSoundTest, AtAnEndWhatCannotPlayFallsBackToTheBuiltInTone) {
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
    // The loop reuses one fixture, so the log and the unplayable set are reset for each case.
    device.log.clear();
    device.unplayable.clear();
    if (c.unplayable) device.unplayable.insert(c.path);
    // The call returns true here because the fallback did play.
    EXPECT_TRUE(sound.MciPlay(c.path, {.neverSilent = true}));
    EXPECT_EQ(device.PlayingPath(kAlias), kFallback);
    for (const Text& command : device.log) {
      EXPECT_EQ(command.find('"'), Text::npos) << command;
    }
  }
}

// A play on demand passes no options. Every failing file, including one that opens but decodes to
// nothing, must leave nothing open, never touch kFallback or the alert, and read as ended at once.
TEST_F(ReminderSoundTest, OnDemandWhatCannotPlayPlaysNothingAndEndsAtTheFirstCheck) {
  const struct {
    const char* name;
    Text path;
    bool unplayable;
    bool undecodable;
  } cases[] = {
      {"file MCI cannot open", "D:\\gone.mp3", true, false},
      {"file MCI plays as nothing", "D:\\picture.mp3", false, true},
      {"double quote", "D:\\a\" alias x.mp3", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device.log.clear();
    device.unplayable.clear();
    device.undecodable.clear();
    if (c.unplayable) device.unplayable.insert(c.path);
    if (c.undecodable) device.undecodable.insert(c.path);
    // Only the outcome is checked here, so the return value is left unused.
    sound.MciPlay(c.path);
    EXPECT_TRUE(sound.PlaybackEnded());
    for (const Text& command : device.log) {
      EXPECT_EQ(command.find(kFallback), Text::npos) << command;
      EXPECT_NE(command, "alert");
    }
    EXPECT_TRUE(device.open.empty());
  }
}

// playFails makes every play fail once its open succeeds. The trace runs like this: the file is
// opened and tried, then closed, then kFallback is opened and tried, then closed, and the alert
// sounds. MciPlay returns false because no file played, even though the alert was heard.
TEST_F(ReminderSoundTest, AFileThatOpensButWillNotPlayIsClosedBeforeTheFallback) {
  device.playFails = true;
  EXPECT_FALSE(sound.MciPlay("D:\\odd.mp3", {.neverSilent = true}));
  const std::vector<Text> expected = {"close Tovik", "open D:\\odd.mp3 Tovik", "play Tovik",
                                      "close Tovik", Text("open ") + kFallback + " Tovik",
                                      "play Tovik", "close Tovik", "alert"};
  EXPECT_EQ(device.log, expected);
  EXPECT_TRUE(device.open.empty());
  EXPECT_TRUE(sound.PlaybackEnded()) << "nothing open counts as ended";
}

// Both the file and kFallback refuse to open, so the alert is the last command.
TEST_F(ReminderSoundTest, WhenNoFilePlaysAtAnEndTheSystemAlertSounds) {
  device.unplayable = {"D:\\gone.mp3", kFallback};
  EXPECT_FALSE(sound.MciPlay("D:\\gone.mp3", {.neverSilent = true}));
  EXPECT_EQ(device.log.back(), "alert");
  EXPECT_TRUE(device.open.empty());
}

// A file the sound system takes and "plays" but cannot decode stops at once with nothing
// played; a real sound may read position 0 once it has ended, but not at the first look.
TEST_F(ReminderSoundTest, AtAnEndAFileThatPlayedNothingIsFollowedByTheFallback) {
  // Three things decide each case: whether the file decodes, how many checks see it playing first,
  // and where it stops. A file that decodes to nothing gets the fallback even after looking like
  // it played. A decodable file seen at 500, 1000 and 1500 that later reads 0 has really ended.
  // One that stops at 0 before any check, with no time passed, never started.
  const struct {
    const char* name;
    bool undecodable;    // stops at once, no length
    int checksPlaying;   // checks that see it playing before it stops
    long endPosition;    // where the stopped device reads
    bool fallback;
  } cases[] = {
      {"no length, stopped at the first check", true, 0, 0, true},
      {"no length, seen playing first", true, 2, 0, true},
      {"position 0 at the first check", false, 0, 0, true},
      {"a real end, position 0 afterwards", false, 3, 0, false},
      {"a real end at its length", false, 0, RecordingSoundDevice::kLength, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device.undecodable.clear();
    if (c.undecodable) device.undecodable.insert("D:\\tone.mp3");
    ASSERT_TRUE(sound.MciPlay("D:\\tone.mp3", {.neverSilent = true}));
    for (int i = 0; i < c.checksPlaying; ++i) {
      device.modes[kAlias] = "playing";
      // PlayTo moves the position forward. An undecodable file is left with no position, so it
      // stays at 0.
      if (!c.undecodable) device.PlayTo(kAlias, 500 * (i + 1));
      EXPECT_FALSE(sound.PlaybackEnded());
    }
    // Finish stops the alias at endPosition. The log is then cleared, so only the deciding check
    // is recorded.
    device.Finish(kAlias, c.endPosition);
    device.log.clear();
    const bool ended = sound.PlaybackEnded();
    if (!c.fallback) {
      EXPECT_TRUE(ended);
      EXPECT_TRUE(device.open.empty());
      // A real end does no more than close the alias.
      EXPECT_EQ(device.log, (std::vector<Text>{"close Tovik"}));
      continue;
    }
    EXPECT_FALSE(ended) << "the fallback tone plays on";
    EXPECT_EQ(device.PlayingPath(kAlias), kFallback);
    EXPECT_EQ(device.Mode(kAlias), "playing");
    // The fallback is seen at 400 before it stops. Its later stop at 0 is therefore taken as a
    // real end, with no alert.
    device.PlayTo(kAlias, 400);
    EXPECT_FALSE(sound.PlaybackEnded());
    device.Finish(kAlias, 0);  // a real end that reads 0 afterwards
    EXPECT_TRUE(sound.PlaybackEnded());
    EXPECT_TRUE(device.open.empty());
    EXPECT_EQ(std::count(device.log.begin(), device.log.end(), "alert"), 0);
  }
}

// Stopped at position 0 at the first check: a sound shorter than the time since its play has
// played whole (some drivers read 0 once it has ended); a longer one never started.
TEST_F(ReminderSoundTest, AtAnEndOnlyASoundThatNeverStartedIsFollowedByTheFallback) {
  // When a sound stops at 0 at the first check, the code compares its length with the time since
  // the play. At 60 ms after 100 it has played whole. At exactly 100 after 100 it also counts as
  // played, so the bound is inclusive, and so does 80 after 900. At 150 or 3000 after 100 it never
  // started.
  const struct {
    const char* name;
    long length;
    std::uint64_t checkedAfter;  // ms from the play to the first check
    bool fallback;
  } cases[] = {
      {"a 60 ms sound, checked after 100 ms", 60, 100, false},
      {"a sound exactly as long as the wait", 100, 100, false},
      {"a short sound, its check delayed by a busy machine", 80, 900, false},
      {"a 150 ms sound stopped at 0 after 100 ms", 150, 100, true},
      {"a 3 s sound stopped at 0 after 100 ms", 3000, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device.lengths["D:\\short.mp3"] = c.length;
    // The device clock is reset for each case, so the time since the play is exactly checkedAfter.
    device.now = 5000;
    ASSERT_TRUE(sound.MciPlay("D:\\short.mp3", {.neverSilent = true}));
    device.now += c.checkedAfter;
    device.Finish(kAlias, 0);
    device.log.clear();
    const bool ended = sound.PlaybackEnded();
    EXPECT_EQ(ended, !c.fallback);
    // After a real end the alias is closed, so the playing path reads empty.
    EXPECT_EQ(device.PlayingPath(kAlias), c.fallback ? Text(kFallback) : Text());
    EXPECT_EQ(std::count(device.log.begin(), device.log.end(), "alert"), 0);
    // This closes any fallback still playing before the next case.
    sound.MciClose();
  }
}

// The first check swaps in kFallback and reports that playback goes on. The second check finds
// that kFallback played nothing too, so it sounds the alert, closes the alias and reports the end.
TEST_F(ReminderSoundTest, AnEndWhereEvenTheFallbackPlaysNothingSoundsTheAlert) {
  device.undecodable = {"D:\\tone.mp3", kFallback};
  ASSERT_TRUE(sound.MciPlay("D:\\tone.mp3", {.neverSilent = true}));
  EXPECT_FALSE(sound.PlaybackEnded());
  EXPECT_EQ(device.PlayingPath(kAlias), kFallback);
  EXPECT_TRUE(sound.PlaybackEnded());
  EXPECT_EQ(device.log.back(), "alert");
  EXPECT_TRUE(device.open.empty());
}

// Only the stopped mode ends playback, so seeking is not an end. A check made after the device was
// closed still reports the end.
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
  // MciClose returns false when no alias was open.
  EXPECT_FALSE(sound.MciClose()) << "nothing was open";
  sound.MciPlay("D:\\a.mp3");
  EXPECT_TRUE(sound.MciClose());
  EXPECT_TRUE(device.open.empty());
}

// The countdown's end and the reminder link over the recording device.
class EndRingingTest : public ::testing::Test, protected CountdownRig {
 protected:
  // A one-second preset, as start-up leaves it in the boxes and the engine.
  EndRingingTest() {
    // The box text and the engine's presets both hold one second, so a single tick after 1000 ms
    // ends the countdown.
    view.seconds = "01";
    engine.SetPresets({"00", "00", "01"});
  }
  // Starts a one-second countdown and lets it end.
  void RunToTheEnd() {
    // The countdown starts, the manual clock moves one second, and one tick must leave the engine
    // finished.
    engine.OnMainButtonDown(MainControl::StartButton);
    clock.Advance(1000);
    engine.CountdownTick();
    ASSERT_TRUE(engine.Finished());
  }
};

// The ringtone opens but decodes to nothing. While kFallback rings, the RingtoneEnd timer stays on
// and both the link and the preview show 停止. Only after the fallback's own end do they go back to
// 提醒 and 试听, the timer stops, and nothing is left open.
TEST_F(EndRingingTest, ARingtoneThatPlaysNothingEndsTheCountdownWithTheFallbackTone) {
  device.undecodable.insert(view.ringtonePath);
  RunToTheEnd();
  EXPECT_EQ(device.PlayingPath(kAlias), view.ringtonePath) << "the sound system took the file";
  engine.CheckRingtoneEnd();
  EXPECT_EQ(device.PlayingPath(kAlias), kFallback);
  EXPECT_EQ(device.Mode(kAlias), "playing");
  EXPECT_TRUE(timers.Active(MainWindowTimer::RingtoneEnd));
  EXPECT_EQ(view.linkText, "停止");
  EXPECT_EQ(view.previewText, "停止");
  device.Finish(kAlias);
  engine.CheckRingtoneEnd();
  EXPECT_EQ(view.linkText, "提醒");
  EXPECT_EQ(view.previewText, "试听");
  EXPECT_FALSE(timers.Active(MainWindowTimer::RingtoneEnd));
  EXPECT_TRUE(device.open.empty());
}

TEST_F(EndRingingTest, TheReminderLinkOnABrokenRingtoneIsSilentAndItsTextsGoBackAtTheFirstCheck) {
  const char* cases[] = {"missing", "plays nothing"};
  for (const char* name : cases) {
    SCOPED_TRACE(name);
    device.log.clear();
    device.unplayable.clear();
    device.undecodable.clear();
    (Text(name) == "missing" ? device.unplayable : device.undecodable).insert(view.ringtonePath);
    // The reminder link plays on demand, so a missing or undecodable ringtone ends at the first
    // CheckRingtoneEnd. Its texts and timer are reset there, with no fallback and no alert.
    engine.OnMainButtonDown(MainControl::ReminderLink);
    EXPECT_EQ(view.linkText, "停止");
    engine.CheckRingtoneEnd();
    EXPECT_EQ(view.linkText, "提醒");
    EXPECT_EQ(view.previewText, "试听");
    EXPECT_FALSE(timers.Active(MainWindowTimer::RingtoneEnd));
    for (const Text& command : device.log) {
      EXPECT_EQ(command.find(kFallback), Text::npos) << command;
      EXPECT_NE(command, "alert");
    }
  }
}

// The real MCI on the machine's sound device (the null device under the test runner).
class MciReminderSoundTest : public ::testing::Test {
 protected:
  // The bell asset is written under a name with blanks. Each test uses this file both as the
  // played file and as the fallback.
  void SetUp() override {
    tone = folder.path() + "a tone with blanks.mp3";
    WriteWholeFile(tone, ResourceBytes(asset::kBell));
  }
  // The alias is closed even when a test stops early, so the next test starts with nothing open.
  void TearDown() override { mci.Close(kMciAlias); }

  // A separate alias is used for the real device.
  static constexpr char kMciAlias[] = "TovikTest";
  ScratchFolder folder;
  Text tone;
  MciSoundDevice mci;
};

TEST_F(MciReminderSoundTest, ABuiltInTonePlaysToItsEndAndIsClosed) {
  ReminderSound sound(mci, kMciAlias, tone);
  ASSERT_TRUE(sound.MciPlay(tone));
  const Text mode = mci.Mode(kMciAlias);
  // The short bell may already have stopped by this first look, so either mode passes.
  EXPECT_TRUE(mode == "playing" || mode == "stopped") << mode;
  // The bell is under 5 s; a loaded machine gets room, the poll ends as soon as it stops.
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (!sound.PlaybackEnded() && GetTickCount64() < deadline) Sleep(50);
  // An empty mode means the alias is no longer open. The Close that follows returning false
  // confirms it.
  EXPECT_EQ(mci.Mode(kMciAlias), "") << "the ended device is closed";
  EXPECT_FALSE(mci.Close(kMciAlias));
}

// On demand, a missing file leaves nothing open and reads as ended. With neverSilent the same file
// opens the fallback, and MciClose then stops it.
TEST_F(MciReminderSoundTest, AMissingFilePlaysTheBuiltInToneOnlyAtAnEnd) {
  ReminderSound sound(mci, kMciAlias, tone);
  EXPECT_FALSE(sound.MciPlay(folder.path() + "missing.mp3"));
  EXPECT_EQ(mci.Mode(kMciAlias), "");
  EXPECT_TRUE(sound.PlaybackEnded());
  EXPECT_TRUE(sound.MciPlay(folder.path() + "missing.mp3", {.neverSilent = true}));
  EXPECT_NE(mci.Mode(kMciAlias), "");
  EXPECT_TRUE(sound.MciClose());
  EXPECT_EQ(mci.Mode(kMciAlias), "");
}

// The real device, with every file it opens written down.
class OpenLoggingDevice : public SoundDevice {
 public:
  // Every call is passed to inner_, except that Open first records the path and Alert is only
  // counted.
  explicit OpenLoggingDevice(SoundDevice& inner) : inner_(inner) {}
  bool Open(const Text& path, const Text& alias) override {
    opened.push_back(path);
    return inner_.Open(path, alias);
  }
  bool Play(const Text& alias) override { return inner_.Play(alias); }
  Text Mode(const Text& alias) override { return inner_.Mode(alias); }
  long Position(const Text& alias) override { return inner_.Position(alias); }
  long Length(const Text& alias) override { return inner_.Length(alias); }
  bool Close(const Text& alias) override { return inner_.Close(alias); }
  void Alert() override { alerts++; }

  std::vector<Text> opened;
  int alerts = 0;

 private:
  SoundDevice& inner_;
};

// The logo's bytes are saved under an .mp3 name, and MCI opens them. The end checks run until a
// second file is opened or the timer stops. Both loops share one 30 s deadline.
TEST_F(MciReminderSoundTest, APictureNamedMp3EndsTheCountdownWithTheBuiltInTone) {
  const Text picture = folder.path() + "not a tone.mp3";
  WriteWholeFile(picture, ResourceBytes(asset::kLogo));
  OpenLoggingDevice device(mci);
  ReminderSound sound(device, kMciAlias, tone);
  SettingsFile presets(folder.path() + "pemor.dll");
  ManualClock clock;
  ManualTimers timers(clock);
  RecordingView view(clock);
  view.ringtonePath = picture;
  view.seconds = "01";
  CountdownEngine engine({clock, timers, view, sound, presets});
  engine.SetPresets({"00", "00", "01"});

  engine.OnMainButtonDown(MainControl::StartButton);
  clock.Advance(1000);
  engine.CountdownTick();
  ASSERT_EQ(device.opened, std::vector<Text>{picture}) << "MCI takes the picture";
  // The end checks run as the timer would, until the picture has given way to the tone.
  const ULONGLONG deadline = GetTickCount64() + 30000;
  // The loop stops once the tone has been opened, or once the engine ends ringing without it.
  while (device.opened.size() < 2 && timers.Active(MainWindowTimer::RingtoneEnd) &&
         GetTickCount64() < deadline) {
    Sleep(20);
    engine.CheckRingtoneEnd();
  }
  EXPECT_EQ(device.opened, (std::vector<Text>{picture, tone}));
  EXPECT_EQ(device.alerts, 0);
  EXPECT_EQ(view.linkText, "停止") << "the tone rings on";
  // The tone plays to its end, and then both texts go back.
  while (timers.Active(MainWindowTimer::RingtoneEnd) && GetTickCount64() < deadline) {
    Sleep(50);
    engine.CheckRingtoneEnd();
  }
  EXPECT_EQ(view.linkText, "提醒");
  // The tone's own end does not bring in a third open.
  EXPECT_EQ(device.opened.size(), 2u) << "the tone's own end is a real one";
  EXPECT_EQ(mci.Mode(kMciAlias), "");
}

// A quote in the path makes Open fail, and no alias named by the text after the quote appears.
TEST_F(MciReminderSoundTest, AQuoteCannotReachACommand) {
  EXPECT_FALSE(mci.Open(folder.path() + "x\" alias Other", kMciAlias));
  EXPECT_EQ(mci.Mode("Other"), "");
}

}  // namespace
}  // namespace tovik::test
