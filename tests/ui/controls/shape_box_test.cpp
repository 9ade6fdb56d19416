/*
 * Tests the shape box control: what Create stores and defaults, glow sizes by border style, and
 * rendered pixels for shape kinds, line settings, corners, picture placements, gradients, glows
 * and border styles. Most pixel checks run from one parameterised table. Each ShapeCase is built
 * with Box, which puts the shape at (10, 10) and shrinks the default 200 x 160 to 60 x 40. The
 * test creates the shape, applies the optional gradient, refreshes, then reads control-relative
 * pixels through Pixel. Separate tests compare glow sides, dashed against solid outlines,
 * snapshots that leave the screen untouched, and the fill image and gradient setters, including
 * how Destroy resets the fields.
 */
#include "ui/controls/shape_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/image_holder.h"
#include "tests/ui/controls/picture_control_fixture.h"

namespace tovik::test {
namespace {

// RGB gives COLORREF order, so these are not the 0xAARRGGBB values that pixel reads return.
constexpr std::int32_t kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr std::int32_t kWhite = 0xFFFFFF;

class ShapeBoxTest : public PictureControlTest {};

TEST_F(ShapeBoxTest, CreateStoresTheFieldsWithTheirDefaults) {
  ShapeBox box;
  ASSERT_EQ(box.Create(window, {.left = 5, .top = 6, .lineColor = kRed}), 1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::ShapeBox));
  // Width and Height with no value only read. 200 x 160 is the size when none is given.
  EXPECT_EQ(box.Width(std::nullopt), 200);
  EXPECT_EQ(box.Height(std::nullopt), 160);
  const ShapeBoxFields& f = box.ShapeFields();
  EXPECT_EQ(f.shapeKind, 1);
  EXPECT_EQ(f.borderStyle, 1);
  EXPECT_EQ(f.lineWidth, 1);
  EXPECT_EQ(f.cornerSize, 5);
  EXPECT_EQ(f.fillColor, -1);
  // A line alpha of 0 at creation is raised to 250.
  EXPECT_EQ(f.lineAlpha, 250);  // 0 given
  EXPECT_EQ(f.glowSize, 0);
  EXPECT_EQ(f.gradientOn, 0);
  EXPECT_EQ(box.BackColor(), -1);

  // A second Create keeps everything; a plain window gets nothing.
  EXPECT_EQ(box.Create(window, {.lineColor = kBlue}), 1);
  EXPECT_EQ(box.ShapeFields().lineColor, kRed);
  TestWindow plain(DefWindowProcA);
  ShapeBox other;
  EXPECT_EQ(other.Create(plain.handle(), {.lineColor = kBlue}), 0);
  EXPECT_EQ(other.ShapeFields().lineColor, 0);

  // The setter takes the alpha as it is: 0 is an invisible outline.
  box.SetLineColor(kGreen, 0);
  EXPECT_EQ(box.ShapeFields().lineAlpha, 0);
  EXPECT_EQ(box.ShapeFields().lineColor, kGreen);
}

TEST_F(ShapeBoxTest, GlowStylesGetAGlowOfSix) {
  for (std::int32_t style = 0; style <= 10; ++style) {
    ShapeBox box;
    ASSERT_GT(box.Create(window, {.borderStyle = style}), 0);
    // Only styles 8 and 9 get a glow size of 6; every other style in 0..10 gets 0.
    EXPECT_EQ(box.ShapeFields().glowSize, style == 8 || style == 9 ? 6 : 0) << style;
  }
}

// --- Pixels --------------------------------------------------------------------------------

using PixelTest = std::function<bool(std::uint32_t)>;
struct Probe {
  int x, y;
  const char* what;
  PixelTest passes;
};
// Fully transparent, that is, nothing was drawn there.
const PixelTest kClear = [](std::uint32_t p) { return AlphaOf(p) == 0; };
// Opaque and near white in every channel, which allows for slight antialiasing.
const PixelTest kWhiteSolid = [](std::uint32_t p) {
  return AlphaOf(p) == 255 && RedOf(p) > 240 && GreenOf(p) > 240 && BlueOf(p) > 240;
};
const PixelTest kReddish = IsReddish;
const PixelTest kGreenish = IsGreenish;
const PixelTest kBluish = IsBluish;
// Halfway between red and blue: the centre blends stop at half the second colour.
const PixelTest kPurple = [](std::uint32_t p) {
  return AlphaOf(p) == 255 && RedOf(p) > 90 && BlueOf(p) > 90 && GreenOf(p) < 30;
};

struct ShapeCase {
  const char* name;
  ShapeBoxOptions options;
  std::vector<Probe> probes;
  // Applied with SetGradient before Refresh when present.
  std::optional<GradientOptions> gradient = std::nullopt;
};

ShapeBoxOptions Box(ShapeBoxOptions o) {
  o.left = 10;
  o.top = 10;
  // Only the default sizes are replaced, so a size given as exactly 200 or 160 is replaced too.
  if (o.width == 200) o.width = 60;
  if (o.height == 160) o.height = 40;
  return o;
}

class ShapePixels : public ShapeBoxTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapePixels, Probes) {
  const ShapeCase& c = GetParam();
  ShapeBox box;
  ASSERT_EQ(box.Create(window, c.options), 1);
  if (c.gradient) box.SetGradient(*c.gradient);
  box.Refresh();
  for (const Probe& probe : c.probes) {
    // Pixels of control 1, which is the only control each case creates.
    const std::uint32_t p = Pixel(1, probe.x, probe.y);
    EXPECT_TRUE(probe.passes(p)) << probe.what << " at " << probe.x << "," << probe.y
                                 << ": 0x" << std::hex << p;
  }
}

