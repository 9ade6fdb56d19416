/*
 * Tests the countdown engine on the hand-driven doubles of CountdownRig: a manual clock, timers
 * fired by the fixture, a view that holds the box texts and a sound device that records its
 * commands. The fixture fires the earliest active timer, optionally early or late, and routes it
 * to CountdownTick, CountUpTick or CheckRingtoneEnd. Button presses go through OnMainButtonDown.
 * The tests cover the run from start through the end and the count-up, timer jitter and sleep, and
 * pause and reset. They also cover presses and nested timers inside the engine's own waits, the
 * preset file and its limits, and the reminder sound.
 */
#include "app/countdown_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "tests/app/countdown_doubles.h"
#include "tests/support/files.h"

namespace tovik::test {
namespace {

class CountdownEngineTest : public ::testing::Test, protected CountdownRig {
 protected:
  // Every test starts from a 3-second preset unless it sets its own.
  CountdownEngineTest() { SetPresets("00", "00", "03"); }

  // The presets as start-up leaves them: in the file, in the engine and in the boxes.
  void SetPresets(const Text& h, const Text& m, const Text& s) {
    // The file, the engine and the boxes are all set so they agree, as at start-up; tests that
    // then type into the boxes make them differ.
    EXPECT_TRUE(WritePresetTime(presets, {h, m, s}));
    engine.SetPresets({h, m, s});
    view.hours = h;
    view.minutes = m;
    view.seconds = s;
  }

  void Press(MainControl control) { engine.OnMainButtonDown(control); }

  // Fires the earliest timer `jitterMs` off its due time (the clock never goes back) and
  // gives its id. Like a real one, the timer is due again a period later from the moment it
  // fires (so a wait inside its handler does not see it due at once), unless the handler
  // re-arms it.
  MainWindowTimer FireNext(std::int64_t jitterMs = 0) {
    // Expects at least one active timer, because Earliest gives begin() of the map, which is end()
    // when the map is empty.
    const auto next = Earliest();
    const MainWindowTimer id = next->first;
    // max keeps the clock from going back. A timer due at 1'003'000 and fired 40 ms early moves
    // now to 1'002'960, but only if now is not already later than that.
    clock.now = std::max(clock.now, next->second.due + jitterMs);
    // The next due time is the old due time plus the period, so jitter does not carry over. A
    // handler that re-arms overwrites it through SetWindowTimer, which counts from clock.now.
    next->second.due += next->second.period;
    // The clock and the due time are updated before the handler runs, so a handler that waits or
    // re-arms sees this timer already moved on.
    if (id == MainWindowTimer::Countdown) engine.CountdownTick();
    if (id == MainWindowTimer::CountUp) engine.CountUpTick();
    if (id == MainWindowTimer::RingtoneEnd) engine.CheckRingtoneEnd();
    return id;
  }

  // A linear scan in which only a strictly earlier due time replaces the pick. On a tie, the first
  // timer in map order, the lowest id, wins.
  std::map<MainWindowTimer, ManualTimers::Timer>::iterator Earliest() {
    auto next = timers.active.begin();
    for (auto it = timers.active.begin(); it != timers.active.end(); ++it) {
      if (it->second.due < next->second.due) next = it;
    }
    return next;
  }

  // Waits `ms` while messages are processed, as a notice or a save for a held file does: every
  // timer due meanwhile fires inside the wait. Gives what the boxes showed after each display
  // tick.
  std::vector<DigitTexts> WaitFiringTimers(std::int64_t ms) {
    // Timers due exactly at `until` still fire. Afterwards the clock stands at `until` even if
    // nothing fired, or if the last timer fired earlier than that.
    const std::int64_t until = clock.now + ms;
    std::vector<DigitTexts> shown;
    while (!timers.active.empty() && Earliest()->second.due <= until) {
      // RingtoneEnd checks fire but are not recorded, since they set no digits.
      if (FireNext() != MainWindowTimer::RingtoneEnd) shown.push_back(view.Digits());
    }
    clock.now = std::max(clock.now, until);
    return shown;
  }

