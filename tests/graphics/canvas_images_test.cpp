// Image draws in every placement: the opaque box of a red source drawn into a clear target.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "graphics/canvas.h"
#include "graphics/image_holder.h"
#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

// Fixture that loads a PNG source into an ImageHolder and draws it onto a clear 200 x 200 target
// with nearest-neighbour sampling and a half-pixel offset. It returns where the opaque pixels
// ended up.
class CanvasImagesTest : public GraphicsTest {
 protected:
  // A source of the size in opaque red, with a green top-left pixel to show orientation.
  static Bytes Source(int width, int height) {
    ArgbBitmap source(width, height);
    source.Fill(0xFFFF0000);
    source.SetPixel(0, 0, 0xFF00FF00);
    // The source is returned as PNG bytes, so every draw goes through ImageHolder's loading.
    return source.Png();
  }
  template <typename Draw>
  PixelBox DrawnBox(const Bytes& source, Draw draw, ArgbBitmap* keep = nullptr) {
    ImageHolder holder;
    EXPECT_EQ(holder.LoadBytes(source), Gdiplus::Ok);
    ArgbBitmap target(200, 200);
    Canvas canvas;
    EXPECT_TRUE(canvas.BeginOnImage(target.image()));
    // Nearest-neighbour sampling copies source pixels instead of blending neighbours, so the
    // scaled red stays fully opaque right up to its edges.
    gdip::GdipSetInterpolationMode(canvas.Graphics(), Gdiplus::InterpolationModeNearestNeighbor);
    gdip::GdipSetPixelOffsetMode(canvas.Graphics(), Gdiplus::PixelOffsetModeHalf);
    // The draw runs between BeginOnImage and EndDrawing, so the target is complete when it is
    // measured.
    draw(canvas, holder.Image());
    canvas.EndDrawing();
    const PixelBox box = OpaqueBox(target);
    // The box is computed before the target is moved out to the caller for pixel checks.
    if (keep) *keep = std::move(target);
    return box;
  }
};

// One placement: the source size, the call under test, and the expected left, top, width and
// height of the opaque box, each allowed to be off by slack pixels.
struct PlacementCase {
  const char* name;
  int sourceWidth, sourceHeight;
  std::function<bool(Canvas&, GpImage*)> draw;
  int left, top, width, height;
  int slack = 0;  // Wine's sampler can lose an edge row or column of a part of a bitmap
};

