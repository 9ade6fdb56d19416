/*
 * Checks the small geometry and window helpers: converting a COLORREF to a GDI+ ARGB, integer
 * rectangle records and wrapping arithmetic, the rounded-rectangle path builder, the
 * control-rectangle lookup through the custom-draw registry, and the layered-window test. The path
 * tests run on the GDI+ session that GraphicsTest starts and read the path's points back. The
 * registry test installs a FakeRegistry only inside a nested scope, so that the last query runs
 * with no registry installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/geometry.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// A COLORREF holds red in its low byte, while an ARGB holds red in bits 16-23, so the colour bytes
// swap. For example, 0x123456 (red 0x56, green 0x34, blue 0x12) with alpha 128 becomes 0x80563412.
// When no alpha is given the result is opaque (0xFF).
TEST(ToArgb, ColourAndAlphaExamples) {
  struct Case {
    COLORREF colour;
    int alpha;  // -1: not given
    ARGB expected;
  } const cases[] = {
      {0x0000FF, -1, 0xFFFF0000},   // red
      {0xFF0000, -1, 0xFF0000FF},   // blue
      {0x123456, 128, 0x80563412},
      {0xFF00FF, -1, 0xFFFF00FF},   // the guide and colour-key magenta
      {0xAB0000FF, -1, 0xFFFF0000}, // the top byte is dropped
      {0x00FF00, 0, 0x0000FF00},    // explicit 0 is fully transparent
  };
  for (const Case& c : cases) {
    // A negative alpha selects the one-argument overload, so the rows with -1 check the default
    // opacity.
    const ARGB result = c.alpha < 0 ? ToArgb(c.colour) : ToArgb(c.colour, static_cast<std::uint8_t>(c.alpha));
    EXPECT_EQ(result, c.expected) << std::hex << c.colour;
  }
}

TEST(IntegerHelpers, RecordsAndWrappingSums) {
  const RectRecord rect = MakeRectRecordI(1, 2, 3, 4);
  EXPECT_EQ(rect.x + rect.y + rect.width + rect.height, 10);
  EXPECT_EQ(rect.height, 4);
  EXPECT_EQ(MakeSizeRecord(5, 6).height, 6);
  // Both helpers must wrap in two's complement: 0x7FFFFFFF + 1 gives 0x80000000, and subtracting 1
  // from that gives 0x7FFFFFFF again.
  EXPECT_EQ(AddIntegers(0x7FFFFFFF, 1), static_cast<std::int32_t>(0x80000000u));
  EXPECT_EQ(SubtractIntegers(static_cast<std::int32_t>(0x80000000u), 1), 0x7FFFFFFF);
}

class RoundRectPathTest : public GraphicsTest {
 protected:
  // Builds a path with AddRoundRectPathI and returns its points in path order. The point count is
  // queried first so the vector can be sized before the points are copied.
  std::vector<PointF> PathPoints(REAL x, REAL y, REAL w, REAL h, int d) {
    GdiplusPtr<GpPath> path;
    gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
    EXPECT_EQ(AddRoundRectPathI(path.get(), x, y, w, h, d), Gdiplus::Ok);
    INT count = 0;
    gdip::GdipGetPointCount(path.get(), &count);
    std::vector<PointF> points(static_cast<std::size_t>(count));
    gdip::GdipGetPathPoints(path.get(), points.data(), count);
    return points;
  }
  // Path coordinates are floats, so a match allows 0.01 either way.
  static bool Has(const std::vector<PointF>& points, REAL x, REAL y) {
    for (const PointF& p : points)
      if (std::abs(p.X - x) < 0.01f && std::abs(p.Y - y) < 0.01f) return true;
    return false;
  }
  // Starting from plus and minus 1e9 lets the first point set all four edges.
  static RectF Bounds(const std::vector<PointF>& points) {
    REAL l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (const PointF& p : points) {
      l = std::min(l, p.X); t = std::min(t, p.Y); r = std::max(r, p.X); b = std::max(b, p.Y);
    }
    return RectF(l, t, r - l, b - t);
  }
};

TEST_F(RoundRectPathTest, ArcBoxesSitAtTruncatedCorners) {
  // The float rectangle runs from 0.5 to 99.5 across and 0.5 to 39.5 down, and its corners are
  // truncated to whole pixels: right 99, bottom 39. With diameter 10 the top-right box therefore
  // starts at x 99 - 10 = 89, and the bottom-left box at y 39 - 10 = 29.
  const std::vector<PointF> points = PathPoints(0.5f, 0.5f, 99.0f, 39.0f, 10);
  // Top-right arc box (89, 0, 10, 10) runs from its top middle to its right middle.
  EXPECT_TRUE(Has(points, 94, 0));
  EXPECT_TRUE(Has(points, 99, 5));
  // Bottom-left arc box (0, 29, 10, 10).
  EXPECT_TRUE(Has(points, 5, 39));
  EXPECT_TRUE(Has(points, 0, 34));
}

TEST_F(RoundRectPathTest, CornerSizeRules) {
  // Diameters of -1 and 0 add no arcs, so the path is just four corner points; other negative
  // values are clamped, as the next case shows.
  EXPECT_EQ(PathPoints(0, 0, 50, 30, -1).size(), 4u);  // a plain rectangle
  EXPECT_EQ(PathPoints(0, 0, 50, 30, 0).size(), 4u);
  // -5 clamps to diameter 1: the right-bottom arc box is (49, 29, 1, 1).
  EXPECT_TRUE(Has(PathPoints(0, 0, 50, 30, -5), 50, 29.5f));
  // 250 clamps to 100: the corner arcs have radius 50 and reach above the 30-high rectangle.
  const RectF big = Bounds(PathPoints(0, 0, 50, 30, 250));
  // Bounds from -20 to 50 mean the radius-50 arcs stick out 20 pixels past both the top (0) and
  // the bottom (30) of the rectangle.
  EXPECT_NEAR(big.Y, -20, 0.01);
  EXPECT_NEAR(big.Height, 70, 0.01);
}

// Uses default handling only, so the test windows have no behaviour of their own.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST(QueryControlRect, AsksTheRegistryAndGivesZerosOtherwise) {
  TestWindow window(PlainProc);
  {
    // The registry lives only in this scope; its destructor unregisters it and removes the window
    // property before the final query.
    FakeRegistry registry;
    // Creates the record for this window with two controls; controls[1] is control 2.
    FakeWindow& record = registry.Add(window.handle(), 2);
    record.controls[1].rect = {10, 20, 110, 60};
    const RectRecord rect = QueryControlRect(window.handle(), 2);
    EXPECT_EQ(rect.x, 10);
    EXPECT_EQ(rect.y, 20);
    EXPECT_EQ(rect.width, 110);  // right
    EXPECT_EQ(rect.height, 60);  // bottom
    // Control 3 is past the two registered controls, so ControlRect fails and every field is zero.
    const RectRecord past = QueryControlRect(window.handle(), 3);
    EXPECT_EQ(past.x + past.y + past.width + past.height, 0);
  }
  // With no registry installed the lookup has nothing to ask, so it returns zeros.
  const RectRecord none = QueryControlRect(window.handle(), 2);
  EXPECT_EQ(none.width, 0);
}

TEST(IsLayeredWindow, ReadsTheExtendedStyle) {
  TestWindow window(PlainProc);
  EXPECT_FALSE(IsLayeredWindow(window.handle()));
  // ORs WS_EX_LAYERED into the existing extended style instead of replacing it.
  SetWindowLongPtrA(window.handle(), GWL_EXSTYLE,
                    GetWindowLongPtrA(window.handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  EXPECT_TRUE(IsLayeredWindow(window.handle()));
}

}  // namespace
}  // namespace tovik::test