  // Fires the display timers `count` times and gives what the boxes showed after each.
  std::vector<DigitTexts> Ticks(int count, const std::function<std::int64_t(int)>& jitter =
                                               [](int) { return std::int64_t{0}; }) {
    std::vector<DigitTexts> shown;
    for (int i = 0; i < count;) {
      // Stops early once no timer is left, so the result can hold fewer than `count` entries;
      // tests that need all of them ASSERT the size.
      if (timers.active.empty()) break;
      // A RingtoneEnd firing does not advance i, so it does not count towards `count`, and its
      // jitter index is used again by the next display tick.
      if (FireNext(jitter(i)) == MainWindowTimer::RingtoneEnd) continue;
      shown.push_back(view.Digits());
      ++i;
    }
    return shown;
  }
};

// With a 3-second preset, three one-second ticks show 02, 01 and 00, and the third tick is the
// end.
TEST_F(CountdownEngineTest, AStartRunsThreeSecondsRingsTurnsRedAndCountsUp) {
  Press(MainControl::StartButton);
  EXPECT_EQ(view.tipText, "暂停");
  EXPECT_TRUE(view.pauseFace);
  EXPECT_EQ(timers.Period(MainWindowTimer::Countdown), 1000u);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "03"})) << "kept until the first tick";

  const std::vector<DigitTexts> shown = Ticks(3);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], (DigitTexts{"00", "00", "02"}));
  EXPECT_EQ(shown[1], (DigitTexts{"00", "00", "01"}));
  EXPECT_EQ(shown[2], (DigitTexts{"00", "00", "00"}));

  // The end, in its order: state word back, the sound, the wait, then red and the count-up.
  EXPECT_EQ(view.tipText, "启动");
  EXPECT_FALSE(view.pauseFace);
  EXPECT_FALSE(timers.Active(MainWindowTimer::Countdown));
  EXPECT_EQ(device.PlayingPath(kAlias), view.ringtonePath);
  EXPECT_EQ(timers.Period(MainWindowTimer::RingtoneEnd), 100u);
  EXPECT_EQ(view.linkText, "停止");
  EXPECT_EQ(view.previewText, "停止");
  // RecordingView::Delay also moves the manual clock, so the 200 ms wait before the red digits
  // counts towards the count-up.
  EXPECT_EQ(view.delays.back(), 200);
  EXPECT_TRUE(view.red);
  EXPECT_TRUE(engine.Finished());
  ASSERT_TRUE(timers.Active(MainWindowTimer::CountUp));

  // The count-up starts at 01 with the first tick after the end, not at 00.
  const std::vector<DigitTexts> up = Ticks(2);
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0], (DigitTexts{"00", "00", "01"}));
  EXPECT_EQ(up[1], (DigitTexts{"00", "00", "02"}));
  EXPECT_TRUE(view.red);
}

// Two minutes at up to 45 ms of jitter either way. Down tick i must show 119 - i and count-up tick
// i must show i - 119, so no second is skipped or shown twice.
TEST_F(CountdownEngineTest, EachSecondShowsOnceWhateverTheTimerJitter) {
  SetPresets("00", "02", "00");
  Press(MainControl::StartButton);
  // Up to 45 ms early or late, in a pattern that changes direction every few ticks.
  const auto jitter = [](int i) { return std::int64_t{(i * 37 % 91) - 45}; };
  const std::vector<DigitTexts> shown = Ticks(120 + 30, jitter);
  ASSERT_EQ(shown.size(), 150u);
  for (int i = 0; i < 120; ++i) {
    const std::int64_t left = 119 - i;
    EXPECT_EQ(shown[i], DigitTextsFor(left)) << "tick " << i;
  }
  ASSERT_TRUE(engine.Finished());
  for (int i = 120; i < 150; ++i) {
    EXPECT_EQ(shown[i], DigitTextsFor(i - 119)) << "count-up tick " << i;
  }
}

