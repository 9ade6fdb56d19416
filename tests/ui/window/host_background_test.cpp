/*
 * Tests how a host window builds its background image: where a picture is placed, how a colour
 * fill takes its alpha, rounded skin transparency, offset pictures, and DC and image layers with
 * their bounds. Each test makes a host through the compose fixture, feeds it encoded PNG bytes or
 * colours, and then reads single pixels of the composed background DC with PixelOf. A plain host
 * and a layered host can give different results for the same settings, so most cases are run with
 * both layered values. Hosts are destroyed inside the loops so each case starts fresh.
 */
#include "graphics/image_encoding.h"
#include "tests/ui/window/compose_fixture.h"

namespace tovik {
namespace {

using test::PixelOf;

// Opaque red in ARGB form, the value PixelOf reads back wherever a SolidPng picture lands.
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000;

// A PNG of one opaque colour.
Bytes SolidPng(int width, int height, ARGB colour) {
  // A null scan0 with a stride of 0 lets GDI+ allocate the pixels itself; every pixel is then set
  // one by one, encoded to PNG bytes, and the bitmap is disposed so only the bytes outlive the
  // call.
  GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) gdip::GdipBitmapSetPixel(bitmap, x, y, colour);
  }
  Bytes png = SaveImageToBytes(bitmap);
  gdip::GdipDisposeImage(bitmap);
  return png;
}

class HostBackgroundTest : public test::ComposeFixture {};

// A 20 x 10 red picture on a 100 x 80 window. Each case probes one pixel inside the picture and
// one just outside it, and the outside pixel must have zero alpha. Centred plain starts at
// ((100-20)/2, (80-10)/2) = (40, 35), while centred layered checks the far corner (40+19, 35+9) =
// (59, 44). RightAligned starts at 100-20 = 80. An outside of -1 means the picture covers the
// window and nothing is checked. A tiled plain window repeats the picture, but a tiled layered
// window draws it once.
TEST_F(HostBackgroundTest, PlacementTableForPlainAndLayeredWindows) {
  const Bytes image = SolidPng(20, 10, 0xFFFF0000);
  struct Case {
    BackgroundPlacementMode placement;
    int layered;
    POINT inside, outside;
  };
  const Case cases[] = {
      {BackgroundPlacementMode::AtOffset, 0, {19, 9}, {20, 5}},
      {BackgroundPlacementMode::AtOffset, 1, {0, 0}, {5, 10}},
      {BackgroundPlacementMode::RightAligned, 0, {80, 0}, {79, 0}},
      {BackgroundPlacementMode::RightAligned, 1, {99, 9}, {99, 10}},
      {BackgroundPlacementMode::Centred, 0, {40, 35}, {39, 35}},
      {BackgroundPlacementMode::Centred, 1, {59, 44}, {60, 44}},
      {BackgroundPlacementMode::Stretched, 0, {99, 79}, {-1, -1}},
      {BackgroundPlacementMode::Stretched, 1, {0, 79}, {-1, -1}},
      {BackgroundPlacementMode::Tiled, 0, {25, 15}, {-1, -1}},   // repeated
      {BackgroundPlacementMode::Tiled, 1, {5, 5}, {25, 15}},     // drawn once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "placement " << static_cast<int>(c.placement)
                                    << " layered " << c.layered);
    HostWindow& host = MakeHost(Plain(100, 80, c.layered));
    host.SetBackground({.image = image, .placement = static_cast<std::int32_t>(c.placement)});
    HDC background = host.BackgroundDc();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(PixelOf(background, c.inside.x, c.inside.y), kOpaqueRed);
    if (c.outside.x >= 0) {
      EXPECT_EQ(PixelOf(background, c.outside.x, c.outside.y) >> 24, 0u);
    }
    DestroyWindow(host.State().binding.hwnd);
  }
}

// A colour of -1 leaves a layered background empty, so its alpha is 0. Colour 0 is a real fill and
// takes the given alpha of 128. A plain window ignores that alpha and stays opaque, while the same
// blue on a layered window gets 128.
TEST_F(HostBackgroundTest, ColourFillHonoursAlphaOnlyWhereItShould) {
  struct Case {
    std::int32_t color;
    int layered;
    std::uint32_t alpha;  // expected alpha of the centre pixel
  };
  for (const Case& c : {Case{-1, 1, 0}, Case{0, 1, 128}, Case{0x0000FF, 0, 255},
                        Case{0x0000FF, 1, 128}}) {
    HostWindow& host = MakeHost(Plain(60, 40, c.layered));
    host.SetBackground({.color = c.color, .alpha = 128});
    EXPECT_EQ(PixelOf(host.BackgroundDc(), 30, 20) >> 24, c.alpha)
        << "colour " << c.color << " layered " << c.layered;
    DestroyWindow(host.State().binding.hwnd);
  }
}

