/*
 * Tests ImageList, which holds frames as encoded image bytes numbered from 1. Frames come from
 * joining images into a strip with magenta separator columns, splitting a strip at those columns,
 * cutting a strip into fixed-size frames, or adding, replacing and removing single images. Indices
 * out of range give 0 or empty bytes. Results are checked by decoding frame bytes with ImageHolder
 * and reading single pixels.
 */
#include <gtest/gtest.h>

#include "graphics/image_holder.h"
#include "graphics/image_list.h"
#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

class ImageListTest : public GraphicsTest {
 protected:
  // Decodes PNG bytes and reads one pixel. A failed load is recorded as a test failure, and the
  // colour then stays 0.
  static ARGB PixelOf(const Bytes& png, int x, int y) {
    ImageHolder holder;
    EXPECT_EQ(holder.LoadBytes(png), Gdiplus::Ok);
    ARGB colour = 0;
    gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(holder.Image()), x, y, &colour);
    return colour;
  }
  // A strip of frames side by side, frame i filled with colours[i], no separators.
  static Bytes PlainStrip(const std::vector<ARGB>& colours, int frameWidth, int height,
                          int totalWidth = 0) {
    const int width = totalWidth ? totalWidth : frameWidth * static_cast<int>(colours.size());
    ArgbBitmap strip(width, height);
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y)
        strip.SetPixel(x, y, colours[static_cast<std::size_t>(std::min(x / frameWidth, static_cast<int>(colours.size()) - 1))]);
    return strip.Png();
  }
};

TEST_F(ImageListTest, JoinedStripLoadsBack) {
  const Bytes a = SolidPng(16, 16, 0xFFFF0000);
  const Bytes b = SolidPng(16, 16, 0xFF00FF00);
  const Bytes c = SolidPng(20, 16, 0x800000FF);
  const Bytes strip = JoinImagesToStrip({a, b, c});
  ASSERT_FALSE(strip.empty());
  // Frames are joined left to right with a magenta column after each: a covers 0..15 with a
  // separator at 16, b covers 17..32 with a separator at 33, and c covers 34..53 with a separator
  // at 54.
  EXPECT_EQ(PixelOf(strip, 16, 5), 0xFFFF00FFu);  // first separator
  EXPECT_EQ(PixelOf(strip, 54, 15), 0xFFFF00FFu); // last column
  ImageList list;
  EXPECT_EQ(list.LoadStrip(strip), 3);
  EXPECT_EQ(list.ImageWidth(1), 16);
  EXPECT_EQ(list.ImageWidth(2), 16);
  EXPECT_EQ(list.ImageWidth(3), 20);
  // The total counts the three separator columns too: 16 + 16 + 20 + 3 = 55.
  EXPECT_EQ(list.TotalWidth(), 55);
  EXPECT_EQ(list.Height(), 16);
  EXPECT_EQ(PixelOf(list.ImageBytes(2), 8, 8), 0xFF00FF00u);
  EXPECT_EQ(PixelOf(list.ImageBytes(3), 19, 15), 0x800000FFu);
  // And joining the list gives the same strip pixels again.
  const Bytes again = list.JoinToStrip();
  // Column 20 lies in the second frame (17..32), and column 33 is the separator after it.
  EXPECT_EQ(PixelOf(again, 20, 3), 0xFF00FF00u);
  EXPECT_EQ(PixelOf(again, 33, 3), 0xFFFF00FFu);
}

TEST_F(ImageListTest, SeparatorStripWithoutFinalSeparatorAndAppending) {
  ArgbBitmap strip(25, 8);
  strip.Fill(0xFF000000);
  for (int y = 0; y < 8; ++y) strip.SetPixel(10, y, 0xFFFF00FF);
  ImageList list;
  list.ResetWithKey();
  // Because an image is already in the list, the split appends its frames after it as frames 2 and
  // 3.
  ASSERT_EQ(list.AddImage(SolidPng(4, 30, 0xFFFFFFFF)), 1);
  EXPECT_EQ(list.SplitAtColorKey(strip.Png()), 3);
  // The separator at column 10 leaves columns 0..9 for the first frame and columns 11..24 for the
  // second.
  EXPECT_EQ(list.ImageWidth(2), 10);
  EXPECT_EQ(list.ImageWidth(3), 14);  // to the right edge
  EXPECT_EQ(list.TotalWidth(), 25);
  // The height now follows the 8-high strip, not the 30-high image added first.
  EXPECT_EQ(list.Height(), 8);
  EXPECT_EQ(list.SplitAtColorKey({}), 0);
}

// Frames are cut from the decoded strip; they must be the very bytes that cropping the strip's
// PNG re-encoding gave.
TEST_F(ImageListTest, SplitFramesEqualCropsOfTheStripsPng) {
  ArgbBitmap shaded(19, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 19; ++x)
      shaded.SetPixel(x, y, static_cast<ARGB>((40 + 30 * y) << 24 | (x * 13) << 16 | 0x2080));
  ArgbBitmap opaque(19, 6);
  opaque.Fill(0xFF336699);
  opaque.SetPixel(3, 4, 0xFFFFFFFF);
  for (ArgbBitmap* strip : {&shaded, &opaque}) {
    for (int y = 0; y < 6; ++y) {
      // Separators at columns 5 and 12 give frames over 0..4, 6..11 and 13..18, with widths 5, 6
      // and 6.
      strip->SetPixel(5, y, 0xFFFF00FF);
      strip->SetPixel(12, y, 0xFFFF00FF);
    }
  }
  const std::vector<std::pair<const char*, Bytes>> strips = {
      {"png with alpha", shaded.Png()},
      {"bmp", SaveImageToBytes(opaque.image(), kBmpFormat)},
  };
  for (const auto& [name, bytes] : strips) {
    SCOPED_TRACE(name);
    ImageHolder decoded;
    ASSERT_EQ(decoded.LoadBytes(bytes), Gdiplus::Ok);
    ImageHolder reencoded;
    ASSERT_EQ(reencoded.LoadBytes(SaveImageToBytes(decoded.Image(), kPngFormat)), Gdiplus::Ok);
    ImageList list;
    ASSERT_EQ(list.LoadStrip(bytes), 3);
    EXPECT_EQ(list.ImageBytes(1), CropImage(reencoded.Image(), RectF(0, 0, 5, 6)));
    EXPECT_EQ(list.ImageBytes(2), CropImage(reencoded.Image(), RectF(6, 0, 6, 6)));
    EXPECT_EQ(list.ImageWidth(3), 6);
  }
}