TEST_F(CanvasImagesTest, EveryPlacementLandsWhereItShould) {
  // A size left out comes from the source: a width of 80 alone keeps a height of 30. Scaling keeps
  // the aspect, so a width of 80 on 40 x 30 gives 60 high, and a height of 15 gives 20 wide. A 30
  // x 40 source scaled to a width of 50 gives 66.67 high, which the integer form truncates to 66.
  // Parts keep their own size. The three points give the top-left, top-right and bottom-left
  // corners.
  const PlacementCase cases[] = {
      {"at its own size", 40, 30, [](Canvas& c, GpImage* i) { return c.DrawImageAt(i, 5, 6); }, 5, 6, 40, 30},
      {"rect, no size", 40, 30, [](Canvas& c, GpImage* i) { return c.DrawImageRect(i, 5, 5); }, 5, 5, 40, 30},
      {"rect, width only", 40, 30, [](Canvas& c, GpImage* i) { return c.DrawImageRect(i, 5, 5, 80.0f); }, 5, 5, 80, 30},
      {"rect I, both", 40, 30, [](Canvas& c, GpImage* i) { return c.DrawImageRectI(i, 1, 2, 10, 12); }, 1, 2, 10, 12},
      {"scaled, width only", 40, 30, [](Canvas& c, GpImage* i) { return c.DrawImageScaled(i, 0, 0, 80.0f); }, 0, 0, 80, 60},
      {"scaled, height only", 40, 30, [](Canvas& c, GpImage* i) { return c.DrawImageScaled(i, 0, 0, std::nullopt, 15.0f); }, 0, 0, 20, 15},
      {"scaled I truncates", 30, 40, [](Canvas& c, GpImage* i) { return c.DrawImageScaledI(i, 0, 0, 50); }, 0, 0, 50, 66},
      {"part, unscaled", 40, 40, [](Canvas& c, GpImage* i) { return c.DrawImagePart(i, 100, 20, RectF(10, 0, 16, 16)); }, 100, 20, 16, 16},
      {"part I", 40, 40, [](Canvas& c, GpImage* i) { return c.DrawImagePartI(i, 3, 4, Rect(10, 10, 5, 6)); }, 3, 4, 5, 6},
      {"rect to rect", 40, 40, [](Canvas& c, GpImage* i) { return c.DrawImageRectRect(i, RectF(10, 10, 60, 20), RectF(0, 0, 20, 20)); }, 10, 10, 60, 20, 1},
      {"point rect", 40, 40, [](Canvas& c, GpImage* i) { return c.DrawImagePointRectI(i, 7, 8, Rect(0, 0, 12, 9)); }, 7, 8, 12, 9, 1},
      {"parallelogram", 40, 30, [](Canvas& c, GpImage* i) { return c.DrawImagePoints(i, {PointF(10, 10), PointF(90, 10), PointF(10, 40)}); }, 10, 10, 80, 30},
      {"parallelogram of a part", 40, 30, [](Canvas& c, GpImage* i) { return c.DrawImagePointsRectI(i, {Point(0, 0), Point(20, 0), Point(0, 20)}, Rect(0, 0, 10, 10)); }, 0, 0, 20, 20},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts false, so the check fails both when the draw never ran and when it returned false.
    bool drawn = false;
    const PixelBox box = DrawnBox(Source(c.sourceWidth, c.sourceHeight),
                                  [&](Canvas& canvas, GpImage* image) { drawn = c.draw(canvas, image); });
    EXPECT_TRUE(drawn);
    EXPECT_NEAR(box.left, c.left, c.slack);
    EXPECT_NEAR(box.top, c.top, c.slack);
    EXPECT_NEAR(box.width(), c.width, c.slack);
    EXPECT_NEAR(box.height(), c.height, c.slack);
  }
}

TEST_F(CanvasImagesTest, ImageIsNotMirroredAndPartTakesItsSource) {
  // This 1 x 1 target is replaced, through keep, by the drawn 200 x 200 one.
  ArgbBitmap target(1, 1);
  DrawnBox(Source(40, 30), [](Canvas& c, GpImage* i) { c.DrawImageAt(i, 5, 6); }, &target);
  // The green corner lands at the draw origin (5, 6), and (44, 35) is the opposite corner of the
  // 40 x 30 image.
  EXPECT_EQ(target.Pixel(5, 6), 0xFF00FF00u);
  EXPECT_EQ(target.Pixel(44, 35), 0xFFFF0000u);
  // The part starts at source column 1, so its top-left pixel is red.
  DrawnBox(Source(40, 30), [](Canvas& c, GpImage* i) { c.DrawImagePartI(i, 0, 0, Rect(1, 0, 5, 5)); }, &target);
  EXPECT_EQ(target.Pixel(0, 0), 0xFFFF0000u);  // the green corner was left out
}

TEST_F(CanvasImagesTest, ConstantAlphaScalesEveryPixel) {
  ArgbBitmap target(1, 1);
  DrawnBox(Source(10, 10), [](Canvas& c, GpImage* i) {
    // A constant alpha of 128.9 must put every pixel's alpha within 1 of 128, while red stays at
    // full strength.
    c.DrawImageAlpha(i, RectF(0, 0, 10, 10), RectF(0, 0, 10, 10), 128.9f);
  }, &target);
  const ARGB pixel = target.Pixel(5, 5);
  EXPECT_NEAR(static_cast<int>(pixel >> 24), 128, 1);
  EXPECT_EQ((pixel >> 16) & 0xFF, 0xFFu);
}

TEST_F(CanvasImagesTest, NullImageReportsInvalidParameter) {
  ArgbBitmap target(4, 4);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnImage(target.image()));
  // A null image fails, and the canvas reports InvalidParameter.
  EXPECT_FALSE(canvas.DrawImageRect(nullptr, 0, 0, 4.0f, 4.0f));
  EXPECT_EQ(lastGdiplusStatus, Gdiplus::InvalidParameter);
  canvas.EndDrawing();
}

}  // namespace
}  // namespace tovik::test
