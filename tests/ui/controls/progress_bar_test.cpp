/*
 * Tests the progress bar's free arithmetic (rounding, filled width and the label template) and
 * then the ProgressBar control on a PictureControlTest host window. Controls are created on the
 * fixture's window and painted with Redraw, and their pixels are read back with Pixel and Count;
 * host.composedFor records each composition. Timers are driven by calling OnControlTimer directly,
 * except in one test that runs the real message loop. Change-handler calls are collected in a
 * function-local static vector.
 */
#include "ui/controls/progress_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/image_holder.h"
#include "tests/ui/controls/picture_control_fixture.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

// RGB puts red in the low byte, so this is 0x0000FF as a COLORREF.
constexpr std::int32_t kRed = RGB(255, 0, 0);

// --- Arithmetic ----------------------------------------------------------------------------

TEST(ProgressArithmetic, RoundingIsHalfAwayFromZeroAfterANudge) {
  struct Case {
    double value;
    std::int32_t rounded;
  };
  // Values a hair below .5, such as 2.4999999999995, are nudged up before rounding and give 3.
  // Exact halves go away from zero in both signs.
  for (const Case& c : {Case{12.5, 13}, Case{-12.5, -13}, Case{2.4999999999995, 3},
                        Case{2.4, 2}, Case{-2.4, -2}, Case{0, 0}, Case{66.6667, 67}}) {
    EXPECT_EQ(RoundProgress(c.value), c.rounded) << c.value;
  }
}

TEST(ProgressArithmetic, FilledWidthMeasuresWithASinglePrecisionUnit) {
  // The unit is the maximum divided by the width, in float, and the fill is the value divided by
  // that unit. For example, 1 of 8 across 80 uses a unit of 0.1 and gives 10. A value above the
  // maximum is not clamped (225), and a zero maximum or width gives 0.
  struct Case {
    std::int32_t value, maximum, width, filled;
  };
  for (const Case& c : {Case{45, 100, 150, 67},  // 45 / 0.6666667f = 67.4999...
                        Case{1, 8, 80, 10}, Case{0, 100, 150, 0}, Case{100, 100, 390, 390},
                        Case{150, 100, 150, 225}, Case{50, 0, 150, 0}, Case{50, 100, 0, 0}}) {
    EXPECT_EQ(FilledWidth(c.value, c.maximum, c.width), c.filled)
        << c.value << "/" << c.maximum << " of " << c.width;
  }
}

TEST(ProgressArithmetic, LabelReplacesEveryDollarWithTheRoundedPercentage) {
  struct Case {
    const char* textTemplate;
    std::int32_t value, maximum;
    const char* label;
  };
  // Each $ becomes the rounded percentage: 1 of 8 is 12.5 and gives 13, 2 of 3 gives 67, 150 of
  // 100 gives 150 and a zero maximum gives 0. A template without $ is returned as is.
  for (const Case& c : {Case{"$%", 45, 100, "45%"}, Case{"$%", 1, 8, "13%"},
                        Case{"$%", 2, 3, "67%"}, Case{"$ / $", 50, 100, "50 / 50"},
                        Case{"$%", 150, 100, "150%"}, Case{"已下载", 5, 10, "已下载"},
                        Case{"$%", 5, 0, "0%"}}) {
    EXPECT_EQ(ProgressLabel(c.textTemplate, c.value, c.maximum), c.label) << c.textTemplate;
  }
  // An empty template behaves as "$%" for every value from 0 to 100.
  for (std::int32_t value = 0; value <= 100; ++value) {
    EXPECT_EQ(ProgressLabel("", value, 100), ProgressLabel("$%", value, 100));
  }
}

// --- Control -------------------------------------------------------------------------------

