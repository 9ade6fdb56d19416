/*
 * Tests the arrow geometry helpers and the canvas's arrow drawing. ArrowHeadPoints and
 * OutlinedArrowPoints are checked as plain functions against fixed points. Canvas arrows are
 * checked two ways: drawn on a DC, where a registered routine records the polygon and line it is
 * offered, or drawn on an ARGB image, whose pixels are read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/arrows.h"
#include "graphics/canvas.h"
#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

// One arrow's start point, direction and head length, with the expected tip and the two wing
// points in the order the function returns them.
struct HeadCase {
  int px, py, dx, dy, length;
  PointF tip, wing1, wing2;
};

TEST(ArrowHeadPoints, MatchesTheTable) {
  // The first case traces as follows: direction (100, 0) from the origin puts the tip at (100, 0),
  // and a length of 10 puts the wings at x = 91, y = ±5. The third case has a direction shorter
  // than the head, so the wings fall back to x = 0.
  const HeadCase cases[] = {
      {0, 0, 100, 0, 10, {100, 0}, {91, 5}, {91, -5}},
      {0, 0, 0, 100, 20, {0, 100}, {-10, 83}, {10, 83}},
      {0, 0, 9, 0, 10, {9, 0}, {0, 5}, {0, -5}},
      {3, 4, 0, 0, 10, {3, 4}, {8, -1}, {-2, 9}},  // zero direction: the fixed head
  };
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    const std::vector<PointF> head = ArrowHeadPoints(c.px, c.py, c.dx, c.dy, c.length);
    ASSERT_EQ(head.size(), 3u);
    EXPECT_TRUE(head[0].Equals(c.tip));
    EXPECT_TRUE(head[1].Equals(c.wing1)) << head[1].X << "," << head[1].Y;
    EXPECT_TRUE(head[2].Equals(c.wing2)) << head[2].X << "," << head[2].Y;
  }
}

TEST(ArrowHeadPoints, ArcFunctionsAreExactAtTheEnds) {
  // EXPECT_DOUBLE_EQ allows only a few ULPs, so the ends must return this exact constant for pi/2,
  // not the full-precision value.
  EXPECT_DOUBLE_EQ(ArcSin(1), 1.57079632675);
  EXPECT_DOUBLE_EQ(ArcSin(-1), -1.57079632675);
  EXPECT_DOUBLE_EQ(ArcCos(1), 0);
  EXPECT_DOUBLE_EQ(ArcCos(-1), 3.1415926535);
  EXPECT_NEAR(ArcCos(0), 1.5707963, 1e-7);
  EXPECT_NEAR(ArcSin(0.5), 0.5235988, 1e-7);
}

TEST(OutlinedArrowPoints, KiteHeadOfAHorizontalArrow) {
  // The back point sits 10 behind the tip at x = 90. The wings sit at half of 20 either side, at x
  // = 100 − 10 / tan 30° ≈ 82.68.
  const OutlinedArrowHead head = OutlinedArrowPoints(PointF(0, 0), PointF(100, 0), 30, 20, 10);
  EXPECT_NEAR(head.back.X, 90, 1e-4);
  EXPECT_NEAR(head.back.Y, 0, 1e-4);
  EXPECT_NEAR(head.wing1.X, 82.68, 0.005);
  EXPECT_NEAR(head.wing1.Y, 10, 1e-4);
  EXPECT_NEAR(head.wing2.X, 82.68, 0.005);
  EXPECT_NEAR(head.wing2.Y, -10, 1e-4);
}

TEST(OutlinedArrowPoints, SlopedAndDegenerateArrows) {
  // From (0, 0) to (10, 10): the back point lies on the shaft.
  const OutlinedArrowHead sloped = OutlinedArrowPoints(PointF(0, 0), PointF(10, 10), 30, 5, 4);
  EXPECT_NEAR(sloped.back.X, 10 - 4 / std::sqrt(2.0), 1e-4);
  EXPECT_NEAR(sloped.back.Y, 10 - 4 / std::sqrt(2.0), 1e-4);
  // A zero-length arrow takes the 90-degree direction.
  const OutlinedArrowHead still = OutlinedArrowPoints(PointF(5, 5), PointF(5, 5), 30, 10, 10);
  EXPECT_NEAR(still.back.X, 5, 1e-4);
  EXPECT_NEAR(still.back.Y, 15, 1e-4);
}

class ArrowDrawingTest : public GraphicsTest {};

TEST_F(ArrowDrawingTest, PiecesAreOfferedWithTheirGeometry) {
  // These are static because the routine below is a captureless lambda, and it can reach them only
  // this way.
  static std::vector<PointF> polygon;
  static LinePointsRecord shaft;
  DibSurface surface(120, 40);
  HWND hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  FakeRegistry registry;
  FakeWindow& record = registry.Add(hwnd, 1);
  record.controls[0].timing = 1;
  // The routine copies whatever the canvas passes in opArg1 for the polygon and line operations.
  record.controls[0].routine = [](const DrawHandlerArgs& args) -> std::int32_t {
    if (args.op == DrawOp::DrawPolygon) polygon = *reinterpret_cast<const std::vector<PointF>*>(args.opArg1);
    if (args.op == DrawOp::DrawLine) shaft = *reinterpret_cast<const LinePointsRecord*>(args.opArg1);
    return 0;
  };
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(0xFF000000, 1, Gdiplus::UnitPixel, pen.Receive());
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface.dc(), {.item = 1, .window = hwnd}));
  // The shaft keeps its fractional end of 10.5, while the head's first point comes out as the
  // whole point (9, 0).
  canvas.DrawArrow(pen.get(), PointF(0.6f, 0), PointF(10.5f, 0));
  canvas.EndDrawing();
  DestroyWindow(hwnd);
  EXPECT_EQ(shaft.x2, 10.5f);
  ASSERT_EQ(polygon.size(), 3u);
  EXPECT_TRUE(polygon[0].Equals(PointF(9, 0)));
}

TEST_F(ArrowDrawingTest, FilledArrowPaintsItsHeadAndOutlinedArrowItsKite) {
  ArgbBitmap image(110, 40);
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(0xFF0000FF, 1, Gdiplus::UnitPixel, pen.Receive());
  GpSolidFill* fill = nullptr;
  gdip::GdipCreateSolidFill(0xFFFF0000, &fill);
  GdiplusPtr<GpBrush> brush(fill);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnImage(image.image()));
  canvas.DrawFilledArrow(fill, pen.get(), PointF(0, 10), PointF(100, 10), 20);
  canvas.DrawOutlinedArrow(PointF(0, 30), PointF(100, 30), 30, 8, 4, 0xFF00FF00, 1);
  canvas.EndDrawing();
  EXPECT_EQ(image.Pixel(88, 10), 0xFFFF0000u);  // inside the head
  EXPECT_EQ(image.Pixel(40, 10), 0xFF0000FFu);  // the shaft
  EXPECT_NE(image.Pixel(50, 30) >> 24, 0u);     // the kite's shaft
  // Zero alpha inside the kite shows that only its outline was drawn.
  EXPECT_EQ(image.Pixel(98, 30) >> 24, 0u);     // a kite is outlined, not filled
}

}  // namespace
}  // namespace tovik::test
