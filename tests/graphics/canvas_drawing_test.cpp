// Pixels drawn by the canvas's shape, text and image operations into off-screen ARGB bitmaps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/canvas.h"
#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

// Both colours are fully opaque, so a fully covered pixel reads back as exactly this value.
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;

// Fixture holding one canvas, its current target bitmap, a red solid brush and a blue pen one
// pixel wide, all created in SetUp.
class CanvasDrawingTest : public GraphicsTest {
 protected:
  void SetUp() override {
    // red_ keeps the raw GpSolidFill pointer for calls that take a brush, while redHolder_ owns it
    // and frees it.
    gdip::GdipCreateSolidFill(kRed, &red_);
    redHolder_.reset(red_);
    gdip::GdipCreatePen1(kBlue, 1, Gdiplus::UnitPixel, pen_.Receive());
  }
  // Begins `canvas` on a fresh target bitmap.
  void Begin(int width, int height) {
    // Each call replaces the target with a new bitmap of the given size. Tests that loop call
    // Finish before the next Begin.
    target_ = std::make_unique<ArgbBitmap>(width, height);
    ASSERT_TRUE(canvas_.BeginOnImage(target_->image()));
  }
  // Ends drawing first, so everything drawn is in the bitmap before the caller reads its pixels.
  const ArgbBitmap& Finish() {
    canvas_.EndDrawing();
    return *target_;
  }

  Canvas canvas_;
  std::unique_ptr<ArgbBitmap> target_;
  GpSolidFill* red_ = nullptr;
  GdiplusPtr<GpBrush> redHolder_;
  GdiplusPtr<GpPen> pen_;
};

TEST_F(CanvasDrawingTest, FillsCoverExactlyTheirShapes) {
  Begin(40, 40);
  EXPECT_TRUE(canvas_.FillRectangleI(red_, 2, 3, 10, 5));
  const ArgbBitmap& image = Finish();
  // An integer rectangle at (2, 3) of 10 x 5 must give a box with exactly that origin and size.
  const PixelBox box = OpaqueBox(image);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.width(), 10);
  EXPECT_EQ(box.height(), 5);
  EXPECT_EQ(image.Pixel(6, 5), kRed);
}

// A colour with no alpha is left out only where drawing it over changes nothing: copied in, it
// clears what was there.
TEST_F(CanvasDrawingTest, SeeThroughFillsChangeOnlyWhatCopyingChanges) {
  struct Case {
    ARGB colour;
    Gdiplus::CompositingMode mode;
    ARGB expected;
  };
  // In every case, red fills the surface, then the case colour fills a 10 x 10 square at (5, 5)
  // and a 4 x 4 path at the origin under the given compositing mode. A zero-alpha colour drawn
  // over red leaves red whatever its RGB. Copied in, it writes a transparent zero. Opaque green
  // replaces red.
  const Case cases[] = {
      {0x00000000, Gdiplus::CompositingModeSourceOver, kRed},
      {0x0000FF00, Gdiplus::CompositingModeSourceOver, kRed},
      {0x00000000, Gdiplus::CompositingModeSourceCopy, 0u},
      {0xFF00FF00, Gdiplus::CompositingModeSourceOver, 0xFF00FF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour << " mode " << c.mode);
    Begin(20, 20);
    // The red background is drawn before the mode is changed, so only the overlays use the case's
    // mode.
    ASSERT_TRUE(canvas_.FillRectangleI(red_, 0, 0, 20, 20));
    gdip::GdipSetCompositingMode(canvas_.Graphics(), c.mode);
    GdiplusPtr<GpBrush> brush;
    gdip::GdipCreateSolidFill(c.colour, reinterpret_cast<GpSolidFill**>(brush.Receive()));
    // Both the rectangle route and the path route are tested, and each must report success even
    // when nothing visible changes.
    EXPECT_TRUE(canvas_.FillRectangle(brush.get(), 5, 5, 10, 10));
    GdiplusPtr<GpPath> path;
    gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
    gdip::GdipAddPathRectangle(path.get(), 0, 0, 4, 4);
    EXPECT_TRUE(canvas_.FillPath(brush.get(), path.get()));
    const ArgbBitmap& image = Finish();
    // (10, 10) lies inside the square, (2, 2) inside the path, and (17, 17) outside both.
    EXPECT_EQ(image.Pixel(10, 10), c.expected);
    EXPECT_EQ(image.Pixel(2, 2), c.expected);
    EXPECT_EQ(image.Pixel(17, 17), kRed);
  }
}