class ProgressBarTest : public PictureControlTest {
 protected:
  // The updater's bar, red: a rectangle track whose empty part is not painted.
  void MakeUpdaterBar(ProgressBar& bar, std::int32_t value) {
    // Create returns the control's index on the window, 1 for the first control. Redraw(9) then
    // paints the control so that Pixel can read it.
    ASSERT_EQ(bar.Create(window, {.left = 5, .top = 10, .width = 390, .height = 5,
                                  .value = value, .trackColor = 0xECECEC, .trackAlpha = 255,
                                  .barColor = kRed, .barAlpha = 255, .borderColor = 0xECECEC,
                                  .barShape = 1}),
              1);
    bar.Redraw(9);
  }
  // Calls the timer handler directly instead of waiting for WM_TIMER, so each call is exactly one
  // tick.
  void Tick(ProgressBar& bar, UINT_PTR id) { bar.OnControlTimer(window, WM_TIMER, id, 0); }
};

TEST_F(ProgressBarTest, CreateStoresTheFieldsWithTheirDefaults) {
  ProgressBar bar;
  // Without options, Create uses 150x16 and a maximum of 100. The track colour and alpha double as
  // the back colour, the template is "$%" and the gradient is plain, and the bar colour becomes
  // LastBarColor.
  ASSERT_EQ(bar.Create(window), 1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::ProgressBar));
  EXPECT_EQ(bar.Width(std::nullopt), 150);
  EXPECT_EQ(bar.Height(std::nullopt), 16);
  const ProgressBarFields& f = bar.BarFields();
  EXPECT_EQ(bar.Maximum(), 100);
  EXPECT_EQ(bar.Minimum(), 0);
  EXPECT_EQ(f.barColor, 0xDDCA22);
  EXPECT_EQ(f.barAlpha, 150);
  EXPECT_EQ(f.trackColor, 0xFFFFFF);
  EXPECT_EQ(f.trackAlpha, 50);
  EXPECT_EQ(bar.BackColor(), 0xFFFFFF);
  EXPECT_EQ(bar.BackAlphaValue(), 50);
  EXPECT_EQ(bar.TextTemplate(), "$%");
  EXPECT_EQ(f.plainGradient, 1);
  EXPECT_EQ(f.cycleTimer, 0u);
  EXPECT_EQ(bar.GlowPicture(), nullptr);
  EXPECT_EQ(LastBarColor(), 0xDDCA22);

  ProgressBar custom;
  // Giving gradientColor2, even as 0, turns plainGradient off. The second bar gets index 2, and
  // LastBarColor follows it.
  ASSERT_EQ(custom.Create(window, {.top = 40, .barColor = kRed, .gradientColor2 = 0}), 2);
  EXPECT_EQ(custom.BarFields().plainGradient, 0);
  EXPECT_EQ(LastBarColor(), kRed);
  // A second Create on a live bar returns its index and ignores the new maximum.
  EXPECT_EQ(bar.Create(window, {.maximum = 5}), 1);
  EXPECT_EQ(bar.Maximum(), 100);

  TestWindow plain(DefWindowProcA);
  ProgressBar other;
  // On a plain DefWindowProcA window, Create returns 0, stores nothing and leaves LastBarColor at
  // the last bar made.
  EXPECT_EQ(other.Create(plain.handle(), {.maximum = 7, .barColor = 1}), 0);
  EXPECT_EQ(other.Maximum(), 0);
  EXPECT_EQ(LastBarColor(), kRed);
}

TEST_F(ProgressBarTest, FillFollowsTheValueAndIsCutAtTheTrack) {
  struct Case {
    std::int32_t value;
    int lastRedX;  // -1: none
  };
  // In the 390-wide bar, half the value fills to about x 194 and the full value to about 388. 150
  // of 100 stops at the same column because the fill is cut at the track, and EXPECT_NEAR allows
  // one pixel either way.
  for (const Case& c : {Case{0, -1}, Case{50, 194}, Case{100, 388}, Case{150, 388}}) {
    ProgressBar bar;
    MakeUpdaterBar(bar, c.value);
    int last = -1;
    for (int x = 0; x < 390; ++x) {
      // y 2 is inside the bar, below row 0, which the outline check uses; the last reddish column
      // marks where the fill ends.
      if (IsReddish(Pixel(1, x, 2))) last = x;
    }
    EXPECT_NEAR(last, c.lastRedX, 1) << c.value;
    // The outline is drawn; the empty track behind the fill is not painted.
    EXPECT_GT(AlphaOf(Pixel(1, 300, 0)), 0) << c.value;
    if (c.value < 100) {
      EXPECT_EQ(AlphaOf(Pixel(1, 300, 2)), 0) << c.value;
    }
    bar.Destroy();
  }
}