// The new period reaches the next whole second less 20 ms. Fired 40 ms late it is 1000 - 40 - 20 =
// 940; fired 40 ms early it is 1000 + 40 - 20 = 1020.
TEST_F(CountdownEngineTest, TheTimerIsReArmedForTheNextWholeSecond) {
  SetPresets("00", "00", "10");
  Press(MainControl::StartButton);
  FireNext(40);  // late: the next tick comes sooner
  EXPECT_EQ(timers.Period(MainWindowTimer::Countdown), 1000u - 40u - 20u);
  FireNext(-40);  // early: the next one comes later
  EXPECT_EQ(timers.Period(MainWindowTimer::Countdown), 1000u + 40u - 20u);
  // Two ticks from 10 seconds still leave 08 despite the jitter.
  EXPECT_EQ(view.seconds, "08");
}

// The remaining time comes from the clock, not from the number of ticks. With a 10:00 preset, 1 s
// plus 300 s asleep is 301 s gone, leaving 299 s, which shows as 04:59. Later 901 s have gone, 301
// s past the end, which shows as 05:01.
TEST_F(CountdownEngineTest, SleepCountsAndAnEndPassedInSleepRingsOnceAndCountsFromTheRealEnd) {
  SetPresets("00", "10", "00");
  Press(MainControl::StartButton);
  Ticks(1);
  clock.Advance(5 * 60 * 1000);  // asleep: no timer fires
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "04", "59"}));

  clock.Advance(10 * 60 * 1000);  // asleep again, past the end (4:59 before it)
  Ticks(1);
  EXPECT_EQ(view.tipText, "启动");
  EXPECT_TRUE(view.red);
  // Only one play, although the end was passed long before this tick.
  const auto plays = std::count(device.log.begin(), device.log.end(), "play Tovik");
  EXPECT_EQ(plays, 1);
  // 5:01 after the real end at the first tick after waking; the count-up goes on from there.
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "05", "01"}));
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "05", "02"}));
  EXPECT_EQ(std::count(device.log.begin(), device.log.end(), "play Tovik"), 1);
}

// During a pause the Countdown timer keeps firing, but the boxes stay as they are. Continue reads
// the boxes again, so 05:00 typed while paused becomes the new remaining time and the next tick
// shows 04:59.
TEST_F(CountdownEngineTest, PauseFreezesAndContinueGoesOnFromTheBoxes) {
  SetPresets("00", "10", "05");
  Press(MainControl::StartButton);
  Ticks(5);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "10", "00"}));

  Press(MainControl::StartButton);
  EXPECT_EQ(view.tipText, "继续");
  EXPECT_FALSE(view.pauseFace);
  EXPECT_TRUE(timers.Active(MainWindowTimer::Countdown)) << "the timer keeps running";
  Ticks(60);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "10", "00"}));

  Press(MainControl::StartButton);
  EXPECT_EQ(view.tipText, "暂停");
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "09", "59"}));

  Press(MainControl::StartButton);
  view.minutes = "05";  // typed while paused
  view.seconds = "00";
  Press(MainControl::StartButton);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "04", "59"}));
}

// -5 minutes and 00 seconds give a remaining time of -300 s, already past the end. The first tick,
// one second later, is 301 s past it and shows 05:01.
TEST_F(CountdownEngineTest, ANegativeMinutesBoxMovesTheTargetIntoThePast) {
  SetPresets("00", "10", "00");
  Press(MainControl::StartButton);
  Press(MainControl::StartButton);
  view.minutes = "-5";
  view.seconds = "00";
  Press(MainControl::StartButton);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "05", "01"}));
  EXPECT_TRUE(view.red) << "ended at the first tick";
}

