#include "ui/controls/button_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/gui.h"
#include "tests/ui/controls/face_test_support.h"

namespace tovik::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// Each state block fills in its own opaque colour and draws nothing else, so the top layer at
// a point names the face drawn there: rest red, pressed green, hover blue.
ButtonStyle LayerStyle() {
  ButtonStyle style;
  style.normal.fillColor = kRed;
  style.normal.fillAlpha = 255;
  style.pressed.fillColor = kGreen;
  style.pressed.fillAlpha = 255;
  style.hover.fillColor = kBlue;
  style.hover.fillAlpha = 255;
  return style;  // square corners
}

// What covers a pixel; the faces have different insets: pressed from x, rest from x + 1,
// hover from x + 2.
const char* Layer(ARGB pixel) {
  if (AlphaOf(pixel) == 0) return "none";
  if (pixel == 0xFFFF0000) return "rest";
  if (pixel == 0xFF00FF00) return "pressed";
  if (pixel == 0xFF0000FF) return "hover";
  return "mixed";
}

struct PrecedenceCase {
  const char* name;
  int hover, pressed, disabled, checked, checkedPressed;
  const char* top;      // at the centre
  const char* column1;  // at (1, mid): the rest face or the pressed face, never the hover face
};

class StyledPrecedence : public FaceTest, public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(StyledPrecedence, TopLayerAndRestingFace) {
  const PrecedenceCase& c = GetParam();
  Surface s(40, 24);
  DrawButtonFace(s.canvas, {.width = 40, .height = 24, .kind = ButtonFaceKind::Styled,
                            .hover = c.hover, .pressed = c.pressed, .disabled = c.disabled,
                            .checked = c.checked, .checkedPressed = c.checkedPressed,
                            .edgeColor = 0xFFFFFF, .style = LayerStyle()});
  EXPECT_STREQ(Layer(s.Pixel(20, 12)), c.top);
  EXPECT_STREQ(Layer(s.Pixel(1, 12)), c.column1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StyledPrecedence,
    ::testing::Values(
        PrecedenceCase{"rest", 0, 0, 0, 0, 0, "rest", "rest"},
        // A hovered face has no resting face under it.
        PrecedenceCase{"hover", 1, 0, 0, 0, 0, "hover", "none"},
        PrecedenceCase{"pressed", 0, 1, 0, 0, 0, "pressed", "pressed"},
        PrecedenceCase{"pressedWhileHovered", 1, 1, 0, 0, 0, "pressed", "pressed"},
        PrecedenceCase{"disabledPress", 0, 1, 1, 0, 0, "rest", "rest"},
        PrecedenceCase{"checkedShowsHoverOverRest", 0, 0, 0, 1, 0, "hover", "rest"},
        PrecedenceCase{"checkedPressed", 0, 0, 0, 1, 1, "pressed", "pressed"},
        PrecedenceCase{"checkedDisabled", 0, 0, 1, 1, 0, "rest", "rest"}),
    [](const auto& info) { return std::string(info.param.name); });

// The four state images in four colours; which one is drawn names the chosen state.
struct ImageStateCase {
  const char* name;
  int hover, pressed, disabled, checked, checkedPressed;
  ARGB expected;
};

class StateImagePrecedence : public FaceTest,
                             public ::testing::WithParamInterface<ImageStateCase> {};

TEST_P(StateImagePrecedence, ChosenImage) {
  const ImageStateCase& c = GetParam();
  Surface s(20, 20);
  DrawButtonFace(s.canvas, {.width = 20, .height = 20, .kind = ButtonFaceKind::StateImages,
                            .normalImage = SolidPng(20, 20, 0xFFFF0000),
                            .hoverImage = SolidPng(20, 20, 0xFF0000FF),
                            .pressedImage = SolidPng(20, 20, 0xFF00FF00),
                            .disabledImage = SolidPng(20, 20, 0xFF808080),
                            .hover = c.hover, .pressed = c.pressed, .disabled = c.disabled,
                            .checked = c.checked, .checkedPressed = c.checkedPressed});
  EXPECT_EQ(s.Pixel(10, 10), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateImagePrecedence,
    ::testing::Values(ImageStateCase{"normal", 0, 0, 0, 0, 0, 0xFFFF0000},
                      ImageStateCase{"hover", 1, 0, 0, 0, 0, 0xFF0000FF},
                      ImageStateCase{"checkedAsHover", 0, 0, 0, 1, 0, 0xFF0000FF},
                      ImageStateCase{"pressedBeatsHover", 1, 1, 0, 0, 0, 0xFF00FF00},
                      ImageStateCase{"checkedAsPressed", 0, 0, 0, 1, 1, 0xFF00FF00},
                      ImageStateCase{"disabledBeatsAll", 1, 1, 1, 1, 1, 0xFF808080}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceTest, OverlayOnlyStyleShowsItsColourInEveryState) {
  ButtonStyle style;
  for (auto [block, alpha] : {std::pair{&style.normal, 200}, std::pair{&style.hover, 255},
                              std::pair{&style.pressed, 255}}) {
    block->overlayColor = RGB(10, 120, 230);
    block->overlayAlpha = alpha;
  }
  for (auto [hover, pressed, alpha] : {std::tuple{0, 0, 200u}, std::tuple{1, 0, 255u},
                                       std::tuple{0, 1, 255u}}) {
    Surface s(40, 24);
    DrawButtonFace(s.canvas, {.width = 40, .height = 24, .kind = ButtonFaceKind::Styled,
                              .hover = hover, .pressed = pressed, .style = style});
    const ARGB centre = s.Pixel(20, 12);
    EXPECT_EQ(AlphaOf(centre), alpha) << hover << pressed;
    EXPECT_EQ(centre & 0xFFFFFF, 0x0A78E6u) << hover << pressed;
  }
}

TEST_F(FaceTest, DefaultPressedFaceLaysTheGreyOverlayOverTheWhiteFill) {
  Surface s(40, 24);
  DrawButtonFace(s.canvas, {.width = 40, .height = 24, .kind = ButtonFaceKind::Styled,
                            .pressed = 1});
  // White at 100 under 0xECECEC at 60 under the resting face (which is opaque grey): the
  // pressed face must be visible as a change from the resting colour near the middle row.
  Surface rest(40, 24);
  DrawButtonFace(rest.canvas, {.width = 40, .height = 24, .kind = ButtonFaceKind::Styled});
  EXPECT_NE(s.Pixel(20, 12), rest.Pixel(20, 12));
  EXPECT_EQ(AlphaOf(s.Pixel(20, 12)), 255u);
}

// The edge line of the pressed face lies on the inner outline (x + 1, y + 1); with a style
// whose pressed and resting faces are invisible only that line can colour column 1.
ARGB EdgeColumnPixel(std::optional<COLORREF> edge) {
  ButtonStyle style;
  style.normal.fillColor = kBlue;  // alpha 0: invisible, but the default edge colour
  Surface s(40, 24);
  DrawButtonFace(s.canvas, {.width = 40, .height = 24, .kind = ButtonFaceKind::Styled,
                            .pressed = 1, .edgeColor = edge, .style = style});
  return s.Pixel(1, 12);
}

TEST_F(FaceTest, EdgeColourWhiteSuppressesTheLineAndOmittedTakesTheNormalFill) {
  const ARGB red = EdgeColumnPixel(kRed);
  EXPECT_GT(AlphaOf(red), 0u);
  EXPECT_GT(RedOf(red), 200u);
  EXPECT_EQ(BlueOf(red), 0u);
  EXPECT_EQ(AlphaOf(EdgeColumnPixel(0xFFFFFF)), 0u);
  const ARGB omitted = EdgeColumnPixel(std::nullopt);
  EXPECT_GT(AlphaOf(omitted), 0u);
  EXPECT_GT(BlueOf(omitted), 200u);
  EXPECT_EQ(RedOf(omitted), 0u);
}

TEST_F(FaceTest, CheckedRestingFaceGetsTheAccentOutline) {
  ButtonStyle style = LayerStyle();
  style.hover.fillAlpha = 0;  // leave the resting face visible under the hover layer
  Surface plain(40, 24), checked(40, 24);
  DrawButtonFace(plain.canvas, {.width = 40, .height = 24, .accentColor = kGreen,
                                .kind = ButtonFaceKind::Styled, .style = style});
  DrawButtonFace(checked.canvas, {.width = 40, .height = 24, .accentColor = kGreen,
                                  .kind = ButtonFaceKind::Styled, .checked = 1,
                                  .style = style});
  EXPECT_EQ(GreenOf(plain.Pixel(0, 12)), 0u);
  EXPECT_GT(GreenOf(checked.Pixel(0, 12)), 0u);
  EXPECT_STREQ(Layer(checked.Pixel(20, 12)), "rest");
}

TEST_F(FaceTest, FlatFaceWithoutPictureNeverDrawsAFrame) {
  for (auto [hover, pressed] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
    Surface s(40, 24);
    DrawButtonFace(s.canvas, {.width = 40, .height = 24, .accentColor = kRed,
                              .hoverEffect = 1, .kind = ButtonFaceKind::Flat, .hover = hover,
                              .pressed = pressed, .alwaysFramed = 1});
    EXPECT_EQ(s.Opaque().width(), 0) << hover << pressed;
  }
  // With a picture the same face is framed at rest.
  Surface framed(40, 24);
  DrawButtonFace(framed.canvas, {.width = 40, .height = 24, .picture = SolidPng(8, 8, 0xFF000000),
                                 .kind = ButtonFaceKind::Flat, .alwaysFramed = 1});
  EXPECT_GT(AlphaOf(framed.Pixel(0, 12)), 0u);
}

// Font styles of the captions drawn while a recording routine watches the canvas (the fonts
// live only during the call; Wine draws no underline, so pixels cannot show it).
std::vector<INT>& CaptionStyles() {
  static std::vector<INT> styles;
  return styles;
}
std::int32_t RecordCaptionStyle(const DrawHandlerArgs& args) {
  if (args.op == DrawOp::DrawString) {
    INT style = -1;
    gdip::GdipGetFontStyle(reinterpret_cast<GpFont*>(args.opArg4), &style);
    CaptionStyles().push_back(style);
  }
  return 0;
}

TEST_F(FaceTest, FlatHoveredCaptionIsUnderlinedWithHoverEffectElseRegular) {
  TestWindow window(DefWindowProcA);
  FakeRegistry registry;
  FakeWindow& record = registry.Add(window.handle(), 1);
  record.controls[0].routine = RecordCaptionStyle;
  record.controls[0].timing = 1;
  struct Case {
    ButtonFaceKind kind;
    int hover, checked, hoverEffect;
    INT style;
  };
  for (const Case& c : {Case{ButtonFaceKind::Flat, 1, 0, 1, Gdiplus::FontStyleUnderline},
                        Case{ButtonFaceKind::Flat, 0, 1, 1, Gdiplus::FontStyleUnderline},
                        Case{ButtonFaceKind::Flat, 1, 0, 0, Gdiplus::FontStyleRegular},
                        Case{ButtonFaceKind::Flat, 0, 0, 1, Gdiplus::FontStyleBold},
                        Case{ButtonFaceKind::Styled, 1, 0, 1, Gdiplus::FontStyleBold}}) {
    CaptionStyles().clear();
    DibSurface dib(80, 30);
    Canvas canvas;
    ASSERT_TRUE(canvas.BeginOnDc(dib.dc(), {.item = 1, .window = window.handle()}));
    DrawButtonFace(canvas, {.width = 80, .height = 30, .text = "链接", .hoverEffect = c.hoverEffect,
                            .kind = c.kind, .hover = c.hover, .fontName = kFace,
                            .fontStyle = Gdiplus::FontStyleBold, .checked = c.checked});
    canvas.EndDrawing();
    ASSERT_EQ(CaptionStyles().size(), 1u);
    EXPECT_EQ(CaptionStyles()[0], c.style) << static_cast<int>(c.kind) << c.hover << c.checked
                                           << c.hoverEffect;
  }
}

TEST_F(FaceTest, GlowingTextOnlyCaptionIsAlignedLikeThePlainOne) {
  for (std::int32_t align : {0, 1, 2}) {
    auto inkBox = [align](std::int32_t glow) {
      Surface s(200, 30);
      DrawButtonFace(s.canvas, {.width = 200, .height = 30, .text = "居中", .textColor = kRed,
                                .flatTextAlign = align, .kind = ButtonFaceKind::Flat,
                                .fontName = kFace, .fontSize = 14, .glow = glow,
                                .glowColor = kBlue, .glowRadius = 0});
      s.End();
      // The red text itself, not its halo.
      return BoxOf(200, 30, [&](int x, int y) {
        const ARGB p = s.bitmap.Pixel(x, y);
        return AlphaOf(p) > 200 && RedOf(p) > 200 && BlueOf(p) < 60;
      });
    };
    const PixelBox plain = inkBox(0), glowing = inkBox(1);
    ASSERT_GT(plain.width(), 10) << align;
    EXPECT_NEAR(glowing.left, plain.left, 3) << align;
  }
}

TEST_F(FaceTest, DisabledTextOnlyCaptionUsesTheDisabledColour) {
  Surface s(80, 30);
  DrawButtonFace(s.canvas, {.width = 80, .height = 30, .text = "禁用", .textColor = kRed,
                            .disabledTextColor = 0x808080, .kind = ButtonFaceKind::Styled,
                            .disabled = 1, .fontName = kFace, .fontSize = 16,
                            .style = ButtonStyle{}});
  s.End();
  int ink = 0, reddish = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 80; ++x) {
      const ARGB p = s.bitmap.Pixel(x, y);
      if (AlphaOf(p) < 100) continue;
      ++ink;
      reddish += RedOf(p) > GreenOf(p) + 40;
    }
  }
  EXPECT_GT(ink, 20);
  EXPECT_EQ(reddish, 0);
}

struct FitCase {
  const char* name;
  ButtonFaceKind kind;
  int faceWidth, faceHeight, imageWidth, imageHeight;
  PixelBox expected;  // inclusive
};

class PictureFitting : public FaceTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(PictureFitting, DrawnBox) {
  const FitCase& c = GetParam();
  const Bytes image = SolidPng(c.imageWidth, c.imageHeight, 0xFF204080);
  Surface s(c.faceWidth + 4, c.faceHeight + 4);
  ButtonFace face{.width = c.faceWidth, .height = c.faceHeight, .kind = c.kind};
  if (c.kind == ButtonFaceKind::StateImages) {
    face.normalImage = image;
  } else {
    face.picture = image;
  }
  DrawButtonFace(s.canvas, face);
  // Scaled edges may blend into a partly covered pixel: only well-covered pixels count.
  s.End();
  const PixelBox box = BoxOf(s.bitmap.width(), s.bitmap.height(),
                             [&](int x, int y) { return AlphaOf(s.bitmap.Pixel(x, y)) >= 128; });
  EXPECT_EQ(box.left, c.expected.left);
  EXPECT_EQ(box.top, c.expected.top);
  EXPECT_EQ(box.right, c.expected.right);
  EXPECT_EQ(box.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PictureFitting,
    ::testing::Values(
        // Fitted to 26 and drawn one pixel larger, centred.
        FitCase{"flatSquareTooLarge", ButtonFaceKind::Flat, 30, 30, 40, 40, {2, 2, 28, 28}},
        // A side equal to the face's is shrunk as well.
        FitCase{"flatSquareAsLargeAsTheFace", ButtonFaceKind::Flat, 30, 30, 30, 30, {2, 2, 28, 28}},
        FitCase{"flatSmallCentred", ButtonFaceKind::Flat, 30, 30, 10, 10, {10, 10, 20, 20}},
        // Too wide only: the width alone becomes width - 4.
        FitCase{"flatWideTooWide", ButtonFaceKind::Flat, 30, 30, 60, 20, {2, 5, 28, 25}},
        // State images keep the top-left corner.
        FitCase{"stateImageNotCentred", ButtonFaceKind::StateImages, 28, 21, 16, 16,
                {0, 0, 15, 15}},
        FitCase{"stateImageSquareToHeight", ButtonFaceKind::StateImages, 28, 21, 40, 40,
                {0, 0, 20, 20}},
        FitCase{"stateImageSidesCutApart", ButtonFaceKind::StateImages, 28, 21, 50, 10,
                {0, 0, 27, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceTest, PictureLeftOfCaptionIsCentredVerticallyAndCaptionFollowsIt) {
  Surface s(120, 40);
  DrawButtonFace(s.canvas, {.width = 120, .height = 40, .text = "确定",
                            .picture = SolidPng(16, 16, 0xFF00FF00), .textColor = kRed,
                            .kind = ButtonFaceKind::Flat, .fontName = kFace, .fontSize = 14});
  s.End();
  const PixelBox picture = BoxOf(120, 40, [&](int x, int y) {
    return s.bitmap.Pixel(x, y) == 0xFF00FF00;
  });
  const PixelBox caption = BoxOf(120, 40, [&](int x, int y) {
    const ARGB p = s.bitmap.Pixel(x, y);
    return AlphaOf(p) > 100 && RedOf(p) > 200 && GreenOf(p) < 50;
  });
  EXPECT_EQ(picture.top, 12);
  EXPECT_EQ(picture.height(), 16);
  EXPECT_GT(caption.left, picture.right);
  // The pair is centred: the space left of the picture about equals the space right of the
  // caption.
  EXPECT_NEAR(picture.left, 120 - 1 - caption.right, 6);
}

TEST_F(FaceTest, PaintingStaysInsideTheClipAndTheClipIsResetAfterwards) {
  Surface s(40, 24);
  gdip::GdipSetClipRectI(s.canvas.Graphics(), 0, 0, 5, 5, Gdiplus::CombineModeReplace);
  DrawButtonFace(s.canvas, {.width = 40, .height = 24, .kind = ButtonFaceKind::Styled,
                            .clipRect = RECT{0, 0, 20, 24}, .style = LayerStyle()});
  BOOL infinite = FALSE;
  GdiplusPtr<GpRegion> clip;
  gdip::GdipCreateRegion(clip.Receive());
  gdip::GdipGetClip(s.canvas.Graphics(), clip.get());
  gdip::GdipIsInfiniteRegion(clip.get(), s.canvas.Graphics(), &infinite);
  EXPECT_TRUE(infinite);
  // The caller's clip and the clip rectangle both applied while painting.
  EXPECT_STREQ(Layer(s.Pixel(3, 3)), "rest");
  EXPECT_STREQ(Layer(s.Pixel(10, 12)), "none");
  EXPECT_STREQ(Layer(s.Pixel(30, 12)), "none");
}

}  // namespace
}  // namespace tovik::test
