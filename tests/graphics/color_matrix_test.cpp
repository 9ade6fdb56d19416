/*
 * Tests ColorMatrixEffect, a 5 x 5 colour matrix kept as 25 numbers with row r and column c at
 * index r * 5 + c, together with its preset setters. It also tests TintImagePng, which recolours a
 * PNG and resizes it. The matrix tests read cells directly through At. The tint and preset tests
 * decode PNGs or draw real pixels with GDI+ and compare channels.
 */
#include <gtest/gtest.h>

#include "graphics/color_matrix.h"
#include "graphics/image_holder.h"
#include "tests/graphics/graphics_test_support.h"

namespace tovik::test {
namespace {

using Cells = std::array<REAL, 25>;

// A default-constructed effect serves as the identity; each comparison is against whatever the
// constructor builds.
Cells Identity() { return ColorMatrixEffect().Matrix(); }
REAL At(const Cells& m, int row, int column) { return m[static_cast<std::size_t>(row * 5 + column)]; }

TEST(ColorMatrixEffect, SetMatrixTakesOnlyTwentyFiveNumbers) {
  ColorMatrixEffect effect;
  // A wrong length is rejected and leaves the matrix as it was.
  EXPECT_FALSE(effect.SetMatrix(std::vector<REAL>(24, 2)));
  EXPECT_FALSE(effect.SetMatrix(std::vector<REAL>(26, 2)));
  EXPECT_EQ(effect.Matrix(), Identity());
  EXPECT_TRUE(effect.SetMatrix(std::vector<REAL>(25, 2)));
  // All 25 values are taken in order, so cell (4, 1), at index 21, holds the value 2.
  EXPECT_EQ(At(effect.Matrix(), 4, 1), 2);
}

TEST(ColorMatrixEffect, HueRotation) {
  ColorMatrixEffect effect;
  effect.SetHueRotation(0);
  EXPECT_EQ(effect.Matrix(), Identity());
  // A 180-degree turn leaves red's row with nothing in the red and green cells and all of it in
  // the blue cell.
  effect.SetHueRotation(180);
  const Cells half = effect.Matrix();
  EXPECT_EQ(At(half, 0, 0), 0);
  EXPECT_EQ(At(half, 0, 1), 0);
  EXPECT_NEAR(At(half, 0, 2), 1, 1e-6);
  effect.Reset();
  effect.SetHueRotation(90);
  const Cells quarter = effect.Matrix();
  EXPECT_NEAR(At(quarter, 0, 1), 1, 1e-6);  // red into green
  EXPECT_NEAR(At(quarter, 1, 2), 1, 1e-6);  // green into blue
  EXPECT_NEAR(At(quarter, 2, 0), 1, 1e-6);  // blue into red
  effect.Reset();
  // Turning by 270 degrees must give the same cells as 90, within 1e-6.
  effect.SetHueRotation(270);
  for (std::size_t i = 0; i < 25; ++i) EXPECT_NEAR(effect.Matrix()[i], quarter[i], 1e-6) << i;
  effect.Reset();
  // Turning by -90 degrees sends red into blue instead of green.
  effect.SetHueRotation(-90);
  EXPECT_NEAR(At(effect.Matrix(), 0, 2), 1, 1e-6);  // the other way round
}

TEST(ColorMatrixEffect, SaturationAndPresetsWriteOnlyTheirCells) {
  ColorMatrixEffect effect;
  effect.SetSaturation(1);
  EXPECT_EQ(effect.Matrix(), Identity());
  // Zero saturation puts one weight per input row into all three colour columns, so every output
  // channel is the same weighted sum.
  effect.SetSaturation(0);
  for (int column = 0; column < 3; ++column) {
    EXPECT_FLOAT_EQ(At(effect.Matrix(), 0, column), 0.229f);
    EXPECT_FLOAT_EQ(At(effect.Matrix(), 1, column), 0.587f);
    EXPECT_FLOAT_EQ(At(effect.Matrix(), 2, column), 0.114f);
  }
  effect.Reset();
  // Each preset writes only its own cell, and (0, 0) keeps its identity value of 1.
  effect.SetBrightness(0.25f);
  effect.SetRedTint(0.5f);
  effect.SetAlphaScale(0.75f);
  const Cells m = effect.Matrix();
  EXPECT_EQ(At(m, 4, 2), 0.25f);
  EXPECT_EQ(At(m, 3, 0), 0.5f);
  EXPECT_EQ(At(m, 3, 3), 0.75f);
  EXPECT_EQ(At(m, 0, 0), 1);
}

class TintTest : public GraphicsTest {
 protected:
  // A black 100 x 100 icon on transparency: an opaque block, a half-transparent block.
  static Bytes BlackIcon() {
    // The left half of the block is opaque black, the right half half-transparent black, and the
    // rest of the icon is transparent.
    ArgbBitmap icon(100, 100);
    for (int y = 20; y < 80; ++y)
      for (int x = 20; x < 50; ++x) icon.SetPixel(x, y, 0xFF000000);
    for (int y = 20; y < 80; ++y)
      for (int x = 50; x < 80; ++x) icon.SetPixel(x, y, 0x80000000);
    return icon.Png();
  }
  // Decodes the PNG bytes and reads one pixel, optionally also giving the decoded width.
  static ARGB PixelOf(const Bytes& png, int x, int y, UINT* width = nullptr) {
    ImageHolder holder;
    EXPECT_EQ(holder.LoadBytes(png), Gdiplus::Ok);
    if (width) gdip::GdipGetImageWidth(holder.Image(), width);
    ARGB colour = 0;
    gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(holder.Image()), x, y, &colour);
    return colour;
  }
};

TEST_F(TintTest, BlackIconTintedRedIsExactlyRedWhereOpaque) {
  const Bytes tinted = TintImagePng(100, 100, BlackIcon(), RGB(255, 0, 0), 1.0f);
  ASSERT_FALSE(tinted.empty());
  // (30, 50) is in the opaque block and comes out as the tint colour at full alpha, while (5, 5)
  // stays transparent.
  EXPECT_EQ(PixelOf(tinted, 30, 50), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(tinted, 5, 5) >> 24, 0u);
  const ARGB edge = PixelOf(tinted, 60, 50);
  // (60, 50) is in the half-transparent block.
  EXPECT_NEAR(static_cast<int>(edge >> 24), 128, 1);  // keeps its alpha
}

TEST_F(TintTest, AlphaScaleHalvesAlphaAndSizesStretch) {
  // An alpha scale of 0.5 on an opaque pixel gives an alpha of about 128.
  const Bytes half = TintImagePng(100, 100, BlackIcon(), RGB(0, 0, 255), 0.5f);
  const ARGB pixel = PixelOf(half, 30, 50);
  EXPECT_NEAR(static_cast<int>(pixel >> 24), 128, 1);
  UINT width = 0;
  // After stretching to 200 x 50, the decoded width confirms the new size.
  const ARGB stretched = PixelOf(TintImagePng(200, 50, BlackIcon(), RGB(0, 255, 0), 1.0f), 70, 25, &width);
  EXPECT_EQ(width, 200u);
  EXPECT_EQ(stretched, 0xFF00FF00u);  // x 70 of 200 is x 35 of the source: opaque
}

TEST_F(TintTest, ZeroSizeGivesNothingAndBadBytesATransparentImage) {
  // A zero width or height gives empty bytes, while undecodable input still gives an image, fully
  // transparent.
  EXPECT_TRUE(TintImagePng(0, 10, BlackIcon(), RGB(255, 0, 0), 1).empty());
  EXPECT_TRUE(TintImagePng(10, 0, BlackIcon(), RGB(255, 0, 0), 1).empty());
  const Bytes blank = TintImagePng(8, 8, ToBytes("nope"), RGB(255, 0, 0), 1);
  ASSERT_FALSE(blank.empty());
  EXPECT_EQ(PixelOf(blank, 4, 4), 0u);
}

// The presets as GDI+ applies them to one opaque pixel.
TEST_F(TintTest, PresetsApplied) {
  // Draws one pixel onto a clear 1 x 1 bitmap through image attributes that carry the effect's
  // matrix. The graphics is released before the pixel is read.
  const auto apply = [](const ColorMatrixEffect& effect, ARGB in) {
    ArgbBitmap source(1, 1);
    source.SetPixel(0, 0, in);
    ArgbBitmap target(1, 1);
    GdiplusPtr<GpImageAttributes> attributes;
    gdip::GdipCreateImageAttributes(attributes.Receive());
    EXPECT_TRUE(SetColorMatrix(attributes.get(), effect));
    GdiplusPtr<GpGraphics> g;
    gdip::GdipGetImageGraphicsContext(target.image(), g.Receive());
    gdip::GdipDrawImageRectRectI(g.get(), source.image(), 0, 0, 1, 1, 0, 0, 1, 1,
                                 Gdiplus::UnitPixel, attributes.get(), nullptr, nullptr);
    g.reset();
    return target.Pixel(0, 0);
  };
  ColorMatrixEffect invert;
  invert.SetInvert();
  const ARGB fromBlack = apply(invert, 0xFF000000);
  // Inverting black gives red near 255, and inverting white gives blue at most 1.
  EXPECT_NEAR(static_cast<int>((fromBlack >> 16) & 0xFF), 255, 1);
  EXPECT_LE(apply(invert, 0xFFFFFFFF) & 0xFF, 1u);
  ColorMatrixEffect grey;
  grey.SetGrayscale();
  const ARGB g = apply(grey, 0xFFFF0000);  // red: 0.229 in every channel
  // 255 × 0.229 is about 58, and green equals blue because both columns hold the same weights.
  EXPECT_NEAR(static_cast<int>(g & 0xFF), 58, 1);
  EXPECT_EQ((g >> 8) & 0xFF, g & 0xFF);
}

}  // namespace
}  // namespace tovik::test