TEST_F(CountdownEngineTest, ResetFromEveryStateBringsThePresetsBackInTheNormalColour) {
  // The four starting states: idle, running, paused, and counting up after the 3-second end.
  const std::function<void()> reach[] = {
      [] {},
      [this] { Press(MainControl::StartButton); Ticks(1); },
      [this] { Press(MainControl::StartButton); Ticks(1); Press(MainControl::StartButton); },
      [this] { Press(MainControl::StartButton); Ticks(5); },
  };
  for (const auto& go : reach) {
    go();
    // Set to 停止 so the check below shows that reset leaves the preview text alone.
    view.previewText = "停止";
    Press(MainControl::ResetLink);
    EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "03"}));
    EXPECT_FALSE(view.red);
    EXPECT_FALSE(engine.Finished());
    EXPECT_EQ(view.tipText, "启动");
    EXPECT_FALSE(view.pauseFace);
    EXPECT_EQ(view.linkText, "提醒");
    EXPECT_EQ(view.previewText, "停止") << "the preview button keeps its text";
    EXPECT_TRUE(timers.active.empty());
    EXPECT_TRUE(device.open.empty());
    Press(MainControl::StartButton);
    EXPECT_EQ(view.tipText, "暂停") << "a start after the reset runs again";
    // Each round ends with a reset so that the next one starts idle.
    Press(MainControl::ResetLink);
  }
}

// The boxes are read at the start; the file keeps its confirmed 00:01:00.
TEST_F(CountdownEngineTest, AStartCountsFromWhatTheBoxesShowNotFromTheFile) {
  SetPresets("00", "01", "00");
  view.minutes = "00";  // typed over, not confirmed
  view.seconds = "05";
  Press(MainControl::StartButton);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "04"}));
  EXPECT_EQ(presets.Read(kPresetSecondsSection), "00") << "typing alone saves nothing";
}

TEST_F(CountdownEngineTest, AfterAnEndAStartCountsThePresetNotTheTimeSinceTheEnd) {
  SetPresets("00", "00", "02");
  Press(MainControl::StartButton);
  Ticks(2);
  ASSERT_TRUE(engine.Finished());
  Ticks(5);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "05"})) << "counting up";
  Press(MainControl::StartButton);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "01"}));
  EXPECT_FALSE(view.red);
}

// A folder in place of the settings file makes every read and write of it fail, so the run and the
// reset must rely on the presets the engine already holds.
TEST_F(CountdownEngineTest, ResetAndStartNeverReadTheFile) {
  SetPresets("00", "00", "07");
  // The file goes away: a folder stands where it was.
  DeleteFileW(presets.Path().c_str());
  CreateDirectoryW(presets.Path().c_str(), nullptr);
  Press(MainControl::StartButton);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "06"}));
  Press(MainControl::ResetLink);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "07"}));
}

// The save fails but the engine's presets still change, so reset brings back 09 rather than the 03
// in the file.
TEST_F(CountdownEngineTest, AChangeTheFileCannotTakeSaysSoAndStillHoldsForThisRun) {
  SetPresets("00", "00", "03");
  DeleteFileW(presets.Path().c_str());
  CreateDirectoryW(presets.Path().c_str(), nullptr);
  view.seconds = "09";
  view.changeTimeVisible = true;
  Press(MainControl::ChangeTimeButton);
  ASSERT_EQ(view.notices.size(), 1u);
  EXPECT_EQ(view.notices[0], kSettingsNotSavedNotice);
  EXPECT_NE(view.notices[0], kTimeChangedNotice);
  Press(MainControl::ResetLink);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "09"}));
}

// Empty presets read as zero, so the first tick is already the end and shows 00:00:01, the second
// that passed. The next timer due is the ringtone check, and the first count-up tick after it
// still shows 01.
TEST_F(CountdownEngineTest, PresetsOfZeroEndAtTheFirstTickShowingTheSecondThatPassed) {
  SetPresets("", "", "");
  Press(MainControl::StartButton);
  FireNext();
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "01"}));
  EXPECT_TRUE(engine.Finished());
  EXPECT_EQ(FireNext(), MainWindowTimer::RingtoneEnd);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "01"}));
}

