/*
 * Tests for SkinPainter's colour, image and nine-grid modes. Each test configures a painter with
 * SetColorMode, SetImageMode or SetNineGridMode, usually sets bounds, then draws one SkinState
 * through the fixture's Draw onto a fresh bitmap whose undrawn pixels read 0, and checks single
 * pixels or the opaque box. Further tests cover metrics, state records, Reset, deep copies, an
 * owner window's state property and fitting to a window's size.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/image_holder.h"
#include "graphics/skin_painter.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// Four distinct opaque colours, one per state, so a drawn pixel shows which state's colour or
// image was used.
constexpr ARGB kNormal = 0xFFFF0000, kHot = 0xFF00FF00, kPressed = 0xFF0000FF,
               kDisabled = 0xFF808080;

// Only default handling; these windows exist to carry a property or a client size.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class SkinPainterTest : public GraphicsTest {
 protected:
  // Draws the state with the painter's state data onto a fresh 120 x 80 bitmap.
  std::unique_ptr<ArgbBitmap> Draw(SkinPainter& painter, SkinState state) {
    auto target = std::make_unique<ArgbBitmap>(120, 80);
    Canvas canvas;
    EXPECT_TRUE(canvas.BeginOnImage(target->image()));
    // The painter is handed its own data for the state, so each draw reflects its current
    // configuration.
    painter.DrawState(canvas, painter.StateData(state), state);
    canvas.EndDrawing();
    return target;
  }
};

TEST_F(SkinPainterTest, ColourModeStrokesTheBoundsWithTheStatesColour) {
  SkinPainter painter;
  ASSERT_EQ(painter.SetColorMode(kNormal, {.pressed = kPressed, .borderWidth = 2}), 1);
  painter.SetBounds(10, 20, 100, 40);
  const auto normal = Draw(painter, SkinState::Normal);
  // Bounds 10, 20, 100, 40 span columns 10 to 109 and rows 20 to 59, so the stroke lands on column
  // 10, column 109 and row 20; the centre (60, 40) and the outside point (5, 40) stay 0, showing
  // only the outline is drawn.
  EXPECT_EQ(normal->Pixel(10, 40), kNormal);
  EXPECT_EQ(normal->Pixel(109, 40), kNormal);
  EXPECT_EQ(normal->Pixel(60, 20), kNormal);
  EXPECT_EQ(normal->Pixel(60, 40), 0u);
  EXPECT_EQ(normal->Pixel(5, 40), 0u);
  EXPECT_EQ(Draw(painter, SkinState::Pressed)->Pixel(10, 40), kPressed);
  // Hot and disabled were not given: they draw in the normal colour.
  EXPECT_EQ(Draw(painter, SkinState::Hot)->Pixel(10, 40), kNormal);
  EXPECT_EQ(Draw(painter, SkinState::Disabled)->Pixel(10, 40), kNormal);
}

TEST_F(SkinPainterTest, ColourModeMetricsAndRefusal) {
  SkinPainter painter;
  ASSERT_EQ(painter.SetColorMode(kNormal, {.borderWidth = -4, .radius = 2.9f}), 1);
  // The negative border width reads back as 1, while the radius 2.9 becomes 2.
  EXPECT_EQ(painter.BorderWidth(), 1);
  EXPECT_EQ(painter.Radius(), 2);
  ASSERT_EQ(painter.SetColorMode(kHot, {.radius = -1.5f}), 1);
  // A negative radius is kept, truncated toward zero (-1.5 gives -1), not clamped like the border
  // width.
  EXPECT_EQ(painter.Radius(), -1);
  // A zero colour is refused with 0 and leaves the earlier metrics untouched.
  EXPECT_EQ(painter.SetColorMode(0, {.borderWidth = 9}), 0);
  EXPECT_EQ(painter.BorderWidth(), 1);
  // The first state record's x field still holds the colour of the last accepted call.
  EXPECT_EQ(painter.StateMargins(0).x, static_cast<std::int32_t>(kHot));
}

TEST_F(SkinPainterTest, OwnerWindowPropertyOverridesTheState) {
  TestWindow owner(PlainProc);
  SkinPainter painter;
  ASSERT_EQ(painter.SetColorMode(kNormal, {.hot = kHot, .pressed = kPressed,
                                           .disabled = kDisabled, .borderWidth = 2,
                                           .ownerWindow = owner.handle()}),
            1);
  painter.SetBounds(0, 0, 50, 50);
  SetPropA(owner.handle(), "CK_yyzt", reinterpret_cast<HANDLE>(112));
  // The property overrides the requested state: 112 draws the disabled colour, 111 the hot one and
  // 113 the pressed one, whatever state Draw asks for.
  EXPECT_EQ(Draw(painter, SkinState::Normal)->Pixel(0, 25), kDisabled);
  SetPropA(owner.handle(), "CK_yyzt", reinterpret_cast<HANDLE>(111));
  EXPECT_EQ(Draw(painter, SkinState::Pressed)->Pixel(0, 25), kHot);
  SetPropA(owner.handle(), "CK_yyzt", reinterpret_cast<HANDLE>(113));
  EXPECT_EQ(Draw(painter, SkinState::Pressed)->Pixel(0, 25), kPressed);
  RemovePropA(owner.handle(), "CK_yyzt");
}

TEST_F(SkinPainterTest, ImageModeDrawsAtTheOriginAndFallsBackToTheNormalImage) {
  SkinPainter painter;
  ASSERT_EQ(painter.SetImageMode(SolidPng(10, 10, kNormal)), 1);
  painter.SetBounds(50, 50, 100, 30);
  for (SkinState state : {SkinState::Normal, SkinState::Hot, SkinState::Pressed, SkinState::Disabled}) {
    const auto target = Draw(painter, state);
    const PixelBox box = OpaqueBox(*target);
    // The bounds' position is ignored in image mode: the image fills a 100 x 30 box at the origin,
    // not at (50, 50).
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.width(), 100);
    EXPECT_EQ(box.height(), 30);
    EXPECT_EQ(target->Pixel(50, 15), kNormal);
  }
  // Empty image bytes are refused and image mode stays on.
  EXPECT_EQ(painter.SetImageMode({}), 0);
  EXPECT_EQ(painter.ImageMode(), 1);
}

// A 24 x 24 image whose 8-pixel left band is blue, the rest red.
Bytes BandedImage() {
  ArgbBitmap image(24, 24);
  image.Fill(kNormal);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 8; ++x) image.SetPixel(x, y, kPressed);
  return image.Png();
}

TEST_F(SkinPainterTest, ImageMarginsSliceOnlyWithRightOrBottom) {
  SkinPainter painter;
  painter.SetBounds(0, 0, 96, 24);
  // Left and top alone: stretched, so the blue band grows to 32 columns.
  ASSERT_EQ(painter.SetImageMode(BandedImage(), {.margins = {8, 8, 0, 0}}), 1);
  // Scaled from 24 to 96 columns (factor 4), the 8-column band covers columns 0 to 31, so column
  // 20 is blue.
  EXPECT_EQ(Draw(painter, SkinState::Normal)->Pixel(20, 12), kPressed);
  // A right margin slices: the left corner keeps its 8 columns.
  ASSERT_EQ(painter.SetImageMode(BandedImage(), {.margins = {8, 0, 8, 0}}), 1);
  const auto sliced = Draw(painter, SkinState::Normal);
  // With slicing, column 4 is inside the unscaled 8-column corner and column 20 in the stretched
  // red middle.
  EXPECT_EQ(sliced->Pixel(4, 12), kPressed);
  EXPECT_EQ(sliced->Pixel(20, 12), kNormal);
}

TEST_F(SkinPainterTest, NineGridStatesGivenEmptyDrawNothingOmittedCopyNormal) {
  SkinPainter painter;
  ASSERT_EQ(painter.SetNineGridMode(SolidPng(16, 16, kNormal), {.hot = Bytes()}), 1);
  painter.SetBounds(0, 0, 40, 40);
  // A state given as empty bytes draws nothing and reports a zero image width, while an omitted
  // state (pressed) copies the normal 16-pixel image.
  EXPECT_EQ(OpaqueBox(*Draw(painter, SkinState::Hot)).width(), 0);
  EXPECT_EQ(painter.HotImageSize().width, 0);
  const auto pressed = Draw(painter, SkinState::Pressed);
  EXPECT_EQ(pressed->Pixel(20, 20), kNormal);
  EXPECT_EQ(painter.PressedImageSize().width, 16);
  EXPECT_EQ(painter.IsSet(), 1);
}

TEST_F(SkinPainterTest, UndecodableNineGridImageClearsEveryState) {
  SkinPainter painter;
  ASSERT_EQ(painter.SetNineGridMode(SolidPng(16, 16, kNormal)), 1);
  // A failed decode returns 0 and leaves the painter unset.
  EXPECT_EQ(painter.SetNineGridMode(ToBytes("not an image")), 0);
  EXPECT_EQ(painter.IsSet(), 0);
  painter.SetBounds(0, 0, 40, 40);
  for (SkinState state : {SkinState::Normal, SkinState::Hot, SkinState::Pressed, SkinState::Disabled}) {
    // Only the normal state may still hold image bytes, yet no state draws anything.
    EXPECT_TRUE(painter.StateData(state).image.empty() || state == SkinState::Normal);
    EXPECT_EQ(OpaqueBox(*Draw(painter, state)).width(), 0);
  }
}

TEST_F(SkinPainterTest, ImageModeOverNineGridDataDrawsBoth) {
  SkinPainter painter;
  // Nine-grid first: a whole 10 x 10 blue image drawn at the bounds.
  ASSERT_EQ(painter.SetNineGridMode(SolidPng(10, 10, kPressed)), 1);
  ASSERT_EQ(painter.SetImageMode(SolidPng(4, 4, kNormal)), 1);
  painter.SetBounds(30, 30, 0, 0);  // width 0: the whole image at its own size
  const auto target = Draw(painter, SkinState::Normal);
  EXPECT_EQ(target->Pixel(35, 35), kPressed);  // the nine-grid layer, at (30, 30), 10 x 10
  // Column 41 lies past the nine-grid layer's columns 30 to 39, so it stays 0.
  EXPECT_EQ(target->Pixel(41, 35), 0u);
}

TEST_F(SkinPainterTest, StateRecordsResetAndMetrics) {
  SkinPainter painter;
  painter.SetColorMode(kNormal);
  const RectRecord before = painter.StateMargins(0);
  // An index outside the states neither stores the record nor disturbs record 0; an index in range
  // stores it, as the height 4 read back shows.
  EXPECT_EQ(painter.StateMargins(7, RectRecord{1, 2, 3, 4}).x, before.x);
  EXPECT_EQ(painter.StateMargins(0).y, before.y);
  EXPECT_EQ(painter.StateMargins(2, RectRecord{1, 2, 3, 4}).height, 4);
  painter.Reset();
  // Reset clears IsSet but leaves colour mode on; SetMetrics returns 0 yet sets the border width
  // and marks the painter set.
  EXPECT_EQ(painter.IsSet(), 0);
  EXPECT_EQ(painter.ColorMode(), 1);
  EXPECT_EQ(painter.SetMetrics(5), 0);
  EXPECT_EQ(painter.BorderWidth(), 5);
  EXPECT_EQ(painter.IsSet(), 1);
  EXPECT_EQ(painter.Name("frame"), "frame");
  EXPECT_EQ(painter.Name(), "frame");
}

TEST_F(SkinPainterTest, CopiesAreDeep) {
  auto original = std::make_unique<SkinPainter>();
  ASSERT_EQ(original->SetNineGridMode(SolidPng(10, 10, kNormal)), 1);
  {
    SkinPainter copy = *original;
    copy.SetNineGridMode(SolidPng(10, 10, kHot));
    copy.StateData(SkinState::Normal).sourceRects.clear();
  }
  original->SetBounds(0, 0, 20, 20);
  EXPECT_EQ(Draw(*original, SkinState::Normal)->Pixel(10, 10), kNormal);
}

TEST_F(SkinPainterTest, FitToWindowUsesThePreviousSizeWhenMeasuringFails) {
  TestWindow window(PlainProc, WS_POPUP, 60, 40);
  SkinPainter painter;
  ASSERT_EQ(painter.SetNineGridMode(SolidPng(12, 12, kNormal),
                                    {.borderWidth = 3, .fitToWindow = 1, .window = window.handle()}),
            1);
  const auto first = Draw(painter, SkinState::Normal);
  // With fitToWindow, the drawing takes the window's 60 x 40 client size although no bounds were
  // set.
  EXPECT_EQ(OpaqueBox(*first).width(), 60);
  EXPECT_EQ(OpaqueBox(*first).height(), 40);
  // A window that is gone cannot be measured: the last size stays.
  HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  NineGridChanges changes;
  changes.window = gone;
  // The handle is already destroyed, so measuring fails and the earlier 60-pixel width is kept.
  painter.ModifyNineGrid(changes);
  EXPECT_EQ(OpaqueBox(*Draw(painter, SkinState::Normal)).width(), 60);
}

}  // namespace
}  // namespace tovik::test
