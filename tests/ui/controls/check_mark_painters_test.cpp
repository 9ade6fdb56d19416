#include "ui/controls/check_mark_painters.h"

#include <gtest/gtest.h>

#include "assets/asset_names.h"
#include "graphics/image_holder.h"
#include "services/resource_bytes.h"
#include "tests/ui/controls/face_test_support.h"

namespace tovik::test {
namespace {

class CheckMarkPaintersTest : public FaceTest {
 protected:
  void SetUp() override { strip.LoadStrip(ResourceBytes(asset::kCheckMarkStrip), 0xFF00FF); }
  ImageList strip;
};

// The box of pixels with some alpha in columns from..to (inclusive).
PixelBox InkBetween(Surface& surface, int from, int to) {
  surface.End();
  return BoxOf(surface.bitmap.width(), surface.bitmap.height(), [&](int x, int y) {
    return x >= from && x <= to && AlphaOf(surface.bitmap.Pixel(x, y)) > 40;
  });
}

TEST_F(CheckMarkPaintersTest, TheBuiltInStripCutsIntoSixFramesOf21Pixels) {
  ASSERT_EQ(strip.Count(), 6);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(strip.ImageWidth(i), 21) << i;
    EXPECT_EQ(strip.ImageHeight(i), 20) << i;
  }
}

TEST_F(CheckMarkPaintersTest, ACheckedBoxMarkDrawsItsBoxOneColumnLeftAndTheCaptionAfterIt) {
  Surface surface(120, 25);
  DrawBoxMark(surface.canvas, strip,
              {.width = 120, .height = 25, .caption = "选项", .checked = 1,
               .font = {.name = kFace, .size = 14, .color = 0}});
  // Frame 5's box spans x 2..15, y 6..19 of its frame: drawn at x - 1 and 2.5 rows down.
  const PixelBox box = InkBetween(surface, 0, 16);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 14);
  EXPECT_GE(box.top, 8);
  EXPECT_LE(box.bottom, 22);
  // The caption starts at x + W - 3 = 18.
  const PixelBox caption = InkBetween(surface, 15, 119);
  ASSERT_GT(caption.width(), 0);
  EXPECT_GE(caption.left, 18);
  EXPECT_LE(caption.left, 22);
}

TEST_F(CheckMarkPaintersTest, TheToggleLookShrinksTheCheckingMark) {
  auto markWidth = [&](BoxMarkExtras extras, std::int32_t checked) {
    Surface surface(30, 25);
    DrawBoxMark(surface.canvas, strip, {.width = 30, .height = 25, .checked = checked}, extras);
    // Grey ink of a mark darker than the box outline alone.
    return InkBetween(surface, 0, 29).width();
  };
  const int box = markWidth({}, 0);
  const int checking = markWidth({.toggleLook = 1, .toggleFrame = 4}, 1);
  const int unchecking = markWidth({.toggleLook = 1, .toggleFrame = 1}, 0);
  EXPECT_EQ(checking, box);   // the 60 % mark stays inside the box
  EXPECT_GT(unchecking, box);  // the large mark (x 2..16 of its frame) reaches past it
}

TEST_F(CheckMarkPaintersTest, TheDrawnMarkShowsTheTintedCheckOnlyWhenChecked) {
  auto tintedInBox = [&](std::int32_t checked, std::int32_t hovered) {
    Surface surface(100, 25);
    DrawVectorMark(surface.canvas, {.width = 100, .height = 25, .hovered = hovered,
                                    .checked = checked});
    surface.End();
    int blue = 0;
    for (int y = 7; y <= 18; ++y)
      for (int x = 3; x <= 14; ++x) {
        const ARGB p = surface.bitmap.Pixel(x, y);
        // The dark green mark scaled by 0xDDCA22: about RGB(9, 106, 56).
        blue += AlphaOf(p) > 100 && GreenOf(p) > RedOf(p) + 50 && GreenOf(p) > BlueOf(p) ? 1 : 0;
      }
    return blue;
  };
  EXPECT_EQ(tintedInBox(0, 0), 0);
  EXPECT_GT(tintedInBox(1, 0), 5);
  // Hovered: a glow ring outside the box, none without hover.
  auto leftEdgeInk = [&](std::int32_t hovered) {
    Surface surface(100, 25);
    DrawVectorMark(surface.canvas, {.width = 100, .height = 25, .hovered = hovered});
    return InkBetween(surface, 0, 1).width();
  };
  EXPECT_EQ(leftEdgeInk(0), 0);
  EXPECT_GT(leftEdgeInk(1), 0);
}

TEST_F(CheckMarkPaintersTest, RecolorKeepsWhiteAndGivesOtherPixelsTheColourAndAGreyAlpha) {
  ArgbBitmap image(4, 1);
  image.SetPixel(0, 0, 0xFFFFFFFF);  // white: kept
  image.SetPixel(1, 0, 0x00FFFFFF);  // transparent white: kept
  image.SetPixel(2, 0, 0xFF000000);  // black: opaque black
  image.SetPixel(3, 0, 0x00808080);  // transparent grey: shows, alpha 255 - 128
  ImageHolder result;
  ASSERT_EQ(result.LoadBytes(RecolorBitmap(0xDDCA22, image.Png())), Gdiplus::Ok);
  auto at = [&](int x) {
    ARGB p = 0;
    gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(result.Image()), x, 0, &p);
    return p;
  };
  EXPECT_EQ(at(0), 0xFFFFFFFFu);
  EXPECT_EQ(at(1), 0x00FFFFFFu);
  EXPECT_EQ(at(2), 0xFF000000u);
  // 128/255 of red 0x22, green 0xCA, blue 0xDD.
  EXPECT_EQ(at(3), 0x7F11656Eu);

  ImageHolder builtIn;
  ASSERT_EQ(builtIn.LoadBytes(RecolorBitmap()), Gdiplus::Ok);
  EXPECT_EQ(ImageSizeOf(builtIn.Image()), (std::pair<int, int>{13, 12}));
}

TEST_F(CheckMarkPaintersTest, CapsulesHangTheirCapsFromTheTop) {
  const struct {
    float width, height;
    std::optional<float> diameter;
    float boundsWidth, boundsHeight;
  } cases[] = {{55, 18, std::nullopt, 55, 18},
               {18, 18, std::nullopt, 18, 18},  // width = diameter: a circle
               {40, 17.5f, std::nullopt, 40, 17},
               {40, 20, 10.0f, 40, 10}};
  for (const auto& c : cases) {
    GdiplusPtr<GpPath> path;
    gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
    AddCapsulePath(path.get(), 5, 4, c.width, c.height, c.diameter);
    RectF bounds;
    gdip::GdipGetPathWorldBounds(path.get(), &bounds, nullptr, nullptr);
    EXPECT_NEAR(bounds.X, 5, 0.01) << c.width;
    EXPECT_NEAR(bounds.Y, 4, 0.01) << c.width;
    EXPECT_NEAR(bounds.Width, c.boundsWidth, 0.01) << c.width;
    EXPECT_NEAR(bounds.Height, c.boundsHeight, 0.01) << c.width;
  }
}

}  // namespace
}  // namespace tovik::test