// 0.9 and 1.7 truncate to 0 and 1, and x reads as 0. That is one minute, so the first tick shows
// 00:00:59.
TEST_F(CountdownEngineTest, PresetsAreReadAsTruncatedNumbers) {
  SetPresets("0.9", "1.7", "x");
  Press(MainControl::StartButton);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "59"}));
}

// 24:60:60 is 86400 + 3600 + 60 = 90060 s, or 25:01:00, and one tick leaves 25:00:59. Hours are
// not wrapped at 24, so 100 hours past the end shows the three digits 100.
TEST_F(CountdownEngineTest, ADayOrMoreShowsTotalHours) {
  SetPresets("24", "60", "60");  // the most the boxes accept: 25 hours and 1 minute
  Press(MainControl::StartButton);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"25", "00", "59"}));
  Press(MainControl::ResetLink);
  SetPresets("00", "00", "01");
  Press(MainControl::StartButton);
  Ticks(1);
  clock.Advance(100LL * 3600 * 1000);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"100", "00", "00"}));
}

// With ringing off, the end skips the sound and its 100 ms check, but the digits still turn red
// and the count-up still starts.
TEST_F(CountdownEngineTest, EndWithoutTheReminderIsSilentButStillRedAndCounting) {
  view.ringAtEnd = false;
  Press(MainControl::StartButton);
  Ticks(3);
  EXPECT_EQ(std::count(device.log.begin(), device.log.end(), "play Tovik"), 0);
  EXPECT_EQ(view.linkText, "提醒");
  EXPECT_TRUE(view.red);
  EXPECT_TRUE(timers.Active(MainWindowTimer::CountUp));
  EXPECT_FALSE(timers.Active(MainWindowTimer::RingtoneEnd));
}

// A press inside the 200 ms wait between the sound and the red digits replaces the end. There is
// no red and no count-up, and the state the press set remains.
TEST_F(CountdownEngineTest, APressDuringTheEndWaitWins) {
  const struct {
    const char* name;
    MainControl press;
    const char* tip;
    DigitTexts digits;
  } cases[] = {
      {"start", MainControl::StartButton, "暂停", {"00", "00", "00"}},
      {"reset", MainControl::ResetLink, "启动", {"00", "00", "03"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with a reset and a fresh start of the 3-second preset.
    Press(MainControl::ResetLink);
    Press(MainControl::StartButton);
    view.onDelay = [&](int ms) {
      if (ms == 200) Press(c.press);
    };
    Ticks(3);
    view.onDelay = nullptr;
    EXPECT_EQ(view.tipText, c.tip);
    EXPECT_FALSE(view.red);
    EXPECT_FALSE(engine.Finished());
    EXPECT_FALSE(timers.Active(MainWindowTimer::CountUp));
    EXPECT_EQ(view.Digits(), c.digits);
  }
  // The start that won counts down as any other.
  Press(MainControl::ResetLink);
  Press(MainControl::StartButton);
  view.onDelay = [&](int ms) {
    if (ms == 200) Press(MainControl::StartButton);
  };
  Ticks(3);
  view.onDelay = nullptr;
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "02"}));
}

// A reset pressed in the 20 ms wait of the tick that reaches the end stops that tick from ending
// the run. There is no sound and no timer left, and the boxes show the preset 01.
TEST_F(CountdownEngineTest, AResetDuringATicksDisplayWaitIsNotOverrunByTheEnd) {
  SetPresets("00", "00", "01");
  Press(MainControl::StartButton);
  view.onDelay = [&](int ms) {
    if (ms == 20) Press(MainControl::ResetLink);
  };
  FireNext();
  view.onDelay = nullptr;
  EXPECT_EQ(std::count(device.log.begin(), device.log.end(), "play Tovik"), 0);
  EXPECT_TRUE(timers.active.empty());
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "01"}));
}

