/*
 * Draws red text in a blue halo onto a transparent GDI+ bitmap through a Canvas, then judges the
 * result by counting pixels that pass colour tests, and checks text measuring, font warm-up and
 * font creation. A Target owns the bitmap, and DrawnWithBlur draws into it between BeginOnImage
 * and EndDrawing before any pixel is read. SetUpTestSuite starts GDI+ once, and this must happen
 * before any Target or font is made. The tests also read the global lastGdiplusStatus, which
 * CreateGdipFont leaves behind.
 */
#include "ui/render/halo_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "graphics/font_warm_up.h"
#include "graphics/gdiplus_session.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/ui/dib_pixels.h"

namespace tovik {
namespace {

// Every drawing and measuring call uses this face, and FontOfAnUnknownFaceIsEmptyWithItsStatus
// expects it to be installed.
constexpr char kFace[] = "微软雅黑";

// An ARGB bitmap the halo text is drawn on, read back pixel by pixel.
class Target {
 public:
  Target(int width, int height) : width_(width), height_(height) {
    GpBitmap* bitmap = nullptr;
    // A null scan0 with stride 0 lets GDI+ allocate the pixels, and the tests expect untouched
    // pixels to read 0. The status is ignored, so a failed creation leaves a null bitmap in
    // bitmap_.
    gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
    bitmap_.reset(bitmap);
  }
  GpBitmap* bitmap() const { return bitmap_.get(); }
  ARGB Pixel(int x, int y) const {
    // Starting at 0 makes a failed read look like a fully transparent pixel.
    ARGB colour = 0;
    gdip::GdipBitmapGetPixel(bitmap_.get(), x, y, &colour);
    return colour;
  }
  int Count(const std::function<bool(ARGB)>& passes) const {
    // Each bool result adds 0 or 1, so a 160 x 40 target makes 6400 predicate calls.
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += passes(Pixel(x, y));
    return n;
  }
  // Columns from the first to the last one holding a pixel with any alpha.
  int InkWidth() const {
    // With no inked pixel, first stays at width_ and last at -1, so a width of 160 gives -1 - 160
    // + 1 = -160.
    int first = width_, last = -1;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (Pixel(x, y) >> 24) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    return last - first + 1;
  }