TEST_F(ProgressBarTest, ZeroMaximumOrWidthShowsAnEmptyBar) {
  ProgressBar noMaximum, noWidth;
  ASSERT_EQ(noMaximum.Create(window, {.maximum = 0, .value = 5, .barColor = kRed,
                                      .barAlpha = 255, .showText = 1, .barShape = 1}),
            1);
  ASSERT_EQ(noWidth.Create(window, {.top = 40, .width = 0, .value = 5, .showText = 1}), 2);
  noMaximum.Redraw(9);
  noWidth.Redraw(9);
  // Control 1 shows no red even though its value is 5 and its bar is red, because its maximum is
  // 0. SetMaximum(0) returns 0.
  EXPECT_EQ(Count(1, 150, 16, IsReddish), 0);
  EXPECT_EQ(noMaximum.SetMaximum(0), 0);
}

TEST_F(ProgressBarTest, RoundedAndCapsuleShapesPaintTheEmptyTrackAndTheRectangleDoesNot) {
  for (std::int32_t shape : {0, 1, 2, 3}) {
    ProgressBar bar;
    ASSERT_EQ(bar.Create(window, {.left = 10, .top = 10, .width = 150, .height = 16,
                                  .value = 20, .trackColor = 0xFF0000, .trackAlpha = 255,
                                  .barShape = shape}),
              1);
    bar.Redraw(9);
    // Shapes 0 and 2 paint the empty track at x 120, beyond the 20-percent fill; shapes 1 and 3
    // leave it transparent.
    const bool painted = shape == 0 || shape == 2;
    EXPECT_EQ(AlphaOf(Pixel(1, 120, 8)) > 0, painted) << shape;
    bar.Destroy();
  }
}

TEST_F(ProgressBarTest, TheLabelIsDrawnOnlyWhenAsked) {
  ProgressBar plain, labelled;
  ProgressBarOptions options{.left = 10, .top = 10, .width = 150, .height = 30, .value = 45,
                             .barShape = 1};
  ASSERT_EQ(plain.Create(window, options), 1);
  options.top = 60;
  options.showText = 1;
  ASSERT_EQ(labelled.Create(window, options), 2);
  plain.SetFont({.color = kRed, .size = 16});
  labelled.SetFont({.color = kRed, .size = 16});
  plain.Redraw(9);
  labelled.Redraw(9);
  // Both bars use a red font, but only the bar created with showText draws its label, so only
  // control 2 has red pixels.
  EXPECT_EQ(Count(1, 150, 30, IsReddish), 0);
  EXPECT_GT(Count(2, 150, 30, IsReddish), 10);
}

std::vector<std::vector<INT_PTR>>& Changes() {
  static std::vector<std::vector<INT_PTR>> changes;
  return changes;
}
// Records the window, control index and new value of each call, so the test can compare the full
// history.
LRESULT CALLBACK NoteChange(HWND window, INT_PTR index, int value) {
  Changes().push_back({reinterpret_cast<INT_PTR>(window), index, value});
  return 0;
}