TEST_F(CountdownEngineTest, ALongWaitInsideATicksDisplayDelayShowsEverySecondAndEndsOnce) {
  // The cases put the end after, inside and before the nested wait. Preset 10 gives 9 and 8
  // before, 7 for the waiting tick, 6 5 4 nested, and 3 2 1 0 1 2 3 after. Preset 05 has 1 0 1
  // nested. Preset 02 is already counting up when the wait begins.
  const struct {
    const char* name;
    Text preset;      // seconds
    int ticksBefore;  // display ticks before the one whose delay holds the long wait
    int ticksAfter;
    std::vector<std::int64_t> shown;  // what every display tick showed: down, then up
  } cases[] = {
      {"the end stays ahead", "10", 2, 7, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3}},
      {"the end passes in the wait", "05", 2, 2, {4, 3, 2, 1, 0, 1, 2, 3}},
      {"counting up", "02", 3, 2, {1, 0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Press(MainControl::ResetLink);
    SetPresets("00", "00", c.preset);
    // The log and the red count are cleared so that each case counts only its own play and its own
    // turn to red.
    device.log.clear();
    view.redTurns = 0;
    Press(MainControl::StartButton);
    std::vector<DigitTexts> shown = Ticks(c.ticksBefore);
    bool waited = false;
    view.onDelay = [&](int ms) {
      // Only the first 20 ms delay holds the long wait. The nested ticks' own 20 ms delays and the
      // 200 ms end delay pass straight through.
      if (ms != 20 || waited) return;
      waited = true;
      shown.push_back(view.Digits());  // the waiting tick's own
      for (const DigitTexts& d : WaitFiringTimers(3500)) shown.push_back(d);
    };
    while (!waited) FireNext();
    view.onDelay = nullptr;
    // After the wait, the Countdown timer is active exactly while the engine is still counting
    // down.
    EXPECT_EQ(timers.Active(MainWindowTimer::Countdown),
              engine.State() == CountdownPhase::Running);
    for (const DigitTexts& d : Ticks(c.ticksAfter)) shown.push_back(d);

    std::vector<DigitTexts> expected;
    for (std::int64_t s : c.shown) expected.push_back(DigitTextsFor(s));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(std::count(device.log.begin(), device.log.end(), "play Tovik"), 1);
    EXPECT_EQ(view.redTurns, 1);
    EXPECT_TRUE(engine.Finished());
    EXPECT_FALSE(timers.Active(MainWindowTimer::Countdown));
  }
}

// A pause and a continue happen inside the nested wait. With preset 10, the waiting tick shows 7
// and one nested tick shows 6, which is where the pause stops it. The continue re-arms the timer
// from the boxes with a full second, and the outer tick that resumes afterwards must not undo it;
// six ticks then show 5 to 0.
TEST_F(CountdownEngineTest, APauseAndContinueInALongWaitInsideATickAreNotUndoneByIt) {
  SetPresets("00", "00", "10");
  Press(MainControl::StartButton);
  Ticks(2);
  bool waited = false;
  view.onDelay = [&](int ms) {
    if (ms != 20 || waited) return;
    waited = true;
    WaitFiringTimers(1500);
    Press(MainControl::StartButton);  // paused at 6 left
    WaitFiringTimers(1500);
    Press(MainControl::StartButton);  // the run goes on from the boxes
    WaitFiringTimers(300);
  };
  while (!waited) FireNext();
  view.onDelay = nullptr;
  EXPECT_EQ(timers.Period(MainWindowTimer::Countdown), 1000u) << "as the continue armed it";
  const std::vector<DigitTexts> shown = Ticks(6);
  ASSERT_EQ(shown.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[i], DigitTextsFor(5 - i)) << "tick " << i;
  EXPECT_TRUE(engine.Finished());
}

// A start during the count-up stops the count-up timer, the ringtone check and the sound, yet
// leaves both texts reading 停止.
TEST_F(CountdownEngineTest, AStartAfterAnEndStopsTheCountUpAndTheSoundButKeepsItsTexts) {
  Press(MainControl::StartButton);
  Ticks(4);
  ASSERT_TRUE(view.red);
  Press(MainControl::StartButton);
  EXPECT_FALSE(view.red);
  EXPECT_FALSE(timers.Active(MainWindowTimer::CountUp));
  EXPECT_FALSE(timers.Active(MainWindowTimer::RingtoneEnd));
  EXPECT_TRUE(device.open.empty());
  EXPECT_EQ(view.linkText, "停止");
  EXPECT_EQ(view.previewText, "停止");
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "02"}));
  // This press pauses the new run, so three ticks leave 02.
  Press(MainControl::StartButton);
  Ticks(3);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "02"}));
  // The link left reading "停止" only stops, then both texts go back.
  Press(MainControl::ReminderLink);
  EXPECT_EQ(view.linkText, "提醒");
  EXPECT_EQ(view.previewText, "试听");
  EXPECT_TRUE(device.open.empty());
}