 private:
  GdiplusPtr<GpBitmap> bitmap_;
  int width_, height_;
};

// Red text in a blue halo.
Target DrawnWithBlur(double blur) {
  // The layout rectangle starts at x = 20, which leaves columns 0 to 19 for the first test's
  // empty-edge check.
  Target target(160, 40);
  Canvas canvas;
  // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that yields
  // a value.
  EXPECT_TRUE(canvas.BeginOnImage(target.bitmap()));
  DrawHaloText(canvas, "Halo 光晕", RectF(20, 5, 120, 30), RGB(255, 0, 0), RGB(0, 0, 255),
               {.blur = blur, .fontName = kFace, .fontSize = 16});
  // Drawing has to end before Pixel reads the bitmap.
  canvas.EndDrawing();
  return target;
}

// The alpha byte sits in bits 24 to 31, red in 16 to 23 and blue in 0 to 7, so 0xFFFF0000 is
// reddish. Bluish accepts any nonzero alpha, so a faint glow pixel counts as long as its blue is
// above 100 and its red below 40.
bool Reddish(ARGB p) { return (p >> 24) > 200 && (p >> 16 & 0xFF) > 200 && (p & 0xFF) < 60; }
bool Bluish(ARGB p) { return (p >> 24) > 0 && (p & 0xFF) > 100 && (p >> 16 & 0xFF) < 40; }

class HaloText : public ::testing::Test {
 protected:
  // A fatal failure here stops the whole suite, because nothing can be drawn without GDI+.
  static void SetUpTestSuite() { ASSERT_TRUE(EnsureGdiplus()); }
};

TEST_F(HaloText, DrawsTextInItsColourInsideABlurredHalo) {
  const Target blurred = DrawnWithBlur(4);
  EXPECT_GT(blurred.Count(Reddish), 20);
  EXPECT_GT(blurred.Count(Bluish), 20);
  // Nothing outside the layout rectangle's left edge, and the text starts near it.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(blurred.Pixel(x, y), 0u) << x << "," << y;
}

TEST_F(HaloText, BlurSpreadsTheGlowBeyondTheOutline) {
  auto inked = [](ARGB p) { return (p >> 24) != 0; };
  const Target sharp = DrawnWithBlur(0);
  const Target soft = DrawnWithBlur(4);
  EXPECT_GT(sharp.InkWidth(), 40);
  // With blur 4 there must be more than a quarter more inked pixels than with blur 0: 400 sharp
  // pixels require more than 500 soft ones.
  EXPECT_GT(soft.Count(inked), sharp.Count(inked) * 5 / 4);
}

TEST_F(HaloText, GlowRadiusBelowOneDrawsWithoutTheBlurStep) {
  // All three radii are below one, so the negative value is expected to behave like zero.
  for (double blur : {0.0, 0.5, -3.0}) {
    const Target target = DrawnWithBlur(blur);
    EXPECT_GT(target.Count(Reddish), 20) << blur;
    EXPECT_GT(target.Count(Bluish), 0) << blur;  // the unblurred halo and outline
  }
}

TEST_F(HaloText, ARectangleSmallerThanTheBlurFactorStillDrawsTheText) {
  Target target(60, 20);
  Canvas canvas;
  // Integer division gives 60 / 100 = 0 for the scaled image, so only the red text is checked.
  ASSERT_TRUE(canvas.BeginOnImage(target.bitmap()));
  // 60 / 100 truncates to a 0-wide scaled image: the glow goes, the text stays.
  DrawHaloText(canvas, "Ab", RectF(0, 0, 60, 20), RGB(255, 0, 0), RGB(0, 0, 255),
               {.blur = 100, .fontName = kFace, .fontSize = 14});
  canvas.EndDrawing();
  EXPECT_GT(target.Count(Reddish), 5);
}

TEST_F(HaloText, MeasureTextExtent) {
  // An empty string still measures 1 wide, because the width is the truncated box width plus one.
  EXPECT_EQ(MeasureTextExtent("", kFace, 12, 0).width, 1);
  const TextExtent one = MeasureTextExtent("W", kFace, 20, 0);
  const TextExtent four = MeasureTextExtent("WWWW", kFace, 20, 0);
  EXPECT_GT(one.width, 5);
  // Four glyphs must be wider than three single ones, so any advance the measuring adds cannot
  // stay fixed per call.
  EXPECT_GT(four.width, 3 * one.width);
  // The extent rounds the box down and adds one: a box 57.6 wide gives 58.
  EXPECT_EQ(four.width, static_cast<int>(four.box.Width) + 1);
  EXPECT_EQ(four.height, static_cast<int>(four.box.Height) + 1);
  EXPECT_GE(four.height, 20);
  EXPECT_LT(four.height, 40);
}

// Each test runs in a process of its own, so the list is built here, beside the measuring.
TEST_F(HaloText, TextMeasuredWhileTheFontListIsBuiltMeasuresAsAfter) {
  // The measuring runs between Start and Await, while the list may still be under construction.
  StartFontWarmUp();
  const TextExtent during = MeasureTextExtent("计时 WWW", kFace, 20, 0);
  AwaitFontWarmUp();
  StartFontWarmUp();  // once per process: nothing runs now
  AwaitFontWarmUp();
  const TextExtent after = MeasureTextExtent("计时 WWW", kFace, 20, 0);
  EXPECT_GT(during.width, 40);
  EXPECT_EQ(during.width, after.width);
  EXPECT_EQ(during.height, after.height);
  // After warm-up, an unknown face must still give an empty font rather than a substitute.
  EXPECT_FALSE(CreateGdipFont("No Such Face 9", 12, 0, Gdiplus::UnitPixel));
}

TEST_F(HaloText, MeasuringLeavesNoGdiObjects) {
  // A first call made before the baseline keeps objects that are created once and then kept out of
  // the count.
  MeasureTextExtent("warm up", kFace, 12, 0);
  const unsigned baseline = test::GdiObjectsInUse();
  // Two hundred calls make a leak of one object per call show up as a rise of 200.
  for (int i = 0; i < 200; ++i) MeasureTextExtent("计时 12:34", kFace, 12, 1);
  EXPECT_LE(test::GdiObjectsInUse(), baseline);
}

TEST_F(HaloText, FontOfAnUnknownFaceIsEmptyWithItsStatus) {
  GdiplusPtr<GpFont> known = CreateGdipFont(kFace, 12, 0, Gdiplus::UnitPixel);
  EXPECT_TRUE(known);
  // CreateGdipFont records its status in the global lastGdiplusStatus, which holds Ok on success
  // and something else on failure.
  EXPECT_EQ(lastGdiplusStatus, Gdiplus::Ok);
  GdiplusPtr<GpFont> unknown = CreateGdipFont("No Such Face 9", 12, 0, Gdiplus::UnitPixel);
  EXPECT_FALSE(unknown);
  EXPECT_NE(lastGdiplusStatus, Gdiplus::Ok);
}

}  // namespace
}  // namespace tovik