TEST_F(CanvasDrawingTest, ListFillsAndPolygonsUseEveryElement) {
  Begin(40, 40);
  // Two 4 x 4 rectangles sit at opposite corners and a square polygon spans 10 to 20; (25, 5) lies
  // outside all three and stays clear.
  EXPECT_TRUE(canvas_.FillRectanglesI(red_, {Rect(0, 0, 4, 4), Rect(30, 30, 4, 4)}));
  EXPECT_TRUE(canvas_.FillPolygonI(red_, {Point(10, 10), Point(20, 10), Point(20, 20), Point(10, 20)}));
  const ArgbBitmap& image = Finish();
  EXPECT_EQ(image.Pixel(1, 1), kRed);
  EXPECT_EQ(image.Pixel(32, 32), kRed);
  EXPECT_EQ(image.Pixel(15, 15), kRed);
  EXPECT_EQ(image.Pixel(25, 5), 0u);
}

TEST_F(CanvasDrawingTest, OutlinesLeaveTheInsideEmpty) {
  Begin(40, 40);
  // The rectangle's left and right sides fall on columns 5 and 25. The circle has a 40-pixel
  // diameter, with its box starting at the origin.
  EXPECT_TRUE(canvas_.DrawRectangleI(pen_.get(), 5, 5, 20, 20));
  EXPECT_TRUE(canvas_.DrawCircle(pen_.get(), 0, 0, 40));
  const ArgbBitmap& image = Finish();
  EXPECT_EQ(image.Pixel(5, 15), kBlue);
  EXPECT_EQ(image.Pixel(25, 15), kBlue);
  EXPECT_EQ(image.Pixel(15, 15), 0u);
  // The circle's box starts at (0, 0): its leftmost point is on row 20.
  EXPECT_NE(image.Pixel(0, 20) >> 24, 0u);
  // (1, 1) is in the corner of the circle's box but outside the circle itself.
  EXPECT_EQ(image.Pixel(1, 1), 0u);
}

TEST_F(CanvasDrawingTest, LinesAndCurvesDraw) {
  Begin(40, 40);
  // A line along row 2, then a polyline right along row 10 and down column 39 to row 30, then a
  // curve through four points on row 35.
  EXPECT_TRUE(canvas_.DrawLine(pen_.get(), 0, 2, 40, 2));
  EXPECT_TRUE(canvas_.DrawLinesI(pen_.get(), {Point(0, 10), Point(39, 10), Point(39, 30)}));
  EXPECT_TRUE(canvas_.DrawCurve3(pen_.get(), {PointF(0, 35), PointF(10, 35), PointF(20, 35), PointF(30, 35)}, 1, 1, 0.5f));
  const ArgbBitmap& image = Finish();
  EXPECT_EQ(image.Pixel(20, 2), kBlue);
  EXPECT_EQ(image.Pixel(39, 20), kBlue);
  // Offset 1, one segment: only the stretch from the second to the third point.
  EXPECT_NE(image.Pixel(15, 35) >> 24, 0u);
  // x 3 lies before the second point (10) and x 27 lies past the third (20), so both stay clear.
  EXPECT_EQ(image.Pixel(3, 35), 0u);
  EXPECT_EQ(image.Pixel(27, 35), 0u);
}

TEST_F(CanvasDrawingTest, BadArgumentsReportGdiplusStatus) {
  Begin(10, 10);
  // An empty point list fails, and the canvas reports GDI+'s non-Ok status through
  // lastGdiplusStatus; the exact code is not pinned here.
  EXPECT_FALSE(canvas_.DrawLinesI(pen_.get(), {}));
  EXPECT_NE(lastGdiplusStatus, Gdiplus::Ok);
  // A null brush must give InvalidParameter specifically.
  EXPECT_FALSE(canvas_.FillRectangleI(nullptr, 0, 0, 5, 5));
  EXPECT_EQ(lastGdiplusStatus, Gdiplus::InvalidParameter);
  Finish();
}

// Text: the canvas draws and measures what GDI+ does with the UI font.
class CanvasTextTest : public CanvasDrawingTest {
 protected:
  // Creates a named font family and a 20-pixel regular font. If the family cannot be created, the
  // test stops in SetUp.
  void SetUp() override {
    CanvasDrawingTest::SetUp();
    ASSERT_EQ(gdip::GdipCreateFontFamilyFromName(L"微软雅黑", nullptr, family_.Receive()),
              Gdiplus::Ok);
    ASSERT_EQ(gdip::GdipCreateFont(family_.get(), 20, Gdiplus::FontStyleRegular,
                                   Gdiplus::UnitPixel, font_.Receive()),
              Gdiplus::Ok);
  }
  // Counts the pixels with any nonzero alpha, a measure of how much was drawn that depends on
  // neither colour nor exact glyph shapes.
  int InkPixels(const ArgbBitmap& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += (image.Pixel(x, y) >> 24) != 0;
    return n;
  }
  GdiplusPtr<Gdiplus::GpFontFamily> family_;
  GdiplusPtr<GpFont> font_;
};