// The ringtone check ends playback only once the device reports the sound stopped. It then closes
// the device, restores both texts and kills its own timer. Two presses in a row play the sound and
// then stop it.
TEST_F(CountdownEngineTest, TheReminderLinkPlaysUntilTheSoundStopsOrIsPressedAgain) {
  Press(MainControl::ReminderLink);
  EXPECT_EQ(device.PlayingPath(kAlias), view.ringtonePath);
  EXPECT_EQ(view.linkText, "停止");
  EXPECT_EQ(view.previewText, "停止");
  EXPECT_EQ(timers.Period(MainWindowTimer::RingtoneEnd), 100u);
  engine.CheckRingtoneEnd();
  EXPECT_EQ(view.linkText, "停止") << "still playing";
  device.Finish(kAlias);
  engine.CheckRingtoneEnd();
  EXPECT_EQ(view.linkText, "提醒");
  EXPECT_EQ(view.previewText, "试听");
  EXPECT_FALSE(timers.Active(MainWindowTimer::RingtoneEnd));
  EXPECT_TRUE(device.open.empty()) << "the ended device is closed";

  Press(MainControl::ReminderLink);
  Press(MainControl::ReminderLink);
  EXPECT_TRUE(device.open.empty());
  EXPECT_EQ(view.linkText, "提醒");
  EXPECT_EQ(view.previewText, "试听");
  EXPECT_FALSE(timers.Active(MainWindowTimer::RingtoneEnd));
}

// A preview still playing when the end comes is closed and opened again, so the reminder starts
// from the beginning; the log shows close, open and play in that order.
TEST_F(CountdownEngineTest, AnEndDuringAPreviewRestartsTheSound) {
  Press(MainControl::StartButton);
  Ticks(2);
  engine.PlayReminder();
  device.log.clear();
  Ticks(1);
  const std::vector<Text> expected = {"close Tovik", "open " + view.ringtonePath + " Tovik",
                                      "play Tovik"};
  EXPECT_EQ(device.log, expected);
}

// The limits are 24 hours, 60 minutes and 60 seconds. Anything above them gets the warning and the
// file keeps 00:00:03. Values within them, including -5 and a one-digit 7, are saved exactly as
// typed.
TEST_F(CountdownEngineTest, ChangeTimeConfirmationSavesOnlyATimeWithinTheLimits) {
  const struct {
    DigitTexts typed;
    bool saved;
  } cases[] = {
      {{"25", "00", "00"}, false},
      {{"00", "61", "00"}, false},
      {{"00", "00", "61"}, false},
      {{"24", "60", "60"}, true},
      {{"01", "-5", "7"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.hours + ":" + c.typed.minutes + ":" + c.typed.seconds);
    SetPresets("00", "00", "03");
    view.notices.clear();
    view.hours = c.typed.hours;
    view.minutes = c.typed.minutes;
    view.seconds = c.typed.seconds;
    view.changeTimeVisible = true;
    Press(MainControl::ChangeTimeButton);
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_EQ(view.notices[0], c.saved ? "当前倒计时时间，已修改成功" : "你输入的时间不规范请重试");
    const DigitTexts file{presets.Read(kPresetHoursSection), presets.Read(kPresetMinutesSection),
                          presets.Read(kPresetSecondsSection)};
    const DigitTexts expected = c.saved ? c.typed : DigitTexts{"00", "00", "03"};
    EXPECT_EQ(file, expected);
    EXPECT_FALSE(view.changeTimeVisible);
  }
}

// Confirming while running saves the new time, but the current run keeps its own target; only the
// start after the reset uses 05:00.
TEST_F(CountdownEngineTest, AConfirmedTimeWaitsForTheNextStart) {
  Press(MainControl::StartButton);
  view.hours = "00";
  view.minutes = "05";
  view.seconds = "00";
  Press(MainControl::ChangeTimeButton);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "02"}));
  Press(MainControl::ResetLink);
  Press(MainControl::StartButton);
  Ticks(1);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "04", "59"}));
}

