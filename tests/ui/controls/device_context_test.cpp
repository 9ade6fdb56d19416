/*
 * Exercises DeviceContext's picture drawing and clipping on a 40 x 40 DIB target that the fixture
 * creates for each test. Pictures are MemoryDcImage objects loaded from generated PNGs. Each test
 * draws one through a DrawImage call and then reads the target back through DibView, as the
 * inclusive box of painted pixels, as a count of them, or as single pixel values. A pixel counts
 * as painted when its alpha is not zero, so the target is filled with 0 before every draw whose
 * result is measured.
 */
#include "ui/controls/device_context.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/gdiplus_holders.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/render/dc_blend.h"

namespace tovik::test {
namespace {

constexpr ARGB kRed = 0xFFFF0000;

// The default colour is opaque, so every pixel of the picture counts as painted once it is drawn.
MemoryDcImage Picture(int width, int height, ARGB colour = kRed) {
  MemoryDcImage image;
  image.LoadImage(SolidPng(width, height, colour));
  return image;
}

// The box of the target's pixels that are not fully transparent.
PixelBox PaintedBox(HDC dc) {
  DibView view(dc);
  // BoxOf reports inclusive bounds, so a 10 x 10 picture drawn at (5, 5) gives a box from (5, 5)
  // to (14, 14).
  return BoxOf(view.width, view.height, [&](int x, int y) { return view.Alpha(x, y) != 0; });
}

// Used where the area matters more than the shape, such as nine one-pixel tile marks, or 1600
// pixels minus a 20 x 5 hole.
int PaintedCount(HDC dc) {
  DibView view(dc);
  int n = 0;
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) n += view.Alpha(x, y) != 0;
  return n;
}

class DeviceContextTest : public GraphicsTest {
 protected:
  // Members are initialised in declaration order, so the DIB context exists before DeviceContext
  // takes its handle.
  MemoryDc target = CreateDibDc(40, 40);
  DeviceContext dc{target.Get()};
};

TEST_F(DeviceContextTest, PlacementsPutThePictureWhereTheTableSays) {
  struct Case {
    const char* name;
    std::int32_t placement;
    int size;                 // the picture's side
    RECT area;                // x, y, w, h of the target
    PixelBox expected;        // inclusive
  } const cases[] = {
      {"topLeft", 0, 10, {5, 5, 15, 15}, {5, 5, 14, 14}},
      {"topRight", 1, 10, {5, 5, 15, 15}, {10, 5, 19, 14}},
      {"centreTruncates", 2, 10, {0, 0, 15, 15}, {2, 2, 11, 11}},
      {"centreLargerThanTarget", 2, 15, {0, 0, 10, 10}, {0, 0, 12, 12}},  // at (-2, -2)
      {"stretch", 3, 10, {4, 6, 30, 20}, {4, 6, 33, 25}},
      {"bottomLeft", 5, 10, {5, 5, 15, 15}, {5, 10, 14, 19}},
      {"bottomRight", 6, 10, {5, 5, 15, 15}, {10, 10, 19, 19}},
      {"bottomCentre", 7, 10, {0, 0, 15, 15}, {2, 5, 11, 14}},
      {"rightMiddle", 8, 10, {0, 0, 15, 15}, {5, 2, 14, 11}},
      {"topCentre", 9, 10, {0, 0, 15, 15}, {2, 0, 11, 9}},
      {"leftMiddle", 10, 10, {0, 0, 15, 15}, {0, 2, 9, 11}},
      {"elevenIsTopLeft", 11, 10, {5, 5, 15, 15}, {5, 5, 14, 14}},
      {"minusOneIsTopLeft", -1, 10, {5, 5, 15, 15}, {5, 5, 14, 14}},
  };
  for (const Case& c : cases) {
    // The target persists across cases, so without this the box would also cover every earlier
    // draw.
    DibView(target.Get()).Fill(0);
    const MemoryDcImage picture = Picture(c.size, c.size);
    EXPECT_EQ(dc.DrawImageAligned(picture, c.area.left, c.area.top, c.area.right, c.area.bottom,
                                  static_cast<ImagePlacement>(c.placement)),
              1)
        << c.name;
    const PixelBox box = PaintedBox(target.Get());
    EXPECT_EQ(box.left, c.expected.left) << c.name;
    EXPECT_EQ(box.top, c.expected.top) << c.name;
    EXPECT_EQ(box.right, c.expected.right) << c.name;
    EXPECT_EQ(box.bottom, c.expected.bottom) << c.name;
  }
}

TEST_F(DeviceContextTest, TilingRepeatsThePictureAndCutsItAtTheTarget) {
  // One opaque pixel in the top-left corner of a 10 x 10 picture: one mark per tile.
  ArgbBitmap bitmap(10, 10);
  bitmap.SetPixel(0, 0, kRed);
  MemoryDcImage picture;
  ASSERT_EQ(picture.LoadImage(bitmap.Png()), 1);
  // Tiles repeat every 10 pixels inside the 25 x 25 area from (3, 4), which ends before (28, 29).
  // Marks land at x 3, 13, 23 and y 4, 14, 24, giving 3 x 3 = 9 marks with the last at (23, 24). A
  // fourth column at 33 would fall outside the area.
  EXPECT_EQ(dc.DrawImageAligned(picture, 3, 4, 25, 25, ImagePlacement::Tile), 1);
  EXPECT_EQ(PaintedCount(target.Get()), 9);
  DibView view(target.Get());
  EXPECT_NE(view.Alpha(3, 4), 0u);
  EXPECT_NE(view.Alpha(23, 24), 0u);

  // A source part tiles by its own size; an empty one tiles nothing.
  view.Fill(0);
  // The 5 x 5 part holds the marked corner, so tiling it over 20 x 20 gives 4 x 4 = 16 marks.
  EXPECT_EQ(dc.DrawImagePartAligned(picture, 0, 0, 20, 20, {0, 0, 5, 5}, ImagePlacement::Tile),
            1);
  EXPECT_EQ(PaintedCount(target.Get()), 16);
  view.Fill(0);
  EXPECT_EQ(dc.DrawImagePartAligned(picture, 0, 0, 20, 20, {0, 0, 0, 5}, ImagePlacement::Tile),
            0);
  EXPECT_EQ(PaintedCount(target.Get()), 0);
}

// The low byte is blue. Black at alpha 128 over white leaves about 255 - 128 = 127, and black with
// constant alpha 64 leaves about 255 - 64 = 191. The tolerance of 2 allows for rounding.
TEST_F(DeviceContextTest, BlitsHonourThePicturesAlphaAndTheConstantAlpha) {
  DibView view(target.Get());
  view.Fill(0xFFFFFFFF);  // opaque white
  const MemoryDcImage half = Picture(10, 10, 0x80000000);  // black at alpha 128
  EXPECT_EQ(dc.DrawImageAt(half, 0, 0), 1);
  EXPECT_NEAR(static_cast<int>(view.At(5, 5) & 0xFF), 127, 2);
  const MemoryDcImage solid = Picture(10, 10, 0xFF000000);
  EXPECT_EQ(dc.DrawImageStretched(solid, 20, 20, 10, 10, 64), 1);
  EXPECT_NEAR(static_cast<int>(view.At(25, 25) & 0xFF), 191, 2);
  // The stretched draw covers 20..29 only, so this pixel keeps its white.
  EXPECT_EQ(view.At(35, 35), 0xFFFFFFFFu);
}

TEST_F(DeviceContextTest, PartsComeFromTheirSourceRectangle) {
  MemoryDcImage picture;
  ArgbBitmap bitmap(10, 10);
  bitmap.Fill(kRed);
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) bitmap.SetPixel(x, y, 0xFF0000FF);
  ASSERT_EQ(picture.LoadImage(bitmap.Png()), 1);
  // Columns 5..9 of the bitmap are blue, and this draws that half at the target's left edge.
  EXPECT_EQ(dc.DrawImagePart(picture, 0, 0, 5, 10, {5, 0, 5, 10}), 1);
  EXPECT_EQ(DibView(target.Get()).At(2, 5), 0xFF0000FFu);
  // Bottom-right placement of the 5 x 10 red part in the 20 x 20 area at (0, 20) puts it at x
  // 15..19, y 30..39.
  EXPECT_EQ(dc.DrawImagePartAligned(picture, 0, 20, 20, 20, {0, 0, 5, 10},
                                    ImagePlacement::BottomRight),
            1);
  const PixelBox box = BoxOf(40, 40, [&](int x, int y) {
    return y >= 20 && DibView(target.Get()).At(x, y) == 0xFFFF0000u;
  });
  EXPECT_EQ(box.left, 15);
  EXPECT_EQ(box.top, 30);
  EXPECT_EQ(box.right, 19);
  EXPECT_EQ(box.bottom, 39);
}