TEST_F(ProgressBarTest, ValueRedrawsAndCallsTheHandlerOnlyOnAChange) {
  ProgressBar bar;
  MakeUpdaterBar(bar, 10);
  bar.SetChangeHandler(&NoteChange);
  Changes().clear();
  host.composedFor.clear();
  // Setting the value the bar already has returns it without composing or calling the handler. A
  // new value composes once and calls the handler with the host window, index 1 and 60.
  EXPECT_EQ(bar.Value(10), 10);
  EXPECT_TRUE(host.composedFor.empty());
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(bar.Value(60), 60);
  EXPECT_EQ(host.composedFor.size(), 1u);
  EXPECT_EQ(Changes(), (std::vector<std::vector<INT_PTR>>{
                           {reinterpret_cast<INT_PTR>(window), 1, 60}}));
  EXPECT_EQ(bar.Value(), 60);

  // Lowering the maximum below the value clamps the value to 40 and redraws, without calling the
  // handler.
  EXPECT_EQ(bar.SetMaximum(40), 40);
  EXPECT_EQ(bar.Value(), 40);
  EXPECT_EQ(Changes().size(), 1u);  // not called for the drop
  EXPECT_EQ(host.composedFor.size(), 2u);
}

TEST_F(ProgressBarTest, SetColorsStoresWithoutRedrawAndTheCapsuleKeepsTheLastBarColour) {
  ProgressBar bar;
  ASSERT_EQ(bar.Create(window, {.barColor = kRed, .barShape = 2}), 1);
  host.composedFor.clear();
  // SetColors stores the colours without composing, and it leaves LastBarColor alone. It starts no
  // cycle timer even though a glow style is given.
  EXPECT_EQ(bar.SetColors({.barColor = 0x00FF00, .glowStyle = 2}), 2);
  EXPECT_EQ(bar.BarFields().barColor, 0x00FF00);
  EXPECT_EQ(bar.BarFields().barShape, 2);
  EXPECT_TRUE(host.composedFor.empty());
  EXPECT_EQ(LastBarColor(), kRed);
  EXPECT_EQ(bar.GlowPicture(), nullptr);  // the picture stays as Create left it
  EXPECT_EQ(bar.BarFields().cycleTimer, 0u);
}

TEST_F(ProgressBarTest, GlowStylesLoadTheirPictures) {
  struct Case {
    std::int32_t style;
    int width, height;
  };
  // Each glow style loads a picture of its own size and places it at glowX = -width, one width
  // left of the bar. The cycle timer starts as well.
  for (const Case& c : {Case{1, 90, 24}, Case{2, 161, 28}, Case{3, 126, 23}}) {
    ProgressBar bar;
    ASSERT_EQ(bar.Create(window, {.glowStyle = c.style}), 1);
    ASSERT_NE(bar.GlowPicture(), nullptr);
    EXPECT_EQ(ImageSizeOf(bar.GlowPicture()), std::make_pair(c.width, c.height));
    EXPECT_EQ(bar.BarFields().glowX, -c.width);
    EXPECT_NE(bar.BarFields().cycleTimer, 0u);
    bar.Destroy();
  }
}

TEST_F(ProgressBarTest, AGlowPassSweepsFivePixelsATickAcrossTheFilledPartOnly) {
  ProgressBar bar;
  ASSERT_EQ(bar.Create(window, {.left = 10, .top = 10, .width = 150, .height = 24,
                                .value = 50, .barColor = 0x000080, .barAlpha = 255,
                                .barShape = 1, .glowStyle = 1}),
            1);
  bar.Redraw(9);
  const std::uint32_t fillOnly = Pixel(1, 40, 20), trackOnly = Pixel(1, 110, 20);
  const UINT_PTR cycle = bar.BarFields().cycleTimer;
  // The first cycle tick starts a pass on a separate glow timer.
  Tick(bar, cycle);
  const UINT_PTR pass = bar.BarFields().glowTimer;
  ASSERT_NE(pass, 0u);
  Tick(bar, cycle);  // a pass runs: the cycle tick does nothing
  EXPECT_EQ(bar.BarFields().glowTimer, pass);

  // Each pass tick moves the glow five pixels, so 19 ticks take glowX from -90 to 5. The fill is
  // 75 of 150 pixels, so x 40 is whitened while x 110 keeps its track colour.
  for (int i = 0; i < 19; ++i) Tick(bar, pass);  // the last draw had the glow at 0..90
  EXPECT_EQ(bar.BarFields().glowX, 5);
  EXPECT_GT(RedOf(Pixel(1, 40, 20)), RedOf(fillOnly) + 40);  // whitened
  EXPECT_EQ(Pixel(1, 110, 20), trackOnly);                   // beyond the fill
  int ticks = 19;
  while (bar.BarFields().glowTimer != 0 && ticks < 100) {
    Tick(bar, pass);
    ++ticks;
  }
  // The pass stops its own timer after 49 ticks, 245 pixels from -90, and the next cycle tick
  // restarts it from -90.
  EXPECT_EQ(ticks, 49);
  Tick(bar, 12345);  // not one of its timers
  EXPECT_EQ(bar.BarFields().glowTimer, 0u);
  Tick(bar, cycle);
  EXPECT_NE(bar.BarFields().glowTimer, 0u);
  EXPECT_EQ(bar.BarFields().glowX, -90);
}

