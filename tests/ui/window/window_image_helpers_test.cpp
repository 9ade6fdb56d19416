/*
 * Tests helpers that read and rewrite encoded image bytes: detecting nine-grid guides, finding the
 * format GUID and sampling a colour, fading the edges, and splitting an ARGB value into a COLORREF
 * and an alpha. MakeImage builds a 32-bit ARGB bitmap through the GDI+ flat API, sets single
 * pixels and encodes it. PixelOf decodes the bytes again through ImageHolder, so the checks run on
 * what the encoding kept.
 */
#include "ui/window/window_image_helpers.h"

#include <gtest/gtest.h>

#include "graphics/gdiplus_holders.h"
#include "graphics/gdiplus_session.h"
#include "graphics/image_encoding.h"
#include "graphics/image_holder.h"

namespace tovik {
namespace {

// A w x h image of one colour with optional single pixels set, encoded in the format.
Bytes MakeImage(int w, int h, ARGB fill, const char* format,
                std::initializer_list<std::tuple<int, int, ARGB>> pixels = {}) {
  // GDI+ must be running before the flat API calls below.
  EnsureGdiplus();
  GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  GdiplusPtr<GpImage> image(bitmap);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gdip::GdipBitmapSetPixel(bitmap, x, y, fill);
  // The listed pixels are set after the fill, so they overwrite it.
  for (const auto& [x, y, color] : pixels) gdip::GdipBitmapSetPixel(bitmap, x, y, color);
  return SaveImageToBytes(image.get(), format);
}

ARGB PixelOf(const Bytes& png, int x, int y) {
  ImageHolder holder;
  holder.LoadBytes(png);
  ARGB color = 0;
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(holder.Image()), x, y, &color);
  return color;
}

// A guide is an opaque magenta pixel on row 1 or column 1 of a PNG. A BMP, an alpha of 0xFE, row
// 2, column 0, three junk bytes or a 1024001-byte zero buffer all give 0.
TEST(WindowImageHelpers, NineGridGuidesAreOpaqueMagentaOnThePngsSecondRowOrColumn) {
  const ARGB grey = 0xFF808080;
  struct Case {
    Bytes image;
    int expected;
  } cases[] = {
      {MakeImage(20, 10, grey, kPngFormat, {{7, 1, 0xFFFF00FF}}), 1},
      {MakeImage(20, 10, grey, kPngFormat, {{1, 6, 0xFFFF00FF}}), 1},
      {MakeImage(20, 10, grey, kBmpFormat, {{7, 1, 0xFFFF00FF}}), 0},
      {MakeImage(20, 10, grey, kPngFormat, {{7, 1, 0xFEFF00FF}}), 0},
      {MakeImage(20, 10, grey, kPngFormat, {{7, 2, 0xFFFF00FF}}), 0},
      {MakeImage(20, 10, grey, kPngFormat, {{0, 1, 0xFFFF00FF}}), 0},  // column 0 is not read
      {Bytes{1, 2, 3}, 0},
      {Bytes(1024001, 0), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HasNineGridGuides(c.image), c.expected);
}

TEST(WindowImageHelpers, FormatGuidAndSampledColour) {
  Bytes png = MakeImage(4, 4, 0xFF123456, kPngFormat);
  ImageHolder holder;
  holder.LoadBytes(png);
  EXPECT_EQ(ImageFormatGuid(holder.Image()), kPngFormat);
  // The image is filled with 0xFF123456, so the sample returns RGB(0x12, 0x34, 0x56). Bytes that
  // are not an image give 0.
  EXPECT_EQ(SampleImageColor(png), RGB(0x12, 0x34, 0x56));
  Bytes junk = {1, 2, 3};
  EXPECT_EQ(SampleImageColor(junk), 0u);
}

TEST(WindowImageHelpers, FadedEdgesCoverTheRightOrLeftAndTheBottom) {
  const Bytes png = MakeImage(100, 40, 0xFF000000, kPngFormat);
  const COLORREF white = RGB(255, 255, 255);
  // By default the right edge and the bottom change, while (70, 5) and (5, 10) keep their black.
  const Bytes right = FadeImageEdges(png, {.color = white});
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(PixelOf(right, 70, 5), 0xFF000000u);
  EXPECT_NE(PixelOf(right, 99, 5), 0xFF000000u);
  EXPECT_EQ(PixelOf(right, 5, 10), 0xFF000000u);
  EXPECT_NE(PixelOf(right, 5, 39), 0xFF000000u);
  // With rightEdge 0, the fade moves to the left edge, so column 0 changes while columns 30 and 99
  // stay black.
  const Bytes left = FadeImageEdges(png, {.color = white, .rightEdge = 0});
  EXPECT_NE(PixelOf(left, 0, 5), 0xFF000000u);
  EXPECT_EQ(PixelOf(left, 30, 5), 0xFF000000u);
  EXPECT_EQ(PixelOf(left, 99, 5), 0xFF000000u);
  EXPECT_TRUE(FadeImageEdges(Bytes{}, {.color = white}).empty());
}

TEST(WindowImageHelpers, FromArgbSwapsRedAndBlueAndGivesTheAlpha) {
  int alpha = 0;
  // 0x80123456 gives an alpha of 0x80, and red 0x12 and blue 0x56 swap bytes, giving the COLORREF
  // 0x00563412.
  const COLORREF color = FromArgb(0x80123456, &alpha);
  EXPECT_EQ(alpha, 0x80);
  EXPECT_EQ(color, 0x00563412u);
}

}  // namespace
}  // namespace tovik
