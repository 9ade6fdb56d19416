// The show and hide effects' frames as numbers: positions, sizes, alphas and sleeps.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "ui/window/hide_effect_frames.h"
#include "ui/window/show_effect_frames.h"

namespace tovik {
namespace {

// Takes an origin and a size, so right and bottom are exclusive: At(10, 20, 200, 100) is {10, 20,
// 210, 120}.
RECT At(int left, int top, int width, int height) {
  return RECT{left, top, left + width, top + height};
}

// Adds up sleepMs over the table; an empty table gives 0.
DWORD TotalSleep(const std::vector<EffectFrame>& frames) {
  DWORD total = 0;
  for (const EffectFrame& f : frames) total += f.sleepMs;
  return total;
}

// Keeps only each hide frame's pushed values and drops blend, bar and drawHeight, so a hide table
// compares like a show table.
std::vector<EffectFrame> Pushed(const std::vector<HideFrame>& frames) {
  std::vector<EffectFrame> pushed;
  for (const HideFrame& f : frames) pushed.push_back(f.pushed);
  return pushed;
}

TEST(ShowEffectFrames, ZoomBounceOvershootsToOnePixelShortThenSpringsBack) {
  const auto frames = ShowEffectFrames(3, At(10, 20, 200, 100));
  ASSERT_EQ(frames.size(), 10u);
  // Starts at 60 wide (30 %) and grows by 23 per frame.
  EXPECT_EQ(frames[0].width, 83);
  // Frame 4 is 60 + 5 * 23 = 175. The next step would reach 198, but frame 5 holds at 199 x 99,
  // one pixel short of the window in each direction.
  EXPECT_EQ(frames[4].width, 175);
  EXPECT_EQ(frames[5].width, 199);
  EXPECT_EQ(frames[5].height, 99);
  // Springing back takes 6 pixels of width per frame (199, 193, 187, 181), and the height goes
  // from 99 to 81, also 6 per frame.
  EXPECT_EQ(frames[6].width, 193);
  EXPECT_EQ(frames[7].width, 187);
  EXPECT_EQ(frames[8].width, 181);
  EXPECT_EQ(frames[8].height, 81);
  EXPECT_EQ(frames[8].x - frames[5].x, 9);  // 3 pixels in on each side per frame
  // Only the last frame is the exact window at alpha 255, and it sleeps 50.
  EXPECT_EQ(frames[9], (EffectFrame{10, 20, 200, 100, 255, 50}));
  EXPECT_EQ(TotalSleep(frames), 275u);
}

TEST(ShowEffectFrames, ZoomInGrowsFromTheCentre) {
  // Width goes 60 + 14 = 74 and then 88, and x moves 7 left each time (80 - 7 = 73, then 66).
  // Alpha rises 25 per frame and the sleep rises 2 per frame.
  const auto frames = ShowEffectFrames(1, At(10, 20, 200, 100));
  // 60 x 30 centred at (80, 55), steps of 14 x 7, moving out by half a step.
  EXPECT_EQ(frames[0], (EffectFrame{73, 51, 74, 37, 25, 2}));
  EXPECT_EQ(frames[1], (EffectFrame{66, 47, 88, 44, 50, 4}));
}

TEST(ShowEffectFrames, OpenFromMiddleYTruncatesTowardZero) {
  const auto frames = ShowEffectFrames(8, At(5, -101, 40, 11));
  ASSERT_EQ(frames.size(), 10u);
  // -101 + 5.5 = -95.5 starts at -95, not -96, and half-steps of 0.5 keep it there.
  EXPECT_EQ(frames[0], (EffectFrame{5, -95, 40, 1, 25, 2}));
  EXPECT_EQ(frames[8], (EffectFrame{5, -95, 40, 9, 225, 18}));
  EXPECT_EQ(frames[9], (EffectFrame{5, -101, 40, 11, 255, 20}));
}

TEST(ShowEffectFrames, StretchesMoveTheOpeningEdge) {
  const RECT window = At(100, 50, 300, 200);
  // At frame 2 each stretch is 30 % of the window: 90 of 300 wide or 60 of 200 high. Effect 5
  // keeps the right edge (100 + 300 - 90 = 310), effect 6 keeps the bottom (50 + 200 - 60 = 190),
  // and effect 9 centres (100 + 150 - 45 = 205). Effect 2 keeps the whole rectangle but sleeps
  // twice as long.
  EXPECT_EQ(ShowEffectFrames(4, window)[2], (EffectFrame{100, 50, 90, 200, 75, 6}));
  EXPECT_EQ(ShowEffectFrames(5, window)[2], (EffectFrame{310, 50, 90, 200, 75, 6}));
  EXPECT_EQ(ShowEffectFrames(6, window)[2], (EffectFrame{100, 190, 300, 60, 75, 6}));
  EXPECT_EQ(ShowEffectFrames(7, window)[2], (EffectFrame{100, 50, 300, 60, 75, 6}));
  EXPECT_EQ(ShowEffectFrames(9, window)[2], (EffectFrame{205, 50, 90, 200, 75, 6}));
  EXPECT_EQ(ShowEffectFrames(2, window)[2], (EffectFrame{100, 50, 300, 200, 75, 12}));
}

TEST(ShowEffectFrames, FrameTenIsAlwaysTheWholeWindowAtFullAlpha) {
  // The windows include a negative origin, a 1 x 1 window and an empty 0 x 0 one, and every effect
  // from 1 to 9 must still end exactly on the window.
  const std::vector<RECT> windows = {At(10, 20, 200, 100), At(-30, -7, 9, 9), At(0, 0, 1, 1),
                                     At(1277, 3, 333, 17), At(5, 5, 0, 0)};
  for (int effect = 1; effect <= 9; ++effect) {
    for (const RECT& window : windows) {
      const auto frames = ShowEffectFrames(effect, window);
      ASSERT_EQ(frames.size(), 10u) << effect;
      const EffectFrame& last = frames[9];
      EXPECT_EQ(last.x, window.left) << effect;
      EXPECT_EQ(last.y, window.top) << effect;
      EXPECT_EQ(last.width, window.right - window.left) << effect;
      EXPECT_EQ(last.height, window.bottom - window.top) << effect;
      EXPECT_EQ(last.alpha, 255) << effect;
      // Alpha before the last frame is 25 per frame index whatever the effect or size, so frame 8
      // is 225 and never 255.
      for (int i = 0; i < 9; ++i) EXPECT_EQ(frames[i].alpha, 25 * (i + 1)) << effect;
    }
  }
}

TEST(ShowEffectFrames, SleepTotals) {
  const RECT window = At(0, 0, 120, 80);
  for (int effect : {1, 4, 5, 6, 7, 8, 9}) {
    // 2 + 4 + ... + 20 = 110. Effect 2 doubles every sleep to 220, and the bounce's own sleeps add
    // up to 275.
    EXPECT_EQ(TotalSleep(ShowEffectFrames(effect, window)), 110u) << effect;
  }
  EXPECT_EQ(TotalSleep(ShowEffectFrames(2, window)), 220u);
  EXPECT_EQ(TotalSleep(ShowEffectFrames(3, window)), 275u);
}

TEST(ShowEffectFrames, ANarrowWindowStretchesFromNothingThenAppearsWhole) {
  const auto frames = ShowEffectFrames(4, At(0, 0, 9, 50));
  // These expectations match a per-frame step of 9 / 10 = 0 in integer arithmetic, so each frame
  // but the last is 0 wide.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(frames[i].width, 0) << i;
  EXPECT_EQ(frames[9].width, 9);
}

TEST(ShowEffectFrames, OnlyTheScalingEffectsHaveFrameTables) {
  // Negative, zero and numbers from 10 up give an empty table, so the caller has no frames to
  // play.
  for (int effect : {-1, 0, 10, 11, 12}) {
    EXPECT_TRUE(ShowEffectFrames(effect, At(0, 0, 50, 50)).empty()) << effect;
  }
}

TEST(HideEffectFrames, FadeOutSleepsShortenFromTheStartDelay) {
  const RECT window = At(30, 40, 200, 100);
  // A start delay of 0. Alpha falls by 25 from 230 and the last frame is set to 0 rather than 5.
  const auto frames = HideEffectFrames(3, window, 0);
  std::vector<DWORD> sleeps, alphas;
  for (const HideFrame& f : frames) {
    sleeps.push_back(f.pushed.sleepMs);
    alphas.push_back(static_cast<DWORD>(f.pushed.alpha));
    EXPECT_EQ(f.pushed.x, 30);  // the window keeps its rectangle
    EXPECT_EQ(f.pushed.width, 200);
    EXPECT_EQ(f.pushed.height, 100);
  }
  EXPECT_EQ(sleeps, (std::vector<DWORD>{77, 71, 62, 50, 35, 17, 1, 1, 1, 1}));
  EXPECT_EQ(std::accumulate(sleeps.begin(), sleeps.end(), 0u), 316u);
  EXPECT_EQ(alphas, (std::vector<DWORD>{230, 205, 180, 155, 130, 105, 80, 55, 30, 0}));

  sleeps.clear();
  // A start delay of 20 lowers each early sleep by 60 (77 to 17, 71 to 11, 62 to 2), and no sleep
  // drops below 1.
  for (const HideFrame& f : HideEffectFrames(3, window, 20)) sleeps.push_back(f.pushed.sleepMs);
  EXPECT_EQ(sleeps, (std::vector<DWORD>{17, 11, 2, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(HideEffectFrames, TvSwitchOffSqueezesToALineOfLight) {
  const auto frames = HideEffectFrames(11, At(0, 0, 400, 300));
  ASSERT_EQ(frames.size(), 10u);
  // For the first seven frames the height loses 30 per frame. After that it drops to 40, 6 and
  // finally -16, so a negative height is pushed as it is, while y keeps rising by 15.
  const std::vector<int> heights = {270, 240, 210, 180, 150, 120, 90, 40, 6, -16};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(frames[i].pushed.y, 15 * (i + 1)) << i;
    EXPECT_EQ(frames[i].pushed.height, heights[i]) << i;
    EXPECT_EQ(frames[i].pushed.width, 400) << i;
    EXPECT_TRUE(frames[i].blend) << i;
  }
  // Before the bar appears, alpha falls by 25 from 230 and the sleep counts down from 19.
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(frames[i].bar.shown) << i;
    EXPECT_EQ(frames[i].pushed.alpha, 230 - 25 * i) << i;
    EXPECT_EQ(frames[i].pushed.sleepMs, static_cast<DWORD>(19 - i)) << i;
  }
  // The image is blended at the height before the last third is taken off.
  EXPECT_EQ(frames[7].drawHeight, 60);
  // The bar's second value falls 50, 30, 10 over the last three frames. Those frames push at full
  // alpha and sleep 42, 41 and 40.
  const std::vector<TvBar> bars = {{true, 50, 0.0f, 20.0f, 400.0f},
                                   {true, 30, 100.0f, 3.0f, 200.0f},
                                   {true, 10, 133.5f, -8.0f, 133.0f}};
  for (int i = 7; i < 10; ++i) {
    EXPECT_EQ(frames[i].bar, bars[i - 7]) << i;
    EXPECT_EQ(frames[i].pushed.alpha, 255) << i;
    EXPECT_EQ(frames[i].pushed.sleepMs, static_cast<DWORD>(50 - (i + 1))) << i;
  }
}

TEST(HideEffectFrames, ShrinkAndCollapseEndAtTheirEdges) {
  const RECT window = At(0, 0, 400, 300);
  struct Case {
    int effect;
    EffectFrame last;
  };
  // Each collapse ends on its edge or centre with zero extent, alpha 5 and sleep 10, and the ten
  // sleeps add up to 145 for every one of these effects.
  const std::vector<Case> cases = {
      {1, {200, 150, 0, 0, 5, 10}},   {4, {0, 150, 400, 0, 5, 10}},
      {5, {0, 0, 400, 0, 5, 10}},     {6, {0, 300, 400, 0, 5, 10}},
      {7, {0, 0, 0, 300, 5, 10}},     {8, {400, 0, 0, 300, 5, 10}},
      {9, {200, 0, 0, 300, 5, 10}},
  };
  for (const Case& c : cases) {
    const auto frames = Pushed(HideEffectFrames(c.effect, window));
    ASSERT_EQ(frames.size(), 10u) << c.effect;
    EXPECT_EQ(frames[9], c.last) << c.effect;
    EXPECT_EQ(TotalSleep(frames), 145u) << c.effect;
  }
  // The middle collapse blends over the earlier frames; the others copy.
  EXPECT_TRUE(HideEffectFrames(4, window)[0].blend);
  EXPECT_FALSE(HideEffectFrames(5, window)[0].blend);
  // Sizes that are no multiple of ten stop short of zero.
  EXPECT_EQ(Pushed(HideEffectFrames(7, At(0, 0, 409, 300)))[9].width, 9);
}

TEST(HideEffectFrames, PulseShrinksThenGrowsBack) {
  // The steps are a fiftieth of each side (400 / 50 = 8, 300 / 50 = 6). After five steps the frame
  // is 360 x 270, moved in by half of 40 and 30.
  const auto frames = Pushed(HideEffectFrames(2, At(0, 0, 400, 300)));
  // Steps of 8 x 6.
  EXPECT_EQ(frames[4], (EffectFrame{20, 15, 360, 270, 130, 20}));
  EXPECT_EQ(frames[9], (EffectFrame{0, 0, 400, 300, 5, 10}));
  EXPECT_EQ(TotalSleep(frames), 190u);
  // Narrower than 50 pixels: no horizontal step, only the height and alpha change.
  for (const EffectFrame& f : Pushed(HideEffectFrames(2, At(0, 0, 49, 100)))) {
    EXPECT_EQ(f.width, 49);
    EXPECT_EQ(f.x, 0);
  }
  EXPECT_EQ(Pushed(HideEffectFrames(2, At(0, 0, 49, 100)))[0].height, 98);
}

TEST(HideEffectFrames, TheFlipAndUnknownNumbersHaveNoTable) {
  // Effect 11 has a table in the hide list, but 10, 12 and numbers outside the range give none.
  for (int effect : {-1, 0, 10, 12}) {
    EXPECT_TRUE(HideEffectFrames(effect, At(0, 0, 50, 50)).empty()) << effect;
  }
}

}  // namespace
}  // namespace tovik