TEST_F(ProgressBarTest, HidingStopsTheGlowAndShowingStartsOneFreshCycle) {
  ProgressBar bar;
  ASSERT_EQ(bar.Create(window, {.value = 50, .glowStyle = 1}), 1);
  Tick(bar, bar.BarFields().cycleTimer);
  Tick(bar, bar.BarFields().glowTimer);
  // Hiding kills both timers, resets glowX to minus the picture width and leaves no timers in the
  // resources.
  bar.Visible(0);
  EXPECT_EQ(bar.BarFields().cycleTimer, 0u);
  EXPECT_EQ(bar.BarFields().glowTimer, 0u);
  EXPECT_EQ(bar.BarFields().glowX, -90);
  EXPECT_TRUE(bar.Resources().timers.empty());
  bar.Visible(1);
  EXPECT_NE(bar.BarFields().cycleTimer, 0u);
  // A second show replaces the running cycle timer instead of adding one.
  SendToControl(1, window, WM_SHOWWINDOW, 1, 0);
  EXPECT_EQ(bar.Resources().timers.size(), 1u);
}

TEST_F(ProgressBarTest, TheCycleRunsThroughTheMessageLoop) {
  ProgressBar bar;
  ASSERT_EQ(bar.Create(window, {.value = 50, .glowStyle = 3}), 1);
  // Real timers, run through the message loop with a limit of 10000, move glowX above -126, the
  // width of the style 3 picture.
  EXPECT_TRUE(PumpUntil([&] { return bar.BarFields().glowX > -126; }, 10000));
  bar.Visible(0);
}

TEST_F(ProgressBarTest, DestroyClearsTheStateButKeepsTemplateAndGradients) {
  ProgressBar bar;
  ASSERT_EQ(bar.Create(window, {.value = 5, .glowStyle = 2, .textTemplate = "$ 分",
                                .gradientColor1 = 3, .gradientColor2 = 4, .boldFrame = 1}),
            1);
  bar.SetChangeHandler(&NoteChange);
  // Destroy resets the index, value, maximum, timers, handler and glow picture. It keeps the
  // template and the gradient fields, including plainGradient at 0.
  bar.Destroy();
  EXPECT_EQ(bar.ControlIndex(), 0);
  EXPECT_EQ(bar.Value(), 0);
  EXPECT_EQ(bar.Maximum(), 0);
  EXPECT_EQ(bar.BarFields().cycleTimer, 0u);
  EXPECT_EQ(bar.BarFields().changeHandler, nullptr);
  EXPECT_EQ(bar.GlowPicture(), nullptr);
  EXPECT_EQ(bar.TextTemplate(), "$ 分");
  EXPECT_EQ(bar.BarFields().gradientColor2, 4);
  EXPECT_EQ(bar.BarFields().boldFrame, 1);
  EXPECT_EQ(bar.BarFields().plainGradient, 0);
}

}  // namespace
}  // namespace tovik::test