TEST_F(ImageListTest, HorizontalCutWithGuideMarks) {
  ImageList list;
  // Four 16-wide frames of distinct colours; the second argument is the frame width.
  ASSERT_EQ(list.CutHorizontalStrip(PlainStrip({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}, 16, 16), 16), 4);
  EXPECT_EQ(list.ImageWidth(4), 16);
  EXPECT_EQ(PixelOf(list.ImageBytes(3), 8, 8), 0xFF000003u);
  // With the extra argument 1 each frame is marked: the pixels at 7 and 9 on row 3 and on column 3
  // turn magenta, while position 8 between them keeps the frame colour.
  ASSERT_EQ(list.CutHorizontalStrip(PlainStrip({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}, 16, 16), 16, 1), 4);
  const Bytes marked = list.ImageBytes(2);
  for (int p : {7, 9}) {
    EXPECT_EQ(PixelOf(marked, p, 3), 0xFFFF00FFu) << p;
    EXPECT_EQ(PixelOf(marked, 3, p), 0xFFFF00FFu) << p;
  }
  EXPECT_EQ(PixelOf(marked, 8, 3), 0xFF000002u);
}

TEST_F(ImageListTest, ShortLastFrameIsItsOwnAndZeroSizeCutsNothing) {
  ImageList list;
  // 50 columns in frames of 16: the last frame is 2 columns of its own colour.
  ASSERT_EQ(list.CutHorizontalStrip(PlainStrip({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}, 16, 8, 50), 16), 4);
  EXPECT_EQ(PixelOf(list.ImageBytes(4), 1, 1), 0xFF000004u);
  // Frame 4 must differ from frame 3, because its 2 columns carry their own colour rather than a
  // copy of the previous frame.
  EXPECT_NE(list.ImageBytes(4), list.ImageBytes(3));
  // A frame size of 0 cuts nothing and also leaves the list empty, dropping the four frames cut
  // before.
  EXPECT_EQ(list.CutHorizontalStrip(PlainStrip({0xFF000001}, 16, 8), 0), 0);
  EXPECT_EQ(list.Count(), 0);
  // A 30-high strip cut in steps of 10 gives three frames, each 10 rows high.
  ASSERT_EQ(list.CutVerticalStrip(PlainStrip({0xFF000001}, 8, 30), 10), 3);
  EXPECT_EQ(list.ImageHeight(1), 10);
}

TEST_F(ImageListTest, AddRemoveAndBounds) {
  ImageList list;
  // A new list has colour key 0; Clear sets it to 0xFF00FF, as the end of the test checks.
  EXPECT_EQ(list.ColorKey(), 0u);
  // Empty bytes are refused, and the call returns 0 instead of an index.
  EXPECT_EQ(list.AddImage({}), 0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.AddImage(SolidPng(10, 20, 0xFF000000)), 1);
  EXPECT_EQ(list.AddImage(SolidPng(10, 30, 0xFF000000)), 2);
  // The height comes from the first image (20), not the taller second one, and stays 20 even after
  // that first image is removed.
  EXPECT_EQ(list.Height(), 20);
  EXPECT_EQ(list.TotalWidth(), 20);
  EXPECT_EQ(list.HasImages(), 1);
  // Indices 0 and 3 are outside 1..2, so removal, bytes and width all report nothing.
  EXPECT_EQ(list.RemoveImage(0), 0);
  EXPECT_EQ(list.RemoveImage(3), 0);
  EXPECT_TRUE(list.ImageBytes(3).empty());
  EXPECT_EQ(list.ImageWidth(0), 0);
  EXPECT_EQ(list.RemoveImage(1), 1);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Height(), 20);
  EXPECT_EQ(list.ImageHeight(1), 30);
  // Replacing the only image sets the total width to its 7 columns; index 2 does not exist, so
  // that call returns 0.
  EXPECT_EQ(list.ReplaceImage(1, SolidPng(7, 7, 0xFF000000)), 1);
  EXPECT_EQ(list.TotalWidth(), 7);
  EXPECT_EQ(list.ReplaceImage(2, SolidPng(7, 7, 0xFF000000)), 0);
  list.Clear();
  EXPECT_EQ(list.ColorKey(), 0xFF00FFu);
  EXPECT_TRUE(list.JoinToStrip().empty());
}

TEST_F(ImageListTest, AddFramesCropsFromTheStrip) {
  ImageList list;
  // Three 8 x 8 frames are cropped from the 24-wide strip, in strip order.
  EXPECT_EQ(list.AddFrames(PlainStrip({0xFF000001, 0xFF000002, 0xFF000003}, 8, 8), 3, 8, 8), 3);
  EXPECT_EQ(PixelOf(list.ImageBytes(3), 4, 4), 0xFF000003u);
  EXPECT_EQ(list.TotalWidth(), 24);
}

}  // namespace
}  // namespace tovik::test
