#include "ui/controls/slider_painter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/controls/face_test_support.h"

namespace tovik::test {
namespace {

class SliderPainterTest : public FaceTest {};

// The default slider: 130 x 16, track (4, 6, 126, 10), thumb (4, 0, 16, 12) at position 1.
SliderLook DefaultLook() {
  return {.width = 130, .height = 16, .trackRect = {4, 6, 126, 10}, .thumbRect = {4, 0, 16, 12},
          .position = 1, .maximum = 10, .thumbEdgeColor = 0x808080, .trackColor = 0,
          .valueColor = 0xDDCA22, .fillBandColor = 0xFFFFFF};
}

// Pixels of a drawing that the thumb (white at its centre) does not cover.
PixelBox DrawnBox(const SliderLook& look) {
  Surface surface(look.width, look.height);
  DrawSlider(surface.canvas, look);
  return surface.Opaque();
}

TEST_F(SliderPainterTest, TheDefaultVectorSliderSitsOnItsTrackWithTheThumbPinnedToItsStart) {
  Surface surface(130, 16);
  DrawSlider(surface.canvas, DefaultLook());
  const PixelBox box = surface.Opaque();
  // Track band 4..126 wide; the 10-pixel thumb at (4, 3) is the tallest part.
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.bottom, 13);
  EXPECT_GE(box.right, 125);
  EXPECT_LE(box.right, 127);
  // The thumb's middle is white; the track right of it is a light grey band, and nothing is
  // drawn above or below the band away from the thumb.
  const ARGB middle = surface.bitmap.Pixel(9, 8);
  EXPECT_GE(std::min({RedOf(middle), GreenOf(middle), BlueOf(middle)}), 0xF0u);
  EXPECT_EQ(AlphaOf(surface.bitmap.Pixel(60, 3)), 0u);
  EXPECT_GT(AlphaOf(surface.bitmap.Pixel(60, 8)), 150u);
  EXPECT_EQ(AlphaOf(surface.bitmap.Pixel(60, 12)), 0u);
}

TEST_F(SliderPainterTest, HoveringWidensTheThumbToItsHoverDiameter) {
  SliderLook look = DefaultLook();
  look.hover = 1;
  const PixelBox box = DrawnBox(look);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.bottom, 14);
}

TEST_F(SliderPainterTest, AtTheMaximumTheValueBarCoversTheWholeTrack) {
  SliderLook look = DefaultLook();
  Surface before(130, 16);
  DrawSlider(before.canvas, look);
  look.position = 10;
  look.thumbRect = {114, 0, 126, 12};
  Surface after(130, 16);
  DrawSlider(after.canvas, look);
  // The value colour (0xDDCA22: blue over red) shows mid-track only at the maximum.
  const ARGB low = before.bitmap.Pixel(60, 8), high = after.bitmap.Pixel(60, 8);
  EXPECT_LE(BlueOf(low), RedOf(low) + 10);
  EXPECT_GT(BlueOf(high), RedOf(high) + 80);
  // The circle starts at f2 - d + 1 = 117: it reaches one pixel past the track's end (126).
  EXPECT_EQ(after.Opaque().right, 127);
}

TEST_F(SliderPainterTest, TheFillBandShowsOnlyInSeekMode) {
  SliderLook look = DefaultLook();
  look.fillBandColor = 0x0000FF;
  look.fillAmount = 10;
  Surface plain(130, 16);
  DrawSlider(plain.canvas, look);
  look.seekMode = 1;
  Surface seeking(130, 16);
  DrawSlider(seeking.canvas, look);
  const ARGB without = plain.bitmap.Pixel(80, 7), with = seeking.bitmap.Pixel(80, 7);
  EXPECT_LT(RedOf(without), 200u);
  EXPECT_GT(RedOf(with), 200u);
  EXPECT_LT(GreenOf(with), 80u);
  // It runs from f0 + 1 to f2 - 2 over the 2-pixel line inside the band.
  EXPECT_LT(RedOf(seeking.bitmap.Pixel(60, 11)), 100u);
  EXPECT_GT(RedOf(seeking.bitmap.Pixel(122, 7)), 200u);
}

TEST_F(SliderPainterTest, AFrameIsDrawnBehindAFramedSlider) {
  SliderLook look = DefaultLook();
  EXPECT_EQ(DrawnBox(look).left, 4);
  look.framed = 1;
  const PixelBox box = DrawnBox(look);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
}

TEST_F(SliderPainterTest, PartImagesSplitTheTrackAtTheThumbsCentre) {
  SkinPainter track, value, thumb, band;
  track.SetNineGridMode(SolidPng(40, 4, 0xFF00C000));
  value.SetNineGridMode(SolidPng(40, 4, 0xFF0000C0));
  thumb.SetNineGridMode(SolidPng(12, 12, 0xFFC00000));
  SliderLook look = DefaultLook();
  look.imageMode = 1;
  look.margin = 0;
  look.trackRect = {0, 6, 130, 10};
  look.position = 5;
  look.thumbRect = {54, 0, 66, 12};  // centre 60
  look.trackPainter = &track;
  look.valuePainter = &value;
  look.thumbPainter = &thumb;
  look.fillBandPainter = &band;
  Surface surface(130, 16);
  DrawSlider(surface.canvas, look);
  const ARGB before = surface.bitmap.Pixel(20, 8), after = surface.bitmap.Pixel(100, 8);
  EXPECT_GT(BlueOf(before), 150u);
  EXPECT_LT(GreenOf(before), 50u);
  EXPECT_GT(GreenOf(after), 150u);
  EXPECT_LT(BlueOf(after), 50u);
  const ARGB centre = surface.bitmap.Pixel(60, 8);
  EXPECT_GT(RedOf(centre), 150u);  // the thumb image over both
}

}  // namespace
}  // namespace tovik::test