const Bytes& GreenSquare() {
  // Built once and shared, so every case and the fill image test compare the same bytes.
  static const Bytes png = SolidPng(10, 10, 0xFF00FF00);
  return png;
}

ShapeBoxOptions Placed(std::int32_t placement) {
  // A rectangle with no border, so only the picture's placement shows in the probes.
  return Box({.picture = GreenSquare(), .placement = placement, .kind = 0, .lineColor = kRed,
              .borderStyle = 0});
}

ShapeBoxOptions Gradient() {
  return Box({.kind = 0, .lineColor = kRed, .borderStyle = 0});
}
GradientOptions RedToBlue(std::int32_t mode) {
  // Both ends are opaque, and mode picks the direction of the blend.
  return {.mode = mode, .color1 = kRed, .alpha1 = 255, .color2 = kBlue, .alpha2 = 255};
}

// Kinds 2 and 3 are lines that are never filled, and kind 5 shows nothing. Gradient modes 1 to 6
// set the direction or the centre blend, and mode 7 paints nothing. Placement 9 and border style 7
// without a fill draw no picture.
INSTANTIATE_TEST_SUITE_P(
    Table, ShapePixels,
    ::testing::Values(
        // The digit separators: a white disc inside a 1-pixel outline.
        ShapeCase{"disc",
                  Box({.width = 20, .height = 20, .backColor = kWhite, .backAlpha = 255,
                       .kind = 4, .lineColor = kRed}),
                  {{10, 10, "white inside", kWhiteSolid},
                   {0, 0, "clear corner", kClear},
                   {19, 19, "clear corner", kClear},
                   {10, 0, "outline", kReddish}}},
        ShapeCase{"negativeLineColourDrawsNothing",
                  Box({.backColor = kWhite, .backAlpha = 255, .kind = 0, .lineColor = -1,
                       .fillColor = kBlue, .fillAlpha = 255}),
                  {{30, 20, "nothing", kClear}, {0, 0, "nothing", kClear}}},
        ShapeCase{"zeroLineWidthDrawsNothing",
                  Box({.picture = GreenSquare(), .kind = 0, .lineColor = kRed, .lineWidth = 0,
                       .fillColor = kBlue, .fillAlpha = 255}),
                  {{30, 20, "nothing", kClear}, {5, 5, "no picture", kClear}}},
        ShapeCase{"noBorderStillFills",
                  Box({.kind = 0, .lineColor = kRed, .borderStyle = 0, .fillColor = kBlue,
                       .fillAlpha = 255}),
                  {{30, 20, "fill", kBluish}, {0, 20, "fill to the edge", kBluish},
                   {59, 20, "right of the path", kClear}}},
        ShapeCase{"solidBorderOverTheFill",
                  Box({.kind = 0, .lineColor = kRed, .fillColor = kBlue, .fillAlpha = 255}),
                  {{30, 20, "fill", kBluish}, {30, 0, "outline", kReddish}}},
        ShapeCase{"cornerZeroIsSquare",
                  Box({.kind = 1, .lineColor = kRed, .borderStyle = 0, .cornerSize = 0,
                       .fillColor = kBlue, .fillAlpha = 255}),
                  {{1, 1, "square corner", kBluish}}},
        ShapeCase{"cornerMinusOneIsSquare",
                  Box({.kind = 1, .lineColor = kRed, .borderStyle = 0, .cornerSize = -1,
                       .fillColor = kBlue, .fillAlpha = 255}),
                  {{1, 1, "square corner", kBluish}}},
        ShapeCase{"roundCorner",
                  Box({.kind = 1, .lineColor = kRed, .borderStyle = 0, .cornerSize = 30,
                       .fillColor = kBlue, .fillAlpha = 255}),
                  {{1, 1, "cut corner", kClear}, {30, 20, "fill", kBluish}}},
        ShapeCase{"horizontalLineIsNeverFilled",
                  Box({.picture = GreenSquare(), .backColor = kWhite, .backAlpha = 255,
                       .kind = 2, .lineColor = kRed, .lineWidth = 2, .fillColor = kBlue,
                       .fillAlpha = 255}),
                  {{30, 0, "line", kReddish}, {30, 20, "nothing inside", kClear},
                   {5, 5, "no picture", kClear}},
                  GradientOptions{.mode = 1, .color1 = kBlue, .alpha1 = 255, .color2 = kBlue,
                                  .alpha2 = 255}},
        ShapeCase{"verticalLine",
                  Box({.kind = 3, .lineColor = kRed, .lineWidth = 2, .fillColor = kBlue,
                       .fillAlpha = 255}),
                  {{0, 20, "line", kReddish}, {30, 20, "nothing inside", kClear}}},
        ShapeCase{"unknownKindShowsNothing",
                  Box({.backColor = kWhite, .backAlpha = 255, .kind = 5, .lineColor = kRed,
                       .fillColor = kBlue, .fillAlpha = 255}),
                  {{30, 20, "nothing", kClear}, {0, 0, "nothing", kClear}}},
        ShapeCase{"placementTopLeft", Placed(0),
                  {{5, 5, "picture", kGreenish}, {15, 15, "beside it", kClear},
                   {55, 5, "far corner", kClear}}},
        ShapeCase{"placementTopRight", Placed(1),
                  {{55, 5, "picture", kGreenish}, {5, 5, "left corner", kClear}}},
        ShapeCase{"placementCentre", Placed(2),
                  {{30, 20, "picture", kGreenish}, {5, 5, "corner", kClear},
                   {20, 20, "left of it", kClear}}},
        ShapeCase{"placementStretch", Placed(3),
                  {{5, 5, "picture", kGreenish}, {55, 35, "picture", kGreenish}}},
        ShapeCase{"placementTile", Placed(4),
                  {{5, 5, "tile", kGreenish}, {15, 25, "tile", kGreenish},
                   {55, 35, "tile", kGreenish}}},
        ShapeCase{"placementUnknown", Placed(9), {{5, 5, "nothing", kClear}}},
        ShapeCase{"backgroundCoversThePicture",
                  Box({.picture = GreenSquare(), .backColor = kWhite, .backAlpha = 255,
                       .kind = 0, .lineColor = kRed, .borderStyle = 0}),
                  {{5, 5, "background", kWhiteSolid}}},
        ShapeCase{"gradientTopToBottom", Gradient(),
                  {{30, 1, "start", kReddish}, {30, 37, "end", kBluish}}, RedToBlue(1)},
        ShapeCase{"gradientBottomToTop", Gradient(),
                  {{30, 1, "end", kBluish}, {30, 37, "start", kReddish}}, RedToBlue(2)},
        ShapeCase{"gradientLeftToRight", Gradient(),
                  {{1, 20, "start", kReddish}, {57, 20, "end", kBluish}}, RedToBlue(3)},
        ShapeCase{"gradientRightToLeft", Gradient(),
                  {{1, 20, "end", kBluish}, {57, 20, "start", kReddish}}, RedToBlue(4)},
        ShapeCase{"gradientHorizontalCentre", Gradient(),
                  {{1, 20, "edge", kReddish}, {29, 20, "middle", kPurple},
                   {57, 20, "edge", kReddish}},
                  RedToBlue(5)},
        ShapeCase{"gradientVerticalCentre", Gradient(),
                  {{30, 1, "edge", kReddish}, {30, 19, "middle", kPurple},
                   {30, 37, "edge", kReddish}},
                  RedToBlue(6)},
        ShapeCase{"gradientUnknownModePaintsNothing", Gradient(),
                  {{30, 20, "nothing", kClear}}, RedToBlue(7)},
        ShapeCase{"gradientReplacesTheFill",
                  Box({.kind = 0, .lineColor = kRed, .borderStyle = 0, .fillColor = kGreen,
                       .fillAlpha = 255}),
                  {{30, 1, "start", kReddish}}, RedToBlue(1)},
        ShapeCase{"innerGlowShapeIsAnchoredTopLeft",
                  Box({.kind = 0, .lineColor = kRed, .borderStyle = 8, .fillColor = kBlue,
                       .fillAlpha = 255, .glowColor = kGreen}),
                  {{27, 17, "fill", kBluish}, {57, 37, "outside the shape", kClear}}},
        ShapeCase{"outerGlowShapeIsInset",
                  Box({.kind = 0, .lineColor = kRed, .borderStyle = 9, .fillColor = kBlue,
                       .fillAlpha = 255, .glowColor = kGreen}),
                  {{30, 20, "fill", kBluish},
                   {3, 20, "no fill outside the inset shape",
                    [](std::uint32_t p) { return !IsBluish(p); }}}},
        ShapeCase{"sunkenIgnoresTheLineColour",
                  Box({.kind = 0, .lineColor = kRed, .borderStyle = 6, .fillColor = kWhite,
                       .fillAlpha = 255}),
                  {{30, 20, "fill", kWhiteSolid},
                   {0, 20, "dark outer edge",
                    [](std::uint32_t p) { return AlphaOf(p) == 255 && RedOf(p) < 215; }}}},
        ShapeCase{"raisedLightOuterEdge",
                  Box({.kind = 0, .lineColor = kRed, .borderStyle = 7, .fillColor = kBlue,
                       .fillAlpha = 255}),
                  {{30, 20, "fill", kBluish},
                   {0, 20, "whitened outer edge",
                    [](std::uint32_t p) { return AlphaOf(p) == 255 && GreenOf(p) > 60; }}}},
        ShapeCase{"styleTenAndAboveIsSolid",
                  Box({.kind = 0, .lineColor = kRed, .borderStyle = 12}),
                  {{30, 0, "outline", kReddish}, {15, 0, "outline", kReddish},
                   {30, 20, "no fill", kClear}}},
        ShapeCase{"twoToneWithoutFillShowsNoPicture",
                  Box({.picture = GreenSquare(), .backColor = kWhite, .backAlpha = 255,
                       .kind = 0, .lineColor = kRed, .borderStyle = 7}),
                  {{5, 5, "no picture", kClear}, {30, 20, "no background", kClear}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeBoxTest, GlowsPaintTheirColourOnTheirSideOfTheOutline) {
  ShapeBox inner, outer;
  ASSERT_EQ(inner.Create(window, Box({.kind = 0, .lineColor = kRed, .borderStyle = 8,
                                      .glowColor = kGreen})),
            1);
  // The second box sits 60 lower, but Pixel reads each control in its own coordinates.
  ASSERT_EQ(outer.Create(window, Box({.top = 60, .kind = 0, .lineColor = kRed,
                                      .borderStyle = 9, .glowColor = kGreen})),
            2);
  // Drawn and more green than red, which tells glow pixels apart from the red outline.
  auto greenInside = [](std::uint32_t p) { return AlphaOf(p) > 0 && GreenOf(p) > RedOf(p); };
  // Inner: the glow is kept within (0, 0, 54, 34), outer: outside (6, 6, 48, 28).
  int innerIn = 0, innerOut = 0, outerIn = 0, outerOut = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      // The inner glow must show well inside the outline and never past x 56 or y 36.
      const bool inInner = x > 1 && y > 1 && x < 53 && y < 33;
      const bool inOuter = x > 7 && y > 7 && x < 53 && y < 33;
      // A band within 5 pixels of the box edge, where only an outer glow can reach.
      const bool outOuter = x < 5 || y < 5 || x > 55 || y > 35;
      if (greenInside(Pixel(1, x, y))) {
        innerIn += inInner ? 1 : 0;
        innerOut += x > 56 || y > 36 ? 1 : 0;
      }
      if (greenInside(Pixel(2, x, y))) {
        outerIn += inOuter ? 1 : 0;
        outerOut += outOuter ? 1 : 0;
      }
    }
  }
  EXPECT_GT(innerIn, 0);
  EXPECT_EQ(innerOut, 0);
  EXPECT_GT(outerOut, 0);
  EXPECT_EQ(outerIn, 0);
}

TEST_F(ShapeBoxTest, DashedOutlinesLeaveGapsWhereTheSolidOneHasNone) {
  std::vector<int> counts;
  for (std::int32_t style : {1, 2, 3, 4, 5}) {
    ShapeBox box;
    const std::int32_t index =
        box.Create(window, Box({.top = 10, .kind = 0, .lineColor = kRed, .borderStyle = style,
                                .lineWidth = 2}));
    ASSERT_GT(index, 0);
    int red = 0;
    // Scans the top outline row, skipping two pixels at each end where corners may differ.
    for (int x = 2; x < 57; ++x) red += IsReddish(Pixel(index, x, 0)) ? 1 : 0;
    counts.push_back(red);
    box.Destroy();
  }
  EXPECT_GE(counts[0], 54);
  // Each dashed style must leave at least five more gaps than solid style 1, which covers at least
  // 54 of the 55 scanned pixels.
  for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_LT(counts[i], counts[0] - 5) << i;
}

TEST_F(ShapeBoxTest, SnapshotIsTheShapeOnATransparentGroundAndLeavesTheScreenAlone) {
  ShapeBox box;
  ASSERT_EQ(box.Create(window, Box({.kind = 1, .lineColor = kRed, .cornerSize = 30,
                                    .fillColor = kBlue, .fillAlpha = 255})),
            1);
  // Lets the first paint settle so the screen pixel compared afterwards is final.
  PumpFor(20);
  const std::uint32_t before = Pixel(1, 30, 20);
  host.composedFor.clear();
  const Bytes png = box.Snapshot({.fromPaint = 1});
  ASSERT_GT(png.size(), 8u);
  ImageHolder image;
  ASSERT_EQ(image.LoadBytes(png), Gdiplus::Ok);
  EXPECT_EQ(ImageSizeOf(image.Image()), std::make_pair(60, 40));
  // corner starts at 1 so a failed read cannot pass the alpha check.
  ARGB corner = 1, middle = 0;
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(image.Image()), 0, 0, &corner);
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(image.Image()), 30, 20, &middle);
  EXPECT_EQ(corner >> 24, 0u);
  // The 30-pixel rounded corner leaves (0, 0) transparent, and the centre is opaque blue in ARGB.
  EXPECT_EQ(middle, 0xFF0000FFu);
  // A snapshot must compose nothing onto the host and leave the on-screen pixel unchanged.
  EXPECT_TRUE(host.composedFor.empty());
  EXPECT_EQ(Pixel(1, 30, 20), before);
}

