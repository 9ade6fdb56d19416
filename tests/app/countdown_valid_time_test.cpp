// A start or a continue counts only a time within the limits the change-time check applies.
#include <gtest/gtest.h>

#include "app/countdown_engine.h"
#include "tests/app/countdown_doubles.h"
#include "tests/support/files.h"

namespace tovik::test {
namespace {

// Drives the CountdownRig's engine through its main controls and a fake clock, with the presets
// and the boxes both at 00:00:30.
class CountdownValidTimeTest : public ::testing::Test, protected CountdownRig {
 protected:
  CountdownValidTimeTest() {
    engine.SetPresets({"00", "00", "30"});
    view.hours = "00";
    view.minutes = "00";
    view.seconds = "30";
  }

  void Press(MainControl control) { engine.OnMainButtonDown(control); }
  // One tick stands for one second: the clock moves 1000 ms before the engine handles the tick.
  void Tick() {
    clock.Advance(1000);
    engine.CountdownTick();
  }
  // Writes straight into the view's boxes, as typing would, with no confirm step.
  void Type(const DigitTexts& typed) {
    view.hours = typed.hours;
    view.minutes = typed.minutes;
    view.seconds = typed.seconds;
  }

};

// Typed and not confirmed; the boxes show at once what counts, and a second later one less.
TEST_F(CountdownValidTimeTest, AStartCountsTheTypedTimeOnlyWhenEachPartIsWithinItsLimit) {
  const struct {
    const char* name;
    DigitTexts typed;
    DigitTexts counted;
    DigitTexts afterOneSecond;
  } cases[] = {
      {"seconds 75", {"00", "00", "75"}, {"00", "00", "30"}, {"00", "00", "29"}},
      {"minutes 61", {"00", "61", "05"}, {"00", "00", "30"}, {"00", "00", "29"}},
      {"hours 25", {"25", "00", "05"}, {"00", "00", "30"}, {"00", "00", "29"}},
      {"the limits themselves", {"24", "60", "60"}, {"24", "60", "60"}, {"25", "00", "59"}},
      {"a valid typed time", {"00", "00", "05"}, {"00", "00", "05"}, {"00", "00", "04"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset first, so each case starts stopped on the presets rather than from the previous case's
    // run.
    Press(MainControl::ResetLink);
    Type(c.typed);
    Press(MainControl::StartButton);
    // An out-of-range part does not stop the start; the engine runs from the 00:00:30 preset
    // instead.
    ASSERT_EQ(engine.State(), CountdownPhase::Running);
    EXPECT_EQ(view.Digits(), c.counted);
    // For 24:60:60 the count is 86400 + 3600 + 60 = 90060 seconds, so one second later the boxes
    // read 90059 seconds as 25:00:59.
    Tick();
    EXPECT_EQ(view.Digits(), c.afterOneSecond);
  }
}

TEST_F(CountdownValidTimeTest, AContinueWithAValueBeyondItsLimitGoesOnFromThePause) {
  // Five ticks from 30 leave 25, and the second press pauses.
  Press(MainControl::StartButton);
  for (int i = 0; i < 5; ++i) Tick();
  ASSERT_EQ(view.Digits(), (DigitTexts{"00", "00", "25"}));
  Press(MainControl::StartButton);
  ASSERT_EQ(engine.State(), CountdownPhase::Paused);
  // 75 is past the seconds limit, so the next press resumes from the paused 25 and ignores the
  // typed value.
  view.seconds = "75";
  Press(MainControl::StartButton);
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "25"}));
  Tick();
  EXPECT_EQ(view.Digits(), (DigitTexts{"00", "00", "24"}));
}

}  // namespace
}  // namespace tovik::test