TEST_F(CanvasTextTest, GbkTextIsDrawnInsideItsLayoutAndMeasured) {
  Begin(120, 40);
  // The narrow string is drawn into a layout rectangle at (10, 5); the width checks below need it
  // to come out as four characters.
  EXPECT_TRUE(canvas_.DrawString("运行时间", font_.get(), red_, RectF(10, 5, 100, 30)));
  RectF bounds;
  EXPECT_TRUE(canvas_.MeasureString("运行时间", font_.get(), RectF(0, 0, 500, 100), nullptr, &bounds));
  RectF oneCharacter;
  EXPECT_TRUE(canvas_.MeasureString("运", font_.get(), RectF(0, 0, 500, 100), nullptr, &oneCharacter));
  const ArgbBitmap& image = Finish();
  const PixelBox box = OpaqueBox(image);
  EXPECT_GE(box.left, 10);
  EXPECT_GE(box.top, 5);
  EXPECT_GT(box.width(), 40);
  EXPECT_GT(bounds.Width, 60.0f);
  // More than three times one character's width shows the whole string was measured, not just its
  // first character.
  EXPECT_GT(bounds.Width, 3 * oneCharacter.Width);
}

TEST_F(CanvasTextTest, WideTextStopsAtItsFirstZeroUnit) {
  Begin(120, 40);
  // The baseline is the ink of the two characters alone.
  ASSERT_TRUE(canvas_.DrawStringW(L"AB", font_.get(), red_, RectF(0, 0, 120, 40)));
  const int prefixInk = InkPixels(Finish());
  Begin(120, 40);
  // Passing length 8 makes the std::wstring hold the embedded zero and the characters after it.
  // Equal ink shows that drawing stopped at the zero.
  ASSERT_TRUE(canvas_.DrawStringW(std::wstring(L"AB\0CDEFG", 8), font_.get(), red_, RectF(0, 0, 120, 40)));
  EXPECT_EQ(InkPixels(Finish()), prefixInk);
  EXPECT_GT(prefixInk, 0);
}

TEST_F(CanvasTextTest, CharacterRangesFillTheCallersRegions) {
  GdiplusPtr<GpStringFormat> format;
  ASSERT_EQ(gdip::GdipCreateStringFormat(0, 0, format.Receive()), Gdiplus::Ok);
  // One range for each of the three characters of "ABC".
  Gdiplus::CharacterRange ranges[3] = {{0, 1}, {1, 1}, {2, 1}};
  ASSERT_EQ(gdip::GdipSetStringFormatMeasurableCharacterRanges(format.get(), 3, ranges), Gdiplus::Ok);
  Begin(10, 10);
  std::vector<GdiplusPtr<GpRegion>> regions;
  // With 3 ranges requested, the canvas fills the caller's vector with one region per range.
  EXPECT_TRUE(canvas_.MeasureCharacterRanges("ABC", font_.get(), RectF(0, 0, 200, 50),
                                             format.get(), 3, regions));
  ASSERT_EQ(regions.size(), 3u);
  RectF second;
  gdip::GdipGetRegionBounds(regions[1].get(), canvas_.Graphics(), &second);
  // The second character's region starts to the right of the origin and has a nonzero width.
  EXPECT_GT(second.X, 0.0f);
  EXPECT_GT(second.Width, 0.0f);

  // A count of 0 is rejected, and the vector still holds the three regions from the previous call.
  EXPECT_FALSE(canvas_.MeasureCharacterRanges("ABC", font_.get(), RectF(0, 0, 200, 50),
                                              format.get(), 0, regions));
  EXPECT_EQ(lastGdiplusStatus, Gdiplus::InvalidParameter);
  EXPECT_EQ(regions.size(), 3u);  // untouched
  Finish();
}

TEST_F(CanvasTextTest, DriverStringNeedsAPositionPerGlyph) {
  Begin(60, 30);
  // One position for three glyphs fails with InvalidParameter; with one position per glyph the
  // draw succeeds and leaves ink.
  EXPECT_FALSE(canvas_.DrawDriverStringW(L"ABC", font_.get(), red_, {PointF(2, 20)}));
  EXPECT_EQ(lastGdiplusStatus, Gdiplus::InvalidParameter);
  EXPECT_TRUE(canvas_.DrawDriverStringW(L"ABC", font_.get(), red_,
                                        {PointF(2, 20), PointF(20, 20), PointF(38, 20)}));
  EXPECT_GT(InkPixels(Finish()), 0);
}

}  // namespace
}  // namespace tovik::test