TEST_F(ShapeBoxTest, FillImageAndGradientRefreshAndDestroyClearsTheFields) {
  ShapeBox box;
  ASSERT_EQ(box.Create(window, Placed(0)), 1);
  EXPECT_EQ(box.FillImage(), GreenSquare());
  const Bytes blue = SolidPng(10, 10, 0xFF0000FF);
  host.composedFor.clear();
  // Setting the fill image returns the new bytes and composes at once, so the blue shows without
  // Refresh.
  EXPECT_EQ(box.FillImage(blue), blue);
  EXPECT_FALSE(host.composedFor.empty());
  EXPECT_TRUE(IsBluish(Pixel(1, 5, 5)));

  // Without refresh the gradient waits for the next redraw.
  box.SetGradient(RedToBlue(1));
  EXPECT_EQ(box.ShapeFields().gradientOn, 1);
  EXPECT_TRUE(IsBluish(Pixel(1, 5, 5)));
  // refresh = 1 redraws immediately, so the red-to-red gradient replaces the picture at (5, 5).
  box.SetGradient({.mode = 1, .color1 = kRed, .alpha1 = 255, .color2 = kRed, .alpha2 = 255,
                   .refresh = 1});
  EXPECT_TRUE(IsReddish(Pixel(1, 5, 5)));

  box.Destroy();
  // Destroy zeroes the index and the shape fields, so the box can be created again as index 1.
  EXPECT_EQ(box.ControlIndex(), 0);
  EXPECT_EQ(box.ShapeFields().gradientOn, 0);
  EXPECT_EQ(box.ShapeFields().lineAlpha, 0);
  EXPECT_TRUE(box.FillImage().empty());
  EXPECT_EQ(box.Create(window, Placed(2)), 1);
}

}  // namespace
}  // namespace tovik::test