TEST_F(DeviceContextTest, AnEmptyPictureDrawsNothing) {
  const MemoryDcImage empty;
  // Each draw call reports 0 for a picture that was never loaded.
  EXPECT_EQ(dc.DrawImageAligned(empty, 0, 0, 10, 10, ImagePlacement::Center), 0);
  EXPECT_EQ(dc.DrawImageStretched(empty, 0, 0, 10, 10), 0);
  EXPECT_EQ(dc.DrawImageAt(empty, 0, 0), 0);
  EXPECT_EQ(dc.DrawImagePart(empty, 0, 0, 10, 10, {0, 0, 10, 10}), 0);
  EXPECT_EQ(dc.DrawImagePartAligned(empty, 0, 0, 10, 10, {0, 0, 10, 10}), 0);
  EXPECT_EQ(PaintedCount(target.Get()), 0);
}

TEST_F(DeviceContextTest, ClipsByRectangleRegionAndPath) {
  const MemoryDcImage cover = Picture(40, 40);
  DibView view(target.Get());

  // An excluded rectangle leaves a hole from (10, 10) to (30, 15).
  EXPECT_NE(dc.ClipRect(10, 10, 20, 5, true), ERROR);
  dc.DrawImageAt(cover, 0, 0);
  EXPECT_EQ(PaintedCount(target.Get()), 40 * 40 - 20 * 5);
  EXPECT_EQ(view.Alpha(10, 10), 0u);
  EXPECT_EQ(view.Alpha(29, 14), 0u);
  EXPECT_NE(view.Alpha(30, 14), 0u);

  // Intersecting keeps only the rectangle.
  dc.ResetClip();
  view.Fill(0);
  dc.ClipRect(5, 5, 10, 10);
  dc.DrawImageAt(cover, 0, 0);
  EXPECT_EQ(PaintedCount(target.Get()), 100);

  // Mode 5 and no mode select the region; mode 4 takes it out of the current clip.
  GdiObject<HRGN> region(CreateRectRgn(0, 0, 20, 40));
  // Each mode in the list, including 9, leaves only the region's 20 x 40 pixels painted.
  for (std::int32_t mode : {0, 5, 9}) {
    dc.ResetClip();
    view.Fill(0);
    dc.ClipRegion(region.get(), mode);
    dc.DrawImageAt(cover, 0, 0);
    EXPECT_EQ(PaintedCount(target.Get()), 20 * 40) << mode;
  }
  dc.ResetClip();
  view.Fill(0);
  dc.ClipRect(0, 0, 40, 10);
  // RGN_DIFF removes columns 0..19 from the 40 x 10 strip, leaving x 20..39 by y 0..9, which is
  // 200 pixels.
  dc.ClipRegion(region.get(), RGN_DIFF);
  dc.DrawImageAt(cover, 0, 0);
  EXPECT_EQ(PaintedCount(target.Get()), 20 * 10);

  // A path clips to its area in device coordinates.
  dc.ResetClip();
  view.Fill(0);
  GdiplusPtr<GpPath> path;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  // The path rectangle runs from (10, 20) with a size of 10 x 10, so its painted box is 10..19 by
  // 20..29.
  gdip::GdipAddPathRectangle(path.get(), 10, 20, 10, 10);
  dc.ClipPath(path.get());
  dc.DrawImageAt(cover, 0, 0);
  const PixelBox box = PaintedBox(target.Get());
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 19);
  EXPECT_EQ(box.bottom, 29);

  // Reset: everything can be drawn again.
  dc.ResetClip();
  // The target still holds the path's square, but the full cover paints every pixel, so the count
  // is 1600 either way.
  dc.DrawImageAt(cover, 0, 0);
  EXPECT_EQ(PaintedCount(target.Get()), 40 * 40);
}

TEST_F(DeviceContextTest, AttachSwapsTheContextAndReturnsThePreviousOne) {
  MemoryDc other = CreateDibDc(4, 4);
  // Attach returns the handle it replaces, so the two calls return target and then other, and the
  // wrapper ends up holding null.
  EXPECT_EQ(dc.Attach(other.Get()), target.Get());
  EXPECT_EQ(dc.Handle(), other.Get());
  EXPECT_EQ(dc.Attach(nullptr), other.Get());
}

}  // namespace
}  // namespace tovik::test