// With a radius of 30, pixel (3,3) lies inside the bounding square but outside the corner arc, so
// it stays fully transparent like the two window corners. The centre keeps the opaque green fill.
TEST_F(HostBackgroundTest, LayeredSkinnedWindowIsTransparentOutsideItsRoundedPath) {
  HostWindow& host = MakeHost(Plain(120, 80, 1));
  SkinPainter skin;
  skin.SetColorMode(0xFF000000, {.borderWidth = 2, .radius = 30});
  host.SetGeometry({.layoutMode = 1, .skin = &skin});
  host.SetBackground({.color = 0x00FF00, .alpha = 255});
  HDC background = host.BackgroundDc();
  EXPECT_EQ(PixelOf(background, 60, 40), 0xFF00FF00u);
  EXPECT_EQ(PixelOf(background, 0, 0), 0u);
  EXPECT_EQ(PixelOf(background, 119, 79), 0u);
  EXPECT_EQ(PixelOf(background, 3, 3), 0u);  // inside the square, outside the arc
}

// With an offset of 10 the 30-pixel-wide picture keeps its width. Columns 0 to 9 are transparent
// and the red runs from column 10 to 29, so the shifted part past 30 is cut off. Loading empty
// bytes afterwards releases the picture DC.
TEST_F(HostBackgroundTest, LoadBackgroundImageShiftsByTheOffsetAndCuts) {
  HostWindow& host = MakeHost(Plain(100, 80, 0));
  host.SetBackgroundImageOffset(10, 0);
  host.SetBackground({.image = SolidPng(30, 10, 0xFFFF0000)});
  HDC picture = host.Resources().backgroundPictureDc.Get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(test::DcImageSizeOf(picture).cx, 30);
  EXPECT_EQ(PixelOf(picture, 9, 5) >> 24, 0u);
  EXPECT_EQ(PixelOf(picture, 10, 5), kOpaqueRed);
  EXPECT_EQ(PixelOf(picture, 29, 5), kOpaqueRed);
  host.LoadBackgroundImage({});
  EXPECT_FALSE(host.Resources().backgroundPictureDc);
}

// The source is 200 x 200, blue in its left half and green in its right half, so any blue that is
// read comes from source columns below 100. AddDcLayer returns the new layer's number, here 1.
TEST_F(HostBackgroundTest, LayersAndTheirBounds) {
  HostWindow& host = MakeHost(Plain(100, 100, 0));
  MemoryDc source = CreateMemoryDc(RECT{0, 0, 200, 200});
  test::FillColumns(source.Get(), [](int x) { return x < 100 ? 0xFF0000FFu : 0xFF00FF00u; });
  EXPECT_EQ(host.AddDcLayer(source.Get(), 200, 200, {.redraw = 1}), 1);
  // Width and height not given: the whole window; a larger source is cut.
  EXPECT_EQ(PixelOf(host.BackgroundDc(), 99, 50), 0xFF0000FFu);
  // Layer numbers 0 and 2 name no existing layer, so the call returns 0. The next call names no
  // layer and succeeds with 1.
  EXPECT_EQ(host.SetLayerBounds({.layer = 0}), 0);
  EXPECT_EQ(host.SetLayerBounds({.layer = 2}), 0);
  EXPECT_EQ(host.SetLayerBounds({.x = 50, .width = 50}), 1);
  // Moved to x = 50 and 50 wide, the layer leaves column 49 empty. Column 99 shows source column
  // 49, which is still blue.
  EXPECT_EQ(PixelOf(host.BackgroundDc(), 49, 50) >> 24, 0u);
  EXPECT_EQ(PixelOf(host.BackgroundDc(), 99, 50), 0xFF0000FFu);
  // The image layer becomes number 2 and lies over the top-left corner.
  EXPECT_EQ(host.AddImageLayer(SolidPng(10, 10, 0xFFFF0000), {.x = 0, .y = 0, .width = 10,
                                                              .height = 10, .redraw = 1}),
            2);
  EXPECT_EQ(PixelOf(host.BackgroundDc(), 5, 5), kOpaqueRed);
}

// An absent placement leaves 0. SetOutline stores the colour and alpha it is given, even an alpha
// of 0.
TEST_F(HostBackgroundTest, SettersStoreWhatTheyAreGiven) {
  HostWindow& host = MakeHost(Plain(60, 40, 1));
  host.SetBackgroundPlacement(std::nullopt, 0);
  EXPECT_EQ(host.BackgroundPlacement(), 0);
  host.SetBackgroundPlacement(3, 1);
  EXPECT_EQ(host.BackgroundPlacement(), 3);
  host.SetOutline(0x123456, 0);
  EXPECT_EQ(host.State().frame.outlineColor, 0x123456u);
  EXPECT_EQ(host.State().frame.outlineAlpha, 0);
  // Only the colour given: the image and the placement stay.
  host.SetBackground({.image = SolidPng(4, 4, 0xFFFF0000)});
  host.SetBackground({.color = 0x00FF00});
  EXPECT_FALSE(host.BackgroundImageBytes().empty());
  EXPECT_EQ(host.BackgroundPlacement(), 3);
  EXPECT_EQ(host.BackgroundColor(), 0x00FF00);
}

}  // namespace
}  // namespace tovik
