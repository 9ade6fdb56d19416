/*
 * Checks ComputeMainLayout, which maps a work-area width and height to a MainLayout of placements
 * and font sizes for the main window's controls. Two tests pin exact values for the normal 900 ×
 * 600 layout and the large one at 1920 × 1040. The rest check rules across sizes: which layout is
 * chosen, how far the large one shrinks, and that controls stay inside the window and apart.
 * Nested placements are relative to their parent, so the helpers translate them into window
 * coordinates before comparing.
 */
#include "app/main_layout.h"

#include <gtest/gtest.h>

namespace tovik::test {
namespace {

// Fails with the label what if any edge of inner falls outside a width by height area that starts
// at 0, 0.
void ExpectInside(const Placement& inner, int width, int height, const char* what) {
  EXPECT_GE(inner.left, 0) << what;
  EXPECT_GE(inner.top, 0) << what;
  EXPECT_LE(inner.left + inner.width, width) << what;
  EXPECT_LE(inner.top + inner.height, height) << what;
}

// The comparisons are strict, so rectangles that only share an edge do not count as overlapping.
bool Overlap(const Placement& a, const Placement& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// Adds only the parent's own offset; a grandchild needs two calls, as the digits and link labels
// below use.
Placement InWindow(const Placement& child, const Placement& parent) {
  return {parent.left + child.left, parent.top + child.top, child.width, child.height};
}

TEST(MainLayoutTest, TheNormalSizeGivesTheBuiltPositions) {
  // At 900 × 600 the caption panel sits at 900 − 185 = 715, and the 560-wide time display is
  // centred at (900 − 560) / 2 = 170. Digits and dots are placed relative to their containers.
  const MainLayout l = ComputeMainLayout(900, 600);
  EXPECT_FALSE(l.large);
  EXPECT_EQ(l.captionPanelLeft, 715);
  EXPECT_EQ(l.titles[0], (Placement{50, 70, 800, 60}));
  EXPECT_EQ(l.titles[1], (Placement{50, 125, 800, 60}));
  EXPECT_EQ(l.timeDisplay, (Placement{170, 220, 560, 160}));
  EXPECT_EQ(l.digitContainer, (Placement{10, 10, 540, 140}));
  EXPECT_EQ(l.digits[0], (Placement{0, 10, 150, 120}));
  EXPECT_EQ(l.digits[1], (Placement{195, 10, 150, 120}));
  EXPECT_EQ(l.digits[2], (Placement{390, 10, 150, 120}));
  EXPECT_EQ(l.dots[0], (Placement{368, 50, 20, 20}));
  EXPECT_EQ(l.dots[1], (Placement{368, 90, 20, 20}));
  EXPECT_EQ(l.dots[2], (Placement{173, 50, 20, 20}));
  EXPECT_EQ(l.dots[3], (Placement{173, 90, 20, 20}));
  EXPECT_EQ(l.controlBar, (Placement{300, 430, 300, 100}));
  EXPECT_EQ(l.linkBar, (Placement{30, 20, 240, 60}));
  EXPECT_EQ(l.ring, (Placement{113, 13, 74, 74}));
  EXPECT_EQ(l.innerCircle, (Placement{4, 4, 66, 66}));
  EXPECT_EQ(l.linkLefts[0], 25);
  EXPECT_EQ(l.linkLefts[1], 171);
  EXPECT_EQ(l.changeTimeButton, (Placement{380, 200, 140, 40}));
  // The 68-wide button centred in the 66-wide inner circle lands at (66 − 68) / 2 = −1.
  EXPECT_EQ(l.startButton, (Placement{-1, -1, 68, 68}));
  EXPECT_EQ(l.digitFontSize, 100);
  EXPECT_EQ(l.titleFontSizes[0], 30);
  EXPECT_EQ(l.titleFontSizes[1], 30);
}

TEST(MainLayoutTest, TheLargeLayoutAtFullHd) {
  const MainLayout l = ComputeMainLayout(1920, 1040);
  EXPECT_TRUE(l.large);
  EXPECT_EQ(l.captionPanelLeft, 1735);
  EXPECT_EQ(l.titles[0], (Placement{50, 70, 1820, 100}));
  EXPECT_EQ(l.titles[1], (Placement{50, 180, 1820, 100}));
  EXPECT_EQ(l.timeDisplay, (Placement{460, 435, 1000, 290}));
  EXPECT_EQ(l.digitContainer, (Placement{10, 10, 980, 270}));
  // The boxes start at top −5, reaching out above their container.
  EXPECT_EQ(l.digits[0], (Placement{10, -5, 280, 254}));
  EXPECT_EQ(l.digits[1], (Placement{350, -5, 280, 254}));
  EXPECT_EQ(l.digits[2], (Placement{690, -5, 280, 254}));
  EXPECT_EQ(l.dots[0], (Placement{655, 90, 30, 30}));
  EXPECT_EQ(l.dots[1], (Placement{655, 170, 30, 30}));
  EXPECT_EQ(l.dots[2], (Placement{315, 90, 30, 30}));
  EXPECT_EQ(l.dots[3], (Placement{315, 170, 30, 30}));
  EXPECT_EQ(l.controlBar, (Placement{760, 860, 400, 120}));
  EXPECT_EQ(l.linkBar, (Placement{30, 30, 340, 60}));
  EXPECT_EQ(l.ring, (Placement{153, 13, 94, 94}));
  EXPECT_EQ(l.innerCircle, (Placement{8, 8, 78, 78}));
  EXPECT_EQ(l.linkLefts[0], 45);
  EXPECT_EQ(l.linkLefts[1], 253);
  EXPECT_EQ(l.changeTimeButton, (Placement{820, 415, 280, 40}));
  // Centred in the 78-wide inner circle: (78 − 68) / 2 = 5.
  EXPECT_EQ(l.startButton, (Placement{5, 5, 68, 68}));
  EXPECT_EQ(l.digitFontSize, 200);
  EXPECT_EQ(l.titleFontSizes[0], 80);
  EXPECT_EQ(l.titleFontSizes[1], 60);
}

TEST(MainLayoutTest, EveryOtherWidthGetsTheLargeLayoutAtFullScaleWhereItFits) {
  // A width of exactly 900 keeps the normal layout even at height 2000; the other widths here take
  // the large one. displayLeft follows (width − 1000) / 2: 0 at 1000, and 460 at both 1920 and
  // 1921 after truncation.
  const struct {
    int width, height;
    bool large;
    int displayLeft, displayTop;
  } cases[] = {
      {900, 2000, false, 170, 920},     // exactly 900 is normal whatever the height
      {1000, 770, true, 0, 300},        // the smallest window of the full-scale layout
      {1921, 1041, true, 460, 435},     // odd sizes: (921 / 2, 811 / 2) truncated
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const MainLayout l = ComputeMainLayout(c.width, c.height);
    EXPECT_EQ(l.large, c.large);
    // UsesLargeLayout must agree with the flag that the full computation sets.
    EXPECT_EQ(UsesLargeLayout(c.width, c.height), c.large);
    EXPECT_EQ(l.digitFontSize, c.large ? 200 : 100);
    EXPECT_EQ(l.timeDisplay.left, c.displayLeft);
    EXPECT_EQ(l.timeDisplay.top, c.displayTop);
    // The caption panel's left is the width less 185 in every case, which keeps it against the
    // right edge.
    EXPECT_EQ(l.captionPanelLeft, c.width - 185);
  }
}

// Below 1000 x 770 the large layout shrinks only as far as it must: a larger work area never
// gets smaller digits, and the digits never go below the normal layout's 100.
TEST(MainLayoutTest, SmallerWorkAreasGetTheLargestDigitsThatFit) {
  // Each case bounds the shrunk digit size rather than fixing it. For example, 800 × 600 must land
  // between 140 and 145, and 640 × 480 stops at the floor of 100.
  const struct {
    int width, height;
    int minDigits, maxDigits;
  } cases[] = {
      {800, 600, 140, 145},    {899, 600, 140, 145},   {1024, 738, 190, 195},
      {1366, 728, 190, 195},   {1280, 720, 185, 190},  {999, 900, 190, 192},
      {1280, 769, 199, 200},   {640, 480, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const MainLayout l = ComputeMainLayout(c.width, c.height);
    EXPECT_TRUE(l.large);
    EXPECT_GE(l.digitFontSize, c.minDigits);
    EXPECT_LE(l.digitFontSize, c.maxDigits);
    // Each digit box is wide enough for its two digits at that size.
    EXPECT_GE(l.digits[1].width, l.digitFontSize * 280 / 200);
    EXPECT_GE(l.titleFontSizes[0], 30);
    EXPECT_GE(l.titleFontSizes[1], 30);
  }
  int last = 0;
  // Steps the height by 7 from 600 to 800 at width 1366, and the size must never drop. last starts
  // at 0, so the first step passes.
  for (int height = 600; height <= 800; height += 7) {
    const int size = ComputeMainLayout(1366, height).digitFontSize;
    EXPECT_GE(size, last) << height;
    last = size;
  }
}

// Maximised on small and very large work areas, everything stays in the window and nothing
// that the user reads or presses overlaps.
TEST(MainLayoutTest, MaximisedLayoutsKeepEverythingInsideAndApart) {
  const struct {
    int width, height;
  } areas[] = {{800, 600},  {901, 640},   {1024, 738},  {1024, 768},
               {1366, 728}, {1280, 720},  {3840, 2120}, {3840, 2160}};
  for (const auto& a : areas) {
    SCOPED_TRACE(a.width);
    const MainLayout l = ComputeMainLayout(a.width, a.height);
    const Placement display = l.timeDisplay;
    // The digits sit two levels deep: they are placed in the container, which is placed in the
    // display.
    const Placement container = InWindow(l.digitContainer, display);
    Placement digits[3];
    for (int i = 0; i < 3; ++i) digits[i] = InWindow(l.digits[i], container);
    const Placement bar = l.controlBar;
    const Placement ring = InWindow(l.ring, bar);
    // The caption panel is taken as the fixed kCaptionPanelWidth by kCaptionPanelHeight at the top
    // of the window, from captionPanelLeft.
    const Placement caption = {l.captionPanelLeft, 0, kCaptionPanelWidth, kCaptionPanelHeight};
    ExpectInside(l.titles[0], a.width, a.height, "title 1");
    ExpectInside(l.titles[1], a.width, a.height, "title 2");
    ExpectInside(display, a.width, a.height, "time display");
    for (const Placement& digit : digits) ExpectInside(digit, a.width, a.height, "digits");
    ExpectInside(bar, a.width, a.height, "control bar");
    ExpectInside(caption, a.width, a.height, "caption");
    ExpectInside(l.changeTimeButton, a.width, a.height, "change-time button");
    EXPECT_FALSE(Overlap(digits[0], digits[1]));
    EXPECT_FALSE(Overlap(digits[1], digits[2]));
    EXPECT_FALSE(Overlap(l.titles[1], display));
    EXPECT_FALSE(Overlap(display, bar));
    // The title boxes may touch; their lines of text must not.
    EXPECT_GE(l.titles[1].top - l.titles[0].top, l.titleFontSizes[0] + 10);
    for (int i = 0; i < 4; ++i) {
      const Placement dot = InWindow(l.dots[i], display);
      for (const Placement& digit : digits) EXPECT_FALSE(Overlap(dot, digit)) << "dot " << i;
    }
    // Each link label is taken as 46 by 60 at its left within the link bar, inside the control
    // bar. At 900 × 600 the first link spans x 355 to 401 and the ring spans 413 to 487.
    EXPECT_FALSE(Overlap(ring, InWindow({l.linkLefts[0], 0, 46, 60}, InWindow(l.linkBar, bar))));
    EXPECT_FALSE(Overlap(ring, InWindow({l.linkLefts[1], 0, 46, 60}, InWindow(l.linkBar, bar))));
  }
}

}  // namespace
}  // namespace tovik::test
