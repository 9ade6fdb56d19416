// The flip's projection, edge tracing and strip cutting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ui/window/flip3d_geometry.h"

namespace tovik {
namespace {

// POINT from windows.h has no equality operator, so points are copied into this comparable struct
// for EXPECT_EQ on whole vectors.
struct P {
  int x, y;
  bool operator==(const P&) const = default;
};
std::vector<P> Points(const std::vector<POINT>& points) {
  std::vector<P> out;
  for (const POINT& p : points) out.push_back({p.x, p.y});
  return out;
}
P Of(POINT p) { return {p.x, p.y}; }

// Each trace lists the start point, one point wherever the shorter axis steps, and the end point.
// That is why the diagonal repeats (3,3) and a single point appears twice; vertical and horizontal
// lines give only their two ends.
TEST(TraceEdge, PointsWhereTheShorterAxisSteps) {
  struct Case {
    int x0, y0, x1, y1;
    std::vector<P> points;
  };
  const std::vector<Case> cases = {
      {0, 0, 10, 3, {{0, 0}, {2, 1}, {5, 2}, {9, 3}, {10, 3}}},   // shallow: one per run
      {0, 3, 10, 0, {{0, 3}, {2, 2}, {5, 1}, {9, 0}, {10, 0}}},   // its mirror image
      {10, 3, 0, 0, {{10, 3}, {8, 2}, {5, 1}, {1, 0}, {0, 0}}},   // drawn backwards
      {0, 0, 3, 10, {{0, 0}, {1, 2}, {2, 5}, {3, 9}, {3, 10}}},   // steep: one per column
      {0, 0, 0, 5, {{0, 0}, {0, 5}}},                             // vertical
      {4, 4, 4, 4, {{4, 4}, {4, 4}}},                             // a single point
      {0, 0, 4, 0, {{0, 0}, {4, 0}}},                             // horizontal
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 3}}},     // diagonal counts as shallow
  };
  std::vector<POINT> points = {{99, 99}};  // emptied first
  for (const Case& c : cases) {
    // Every case reuses the same vector, so a point left from an earlier call would break the next
    // comparison.
    TraceEdge(c.x0, c.y0, c.x1, c.y1, points);
    EXPECT_EQ(Points(points), c.points) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

TEST(ProjectRotatedPoint, RotatesThenProjects) {
  // Edge-on: cos(1.570796) is about 3e-7, and the near side is 450 / 350 larger.
  EXPECT_EQ(Of(ProjectRotatedPoint({-100, -50, 0}, 1.570796, 0, 450)), (P{0, -64}));
  // A whole turn of the approximated pi is no turn at all.
  EXPECT_EQ(Of(ProjectRotatedPoint({-100, -50, 0}, 6.283184, 0, 450)), (P{-100, -50}));
  EXPECT_EQ(Of(ProjectRotatedPoint({-100, -50, 0}, 0, 0, 450)), (P{-100, -50}));
  // Pitch tilts about the horizontal axis: y shrinks and the point recedes.
  EXPECT_EQ(Of(ProjectRotatedPoint({0, 100, 0}, 0, 0.5, 1000)), (P{0, 83}));
  // Behind the viewer.
  EXPECT_EQ(Of(ProjectRotatedPoint({-1000, 10, 0}, 1.570796, 0, 450)), (P{0, 0}));
}

TEST(MakeBlendFunction, TakesTheLowByteOfTheAlpha) {
  // 0x1C8 does not fit in a byte; only 0xC8 survives. With no argument the constant alpha is 255.
  const BLENDFUNCTION given = MakeBlendFunction(0x1C8);
  EXPECT_EQ(given.BlendOp, AC_SRC_OVER);
  EXPECT_EQ(given.BlendFlags, 0);
  EXPECT_EQ(given.SourceConstantAlpha, 0xC8);
  EXPECT_EQ(given.AlphaFormat, AC_SRC_ALPHA);
  EXPECT_EQ(MakeBlendFunction().SourceConstantAlpha, 255);
}

TEST(ComputeFlipFrame, FaceOnFramesDrawOneStripAtEightyPercent) {
  // 200 x 100: 160 x 80 centred on (100, 50).
  const FlipFrame shown = ComputeFlipFrame(200, 100, 20, false);
  EXPECT_EQ(shown.angle, 180);
  EXPECT_EQ(Of(shown.corners[0]), (P{20, 10}));
  EXPECT_EQ(Of(shown.corners[1]), (P{20, 90}));
  EXPECT_EQ(Of(shown.corners[2]), (P{180, 90}));
  EXPECT_EQ(Of(shown.corners[3]), (P{180, 10}));
  EXPECT_EQ(shown.strips, (std::vector<FlipStrip>{{20, 10, 160, 80, 0}}));
  EXPECT_EQ(shown.alpha, 255);
  EXPECT_EQ(shown.sleepMs, 20u);

  // Frame 20 of the hide has turned to 0 degrees with the same single strip, at the lowest alpha
  // of 75 and a 1 ms sleep.
  const FlipFrame hidden = ComputeFlipFrame(200, 100, 20, true);
  EXPECT_EQ(hidden.angle, 0);
  EXPECT_EQ(hidden.strips, shown.strips);
  EXPECT_EQ(hidden.alpha, 75);
  EXPECT_EQ(hidden.sleepMs, 1u);
}

TEST(ComputeFlipFrame, EdgeOnAtFrameTenShowsNothing) {
  for (bool hide : {false, true}) {
    // Both directions reach 90 degrees at frame 10, where the projected width and every strip are
    // 0 wide.
    const FlipFrame frame = ComputeFlipFrame(200, 100, 10, hide);
    EXPECT_EQ(frame.angle, 90);
    EXPECT_EQ(frame.projectedWidth, 0);
    for (const FlipStrip& strip : frame.strips) EXPECT_EQ(strip.width, 0);
  }
}

TEST(ComputeFlipFrame, AnglesAlphasAndSleepsRunBothWays) {
  DWORD showSleep = 0, hideSleep = 0;
  for (int i = 1; i <= kFlipFrames; ++i) {
    const FlipFrame show = ComputeFlipFrame(120, 90, i, false);
    const FlipFrame hide = ComputeFlipFrame(120, 90, i, true);
    // Each frame turns 9 degrees, and alpha is the angle plus 75: 84 at the first show frame and
    // 246 at the first hide frame. Both directions add their sleeps to 1 + 2 + ... + 20 = 210.
    EXPECT_EQ(show.angle, 9 * i);
    EXPECT_EQ(hide.angle, 180 - 9 * i);
    EXPECT_EQ(show.alpha, 9 * i + 75);
    EXPECT_EQ(hide.alpha, 180 - 9 * i + 75);
    showSleep += show.sleepMs;
    hideSleep += hide.sleepMs;
  }
  EXPECT_EQ(ComputeFlipFrame(120, 90, 1, false).alpha, 84);
  EXPECT_EQ(ComputeFlipFrame(120, 90, 1, true).alpha, 246);
  EXPECT_EQ(showSleep, 210u);
  EXPECT_EQ(hideSleep, 210u);
}

TEST(ComputeFlipFrame, TheNearSideIsTallerAndTurnsOverPastEdgeOn) {
  auto leftHeight = [](const FlipFrame& f) { return f.corners[1].y - f.corners[0].y; };
  auto rightHeight = [](const FlipFrame& f) { return f.corners[2].y - f.corners[3].y; };
  // At 45 degrees the left side is nearer, so it is taller and the width is less than the face-on
  // 160.
  const FlipFrame before = ComputeFlipFrame(200, 100, 5, false);  // 45 degrees
  EXPECT_GT(leftHeight(before), rightHeight(before));
  EXPECT_LT(before.projectedWidth, 160);
  // At frame 15 the near side has turned over to the right, and the width stays positive.
  const FlipFrame after = ComputeFlipFrame(200, 100, 15, false);  // shown at 315 degrees
  EXPECT_LT(leftHeight(after), rightHeight(after));
  EXPECT_GT(after.projectedWidth, 0);  // seen from the front, not mirrored
}

// The strips tile the squeezed image exactly once, between edges that mirror about the centre.
TEST(ComputeFlipFrame, StripsCoverTheSqueezedImageBetweenMirroredEdges) {
  for (SIZE size : {SIZE{200, 100}, SIZE{333, 77}, SIZE{60, 300}}) {
    // Both edges mirror about the integer half height, so for 77 rows the centre is 38.
    const int cy = size.cy / 2;
    for (bool hide : {false, true}) {
      for (int i = 1; i <= kFlipFrames; ++i) {
        const FlipFrame f = ComputeFlipFrame(size.cx, size.cy, i, hide);
        ASSERT_EQ(f.topEdge.size(), f.bottomEdge.size());
        ASSERT_GE(f.topEdge.size(), 2u);
        for (std::size_t k = 0; k < f.topEdge.size(); ++k) {
          EXPECT_EQ(f.topEdge[k].x, f.bottomEdge[k].x);
          EXPECT_EQ(f.topEdge[k].y + f.bottomEdge[k].y, 2 * cy);
        }
        // The strips must take consecutive source columns from 0 with no gap or overlap, and
        // together they must be exactly the projected width.
        int sourceX = 0;
        for (const FlipStrip& strip : f.strips) {
          EXPECT_EQ(strip.sourceX, sourceX);
          EXPECT_GE(strip.width, 0);
          sourceX += strip.width;
        }
        EXPECT_EQ(sourceX, f.projectedWidth) << size.cx << " frame " << i;
        // Centred on the image.
        EXPECT_LE(std::abs(f.corners[0].x + f.corners[3].x - 2 * (size.cx / 2)), 1);
      }
    }
  }
}

}  // namespace
}  // namespace tovik
