/*
 * Tests nine-grid skins, in which an image is cut into four corners, four edges and a centre.
 * Opaque magenta guide pixels on row 1 and column 1 mark the cuts for
 * SkinPainter::AnalyseNineGrid, and the painter then draws the pieces across a larger target,
 * tiling the edges. Other cases cover margin-based slicing with DrawImageByMargins, border-width
 * cutting with DrawNineGridImage, building the rectangles with optional guide lines, and which
 * changes ModifyNineGrid accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/image_holder.h"
#include "graphics/nine_grid.h"
#include "graphics/skin_painter.h"
#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

constexpr ARGB kGuide = 0xFFFF00FF;

// A grey image of the size with guide pixels at the given (x, y) positions.
Bytes GuidedImage(int width, int height, std::vector<std::pair<int, int>> guides,
                  ARGB guideColour = kGuide) {
  // The grey fill can never be mistaken for a guide; only the listed positions get the guide
  // colour.
  ArgbBitmap image(width, height);
  image.Fill(0xFF808080);
  for (auto [x, y] : guides) image.SetPixel(x, y, guideColour);
  return image.Png();
}

class NineGridTest : public GraphicsTest {};

struct AnalysisCase {
  const char* name;
  Bytes image;
  std::int32_t result;
  int whole;
  std::vector<std::pair<int, RectF>> rects;  // 1-based analysis index -> rectangle; others zero
};

// The packed result is height << 16 | width: a 20 x 20 image gives 1310740, as the 30 x 10 case,
// (10 << 16) | 30, confirms.
TEST_F(NineGridTest, AnalysisFindsTheGuides) {
  // Guides at 9 and 11 leave 8-pixel corners over 0..7 and 12..19 and a 1-pixel middle at 10. The
  // rectangles are numbered top-left, bottom-left, top-right, bottom-right, then the left, top,
  // right and bottom edges, then the centre.
  const AnalysisCase cases[] = {
      {"two guides each way", GuidedImage(20, 20, {{9, 1}, {11, 1}, {1, 9}, {1, 11}}), 1310740, 0,
       {{1, RectF(0, 0, 8, 8)}, {2, RectF(0, 12, 8, 8)}, {3, RectF(12, 0, 8, 8)},
        {4, RectF(12, 12, 8, 8)}, {5, RectF(0, 10, 8, 1)}, {6, RectF(10, 0, 1, 8)},
        {7, RectF(12, 10, 8, 1)}, {8, RectF(10, 12, 1, 8)}, {9, RectF(10, 10, 1, 1)}}},
      {"column guides only", GuidedImage(20, 20, {{9, 1}, {11, 1}}), 1310740, 0,
       {{1, RectF(0, 0, 8, 20)}, {3, RectF(12, 0, 8, 20)}, {6, RectF(10, 0, 1, 20)}}},
      {"one guide left of the middle", GuidedImage(20, 20, {{5, 1}}), 1310740, 0,
       {{1, RectF(0, 0, 4, 20)}, {3, RectF(6, 0, 14, 20)}}},
      {"one guide right of the middle", GuidedImage(20, 20, {{15, 1}}), 1310740, 1, {}},
      {"alpha 254 is no guide", GuidedImage(20, 20, {{9, 1}, {11, 1}}, 0xFEFF00FF), 1310740, 1, {}},
      {"column 0 is never read", GuidedImage(20, 20, {{0, 1}}), 1310740, 1, {}},
      {"no guides", GuidedImage(30, 10, {}), (10 << 16) | 30, 1, {}},
      {"not an image", ToBytes("garbage"), 0, 1, {}},
  };
  for (const AnalysisCase& c : cases) {
    SCOPED_TRACE(c.name);
    NineGridData data;
    // Every case, including the failures, keeps the input bytes and exactly nine rectangles, and
    // the unused rectangles stay zero.
    EXPECT_EQ(SkinPainter::AnalyseNineGrid(c.image, data), c.result);
    EXPECT_EQ(data.wholeImage, c.whole);
    EXPECT_EQ(data.image, c.image);
    ASSERT_EQ(data.sourceRects.size(), 9u);
    for (int n = 1; n <= 9; ++n) {
      RectF expected;
      for (const auto& [index, rect] : c.rects)
        if (index == n) expected = rect;
      const RectF& got = data.sourceRects[static_cast<std::size_t>(n - 1)];
      EXPECT_TRUE(got.Equals(expected)) << "rect " << n << ": " << got.X << "," << got.Y << ","
                                        << got.Width << "," << got.Height;
    }
  }
}

// A 30 x 30 skin: guides at x 9 and 20 and y 9 and 20 cut it into pieces of known colours; the
// top edge (x 10..19) is blue on its left half and green on its right, to tell tiling from
// stretching.
Bytes PatternedSkin() {
  ArgbBitmap image(30, 30);
  // Red covers everything except the blue and green band above row 8 in columns 10..19 and the
  // yellow centre block over 10..19 in both directions.
  image.Fill(0xFFFF0000);
  for (int y = 0; y < 8; ++y)
    for (int x = 10; x < 20; ++x) image.SetPixel(x, y, x < 15 ? 0xFF0000FF : 0xFF00FF00);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) image.SetPixel(x, y, 0xFFFFFF00);
  for (int p : {9, 20}) {
    image.SetPixel(p, 1, kGuide);
    image.SetPixel(1, p, kGuide);
  }
  return image.Png();
}

TEST_F(NineGridTest, EdgesAreTiledNotStretched) {
  SkinPainter painter;
  ASSERT_EQ(painter.SetNineGridMode(PatternedSkin()), 1);
  painter.SetBounds(0, 0, 60, 40);
  ArgbBitmap target(60, 40);
  Canvas canvas;
  // Drawing goes into an ARGB bitmap so that exact pixel colours can be read back.
  ASSERT_TRUE(canvas.BeginOnImage(target.image()));
  painter.DrawNormal(canvas);
  canvas.EndDrawing();
  // Top edge from x 8 (after the 8-wide corner) to 51, period 10: offset 7 is green when
  // tiled (a stretched edge would still be blue there).
  EXPECT_EQ(target.Pixel(8 + 2, 3), 0xFF0000FFu);
  EXPECT_EQ(target.Pixel(8 + 7, 3), 0xFF00FF00u);
  EXPECT_EQ(target.Pixel(8 + 12, 3), 0xFF0000FFu);
  EXPECT_EQ(target.Pixel(8 + 17, 3), 0xFF00FF00u);
  EXPECT_EQ(target.Pixel(2, 2), 0xFFFF0000u);     // top-left corner
  EXPECT_EQ(target.Pixel(57, 37), 0xFFFF0000u);   // bottom-right corner
  EXPECT_EQ(target.Pixel(30, 20), 0xFFFFFF00u);   // centre
}

TEST_F(NineGridTest, ZeroWidthPieceIsSkippedAndShortListDrawsNothing) {
  SkinPainter painter;
  ASSERT_EQ(painter.SetNineGridMode(PatternedSkin()), 1);
  painter.SetBounds(0, 0, 60, 40);
  NineGridData& normal = painter.StateData(SkinState::Normal);
  // The top-left source rectangle is given zero width so that piece is skipped.
  normal.sourceRects[0].Width = 0;
  // The pieces are counted through a control's custom-draw routine, which lets each through.
  HWND host = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  FakeRegistry registry;
  FakeWindow& record = registry.Add(host, 1);
  record.controls[0].routine = &RecordingRoutine;
  record.controls[0].timing = 1;
  // Called with no argument, ResetRecording clears the handled list, so RecordingRoutine records
  // each op and returns 0.
  ResetRecording();
  DibSurface surface(60, 40);
  Canvas canvas;
  // Item 1 and the host window tie the canvas to control 1 of the registered record, whose routine
  // is the recorder.
  ASSERT_TRUE(canvas.BeginOnDc(surface.dc(), {.item = 1, .window = host}));
  painter.DrawNormal(canvas);
  canvas.EndDrawing();
  const std::vector<DrawOp> ops = RecordedOps();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), DrawOp::DrawImageRectRect), 3);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), DrawOp::FillRectangle), 5);
  // The top-right corner is still drawn red even though the top-left piece was skipped.
  EXPECT_EQ(surface.Rgb(57, 2), 0xFF0000u);  // top-right still drawn

  // With only eight source rectangles the painter draws no piece at all, and the only recorded op
  // is the end of the paint.
  normal.sourceRects.resize(8);
  ResetRecording();
  ASSERT_TRUE(canvas.BeginOnDc(surface.dc(), {.item = 1, .window = host}));
  painter.DrawNormal(canvas);
  canvas.EndDrawing();
  EXPECT_EQ(RecordedOps(), std::vector<DrawOp>{DrawOp::EndOfPaint});
  DestroyWindow(host);
}

TEST_F(NineGridTest, MarginSlicingStretchesTheCentre) {
  ArgbBitmap source(12, 12);
  source.Fill(0xFFFF0000);
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) source.SetPixel(x, y, 0xFF0000FF);
  ImageHolder holder;
  ASSERT_EQ(holder.LoadBytes(source.Png()), Gdiplus::Ok);
  ArgbBitmap target(40, 20);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnImage(target.image()));
  gdip::GdipSetInterpolationMode(canvas.Graphics(), Gdiplus::InterpolationModeNearestNeighbor);
  // Nearest-neighbour sampling with a half-pixel offset keeps the scaled colours exact, so pixels
  // can be compared for equality.
  gdip::GdipSetPixelOffsetMode(canvas.Graphics(), Gdiplus::PixelOffsetModeHalf);
  // Margins of 4 on every side keep 4-pixel borders and stretch the 4 x 4 blue centre to 40 - 8 =
  // 32 by 20 - 8 = 12.
  DrawImageByMargins(canvas, holder.Image(), 0, 0, 40, 20, RectRecord{4, 4, 4, 4});
  canvas.EndDrawing();
  const PixelBox blue = BoxOf(40, 20, [&](int x, int y) {
    return target.Pixel(x, y) == 0xFF0000FFu;
  });
  // Tolerances of 1 or 2 pixels allow for rounding at the stretched edges.
  EXPECT_NEAR(blue.left, 4, 1);
  EXPECT_NEAR(blue.width(), 32, 2);
  EXPECT_NEAR(blue.height(), 12, 2);
  EXPECT_EQ(target.Pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(target.Pixel(38, 18), 0xFFFF0000u);
}

TEST_F(NineGridTest, BorderCutNeedsRectanglesOrABorder) {
  const Bytes skin = PatternedSkin();
  ArgbBitmap target(50, 50);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnImage(target.image()));
  std::vector<RectF> eight(8);
  // Eight zero rectangles with border 0 give nothing to cut by, so the call returns 0 and the
  // target stays fully transparent.
  EXPECT_EQ(DrawNineGridImage(canvas, skin, eight, 0, SizeF(50, 50)), 0);
  EXPECT_EQ(OpaqueBox(target).width(), 0);
  // With border 3 the rectangles are rebuilt from the 30 x 30 skin: the vector grows to nine, and
  // the top-right corner sits at 30 - 3 = 27.
  EXPECT_EQ(DrawNineGridImage(canvas, skin, eight, 3, SizeF(50, 50)), 1);
  canvas.EndDrawing();
  EXPECT_EQ(eight.size(), 9u);
  EXPECT_TRUE(eight[1].Equals(RectF(27, 0, 3, 3)));  // top-right in border order
  // The whole 50-pixel width is then covered with opaque pixels.
  EXPECT_EQ(OpaqueBox(target).width(), 50);
}

TEST_F(NineGridTest, BuildNineGridRectsDrawsGuideLinesWhenAsked) {
  std::vector<RectF> rects;
  // Without a guide colour only the rectangles are filled and no image bytes come back; margin 4
  // leaves a 20 - 4 - 4 = 12 square centre at (4, 4).
  EXPECT_TRUE(BuildNineGridRects(SolidPng(20, 20, 0xFF000000), 4, rects).empty());
  ASSERT_EQ(rects.size(), 9u);
  EXPECT_TRUE(rects[8].Equals(RectF(4, 4, 12, 12)));
  // Passing a colour returns a copy of the image with guide lines drawn: the pixel at x 10 on row
  // 4 takes the colour, while the centre pixel (10, 10) stays black.
  const Bytes marked = BuildNineGridRects(SolidPng(20, 20, 0xFF000000), 4, rects, kGuide);
  ImageHolder holder;
  ASSERT_EQ(holder.LoadBytes(marked), Gdiplus::Ok);
  ARGB colour = 0;
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(holder.Image()), 10, 4, &colour);
  EXPECT_EQ(colour, kGuide);
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(holder.Image()), 10, 10, &colour);
  EXPECT_EQ(colour, 0xFF000000u);
}

TEST_F(NineGridTest, ModifyNineGridAppliesOnlyCompleteRecords) {
  SkinPainter painter;
  // The starting margins are 1 on every side.
  ASSERT_EQ(painter.SetNineGridMode(PatternedSkin(), {.margins = {1, 1, 1, 1}}), 1);
  NineGridChanges changes;
  changes.margins = {2, 2, 0, 5};
  changes.borderWidth = 7;
  // Without a target rectangle the change returns 0 and margins.x stays 1, yet borderWidth reads 7
  // afterwards.
  EXPECT_EQ(painter.ModifyNineGrid(changes), 0);
  const NineGridSettingsRecord settings = painter.NineGridSettings();
  EXPECT_EQ(settings.margins.x, 1);
  EXPECT_EQ(settings.borderWidth, 7);
  EXPECT_EQ(settings.radius, 10);
  changes.target = RectF(0, 0, 30, 40);
  // Once a target is given the change is accepted, and the target of state 3 gets height 40.
  EXPECT_EQ(painter.ModifyNineGrid(changes), 1);
  EXPECT_EQ(painter.StateTarget(3).Height, 40);
}

}  // namespace
}  // namespace tovik::test