// Warnings come only for values over the limits, not for negatives, and the box text is never
// corrected. No new notice is shown while one is already visible.
TEST_F(CountdownEngineTest, TypingBeyondALimitWarnsAtOnceButNotOverAVisibleNotice) {
  const struct {
    DigitBox box;
    const char* text;
    bool warns;
  } cases[] = {
      {DigitBox::Seconds, "61", true}, {DigitBox::Seconds, "60", false},
      {DigitBox::Minutes, "61", true}, {DigitBox::Hours, "25", true},
      {DigitBox::Hours, "24", false},  {DigitBox::Minutes, "-9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    view.notices.clear();
    view.Box(c.box) = c.text;
    engine.ValidateTimeInput(c.box);
    EXPECT_EQ(view.notices.size(), c.warns ? 1u : 0u);
    EXPECT_EQ(view.Box(c.box), c.text) << "the text stays as typed";
  }
  view.notices.clear();
  view.noticeVisible = true;
  view.seconds = "99";
  engine.ValidateTimeInput(DigitBox::Seconds);
  EXPECT_TRUE(view.notices.empty());
}

// A second focus leaves the visible button alone, as changeTimeShows counts. The button is also
// hidden by padding, by a press on the window background and by a display tick.
TEST_F(CountdownEngineTest, FocusShowsTheChangeTimeButtonAndLeavingPadsTheBox) {
  engine.OnTimeDigitFocus();
  EXPECT_TRUE(view.changeTimeVisible);
  engine.OnTimeDigitFocus();
  EXPECT_EQ(view.changeTimeShows, 1) << "a visible button is left where it is";
  view.minutes = "7";
  engine.PadTimeDigit(DigitBox::Minutes);
  EXPECT_EQ(view.minutes, "07");
  EXPECT_FALSE(view.changeTimeVisible);

  view.changeTimeVisible = true;
  Press(MainControl::Window);
  EXPECT_FALSE(view.changeTimeVisible) << "a press on the background hides it";
  view.changeTimeVisible = true;
  Press(MainControl::StartButton);
  Ticks(1);
  view.changeTimeVisible = true;
  Ticks(1);
  EXPECT_FALSE(view.changeTimeVisible) << "a tick hides it";
}

// During the count-up each tick rewrites the boxes from the time since the end, so typed digits
// last only until the next tick.
TEST_F(CountdownEngineTest, DigitsTypedDuringTheCountUpAreReplacedAtTheNextTick) {
  Press(MainControl::StartButton);
  Ticks(3);
  view.seconds = "42";
  Ticks(1);
  EXPECT_EQ(view.seconds, "01");
}

// The view counts SetDigitText calls. From 01:00:10 to 01:00:09 and then to 01:00:08, only the
// seconds box changes, so each tick adds one set and the press itself adds none.
TEST_F(CountdownEngineTest, ATickSetsOnlyTheBoxesWhoseDigitsChange) {
  SetPresets("01", "00", "10");
  view.digitSets = 0;
  Press(MainControl::StartButton);
  Ticks(1);  // 01:00:09 after 01:00:10: the hours and minutes stay
  EXPECT_EQ(view.digitSets, 1);
  Ticks(1);
  EXPECT_EQ(view.digitSets, 2);
}

}  // namespace
}  // namespace tovik::test
