/*
 * Tests the Canvas begin, draw and end cycle on three targets: an image, a bare DC, and a window
 * listed in a fake registry. Begin creates the GDI+ graphics that Graphics() returns. A window
 * target also binds a DC, which EndDrawing releases along with the graphics. The tests cover
 * ending with nothing begun, drawing after a failed begin, redirecting drawing to a second
 * graphics and beginning twice. A thousand-cycle loop checks that the count of GDI objects does
 * not grow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/canvas.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

class CanvasLifecycleTest : public GraphicsTest {};

// A window procedure with only default handling, enough to create a test window.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

struct SolidBrush {
  // Keeps the raw solid-fill pointer for Canvas calls, while holder owns it and frees it.
  explicit SolidBrush(ARGB colour) { gdip::GdipCreateSolidFill(colour, &fill); holder.reset(fill); }
  GpSolidFill* fill = nullptr;
  GdiplusPtr<GpBrush> holder;
  GpBrush* get() const { return fill; }
};

TEST_F(CanvasLifecycleTest, FreshCanvasHasNothingToEnd) {
  Canvas canvas;
  // EndDrawing reports false when nothing was begun.
  EXPECT_FALSE(canvas.EndDrawing());
  EXPECT_EQ(canvas.Graphics(), nullptr);
}

TEST_F(CanvasLifecycleTest, ImageCanvasKeepsWhatWasDrawnAndIsNeverBound) {
  ArgbBitmap bitmap(20, 10);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnImage(bitmap.image()));
  EXPECT_NE(canvas.Graphics(), nullptr);
  // An image target has no bound DC.
  EXPECT_EQ(canvas.BoundDc(), nullptr);
  SolidBrush red(0xFFFF0000);
  EXPECT_TRUE(canvas.FillRectangleI(red.get(), 0, 0, 5, 5));
  EXPECT_TRUE(canvas.EndDrawing());
  // Ending drops the graphics, and the bitmap keeps the 5 x 5 red block while the rest stays
  // clear.
  EXPECT_EQ(canvas.Graphics(), nullptr);
  EXPECT_EQ(bitmap.Pixel(2, 2), 0xFFFF0000u);
  EXPECT_EQ(bitmap.Pixel(7, 7), 0u);
}

TEST_F(CanvasLifecycleTest, FailedBeginLeavesNoGraphicsAndDrawingReportsInvalidParameter) {
  Canvas canvas;
  // A null image fails to begin and leaves Graphics() null. Later draws then fail with
  // InvalidParameter.
  EXPECT_FALSE(canvas.BeginOnImage(nullptr));
  EXPECT_NE(lastGdiplusStatus, Gdiplus::Ok);
  EXPECT_EQ(canvas.Graphics(), nullptr);
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(0xFF000000, 1, Gdiplus::UnitPixel, pen.Receive());
  EXPECT_FALSE(canvas.DrawLine(pen.get(), 0, 0, 5, 5));
  EXPECT_EQ(lastGdiplusStatus, Gdiplus::InvalidParameter);
  EXPECT_FALSE(canvas.EndDrawing());
}

TEST_F(CanvasLifecycleTest, RedirectedDrawingGoesToTheNewGraphics) {
  ArgbBitmap first(8, 8);
  ArgbBitmap second(8, 8);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnImage(first.image()));
  GpGraphics* original = canvas.Graphics();
  GpGraphics* redirected = nullptr;
  ASSERT_EQ(gdip::GdipGetImageGraphicsContext(second.image(), &redirected), Gdiplus::Ok);
  // Graphics() still returns the graphics from Begin, but fills go to the redirected one: the
  // second bitmap turns blue and the first stays clear.
  canvas.SetDrawingGraphics(redirected);  // the canvas owns both now
  EXPECT_EQ(canvas.Graphics(), original);
  SolidBrush blue(0xFF0000FF);
  EXPECT_TRUE(canvas.FillRectangleI(blue.get(), 0, 0, 8, 8));
  EXPECT_TRUE(canvas.EndDrawing());
  EXPECT_EQ(second.Pixel(4, 4), 0xFF0000FFu);
  EXPECT_EQ(first.Pixel(4, 4), 0u);
}

TEST_F(CanvasLifecycleTest, DcCanvasWithoutWindowDrawsUnbound) {
  DibSurface surface(16, 16);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface.dc()));
  // BeginOnDc keeps the DC it was given, and with no window there is nothing to bind.
  EXPECT_EQ(canvas.GivenDc(), surface.dc());
  EXPECT_EQ(canvas.Window(), nullptr);
  EXPECT_EQ(canvas.BoundDc(), nullptr);
  SolidBrush green(0xFF00FF00);
  EXPECT_TRUE(canvas.FillRectangleI(green.get(), 0, 0, 16, 16));
  EXPECT_TRUE(canvas.EndDrawing());
  EXPECT_EQ(surface.Rgb(8, 8), 0x00FF00u);
}

TEST_F(CanvasLifecycleTest, WindowCanvasBindsAndBeginningAgainReplacesTheGraphics) {
  TestWindow window(PlainProc);
  ASSERT_NE(window.handle(), nullptr);
  FakeRegistry registry;
  // Registers the window with two controls.
  registry.Add(window.handle(), 2);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnWindow(window.handle(), {.item = 2}));
  EXPECT_EQ(canvas.Window(), window.handle());
  // The only registered window reports registry index 1, and the item number comes from the
  // options.
  EXPECT_EQ(canvas.RegistryIndex(), 1);
  EXPECT_EQ(canvas.ItemIndex(), 2);
  EXPECT_NE(canvas.BoundDc(), nullptr);
  // Beginning again without options gives a graphics and resets the item to 0.
  ASSERT_TRUE(canvas.BeginOnWindow(window.handle()));
  EXPECT_NE(canvas.Graphics(), nullptr);
  EXPECT_EQ(canvas.ItemIndex(), 0);
  EXPECT_TRUE(canvas.EndDrawing());
  // Ending releases the bound DC.
  EXPECT_EQ(canvas.BoundDc(), nullptr);
}

TEST_F(CanvasLifecycleTest, ControlVisualStateOutsideTheControlsIsZero) {
  TestWindow window(PlainProc);
  FakeRegistry registry;
  FakeWindow& record = registry.Add(window.handle(), 2);
  record.controls[1].visualState = 2;
  // Control numbers start at 1, so number 2 reads controls[1]. Numbers 0 and 3 fall outside the
  // two controls and read 0, as does any window not in the registry.
  EXPECT_EQ(Canvas::ControlVisualState(window.handle(), 2), 2);
  EXPECT_EQ(Canvas::ControlVisualState(window.handle(), 0), 0);
  EXPECT_EQ(Canvas::ControlVisualState(window.handle(), 3), 0);
  TestWindow stranger(PlainProc);
  EXPECT_EQ(Canvas::ControlVisualState(stranger.handle(), 1), 0);
}

TEST_F(CanvasLifecycleTest, ThousandBeginEndCyclesLeaveNoGdiObjectBehind) {
  TestWindow window(PlainProc);
  DibSurface surface(8, 8);
  ArgbBitmap bitmap(8, 8);
  SolidBrush brush(0xFF102030);
  // Each cycle begins and ends on all three targets, then lets the canvas go out of scope while it
  // is still begun on the window.
  const auto cycle = [&] {
    Canvas canvas;
    canvas.BeginOnWindow(window.handle());
    canvas.FillRectangleI(brush.get(), 0, 0, 4, 4);
    canvas.EndDrawing();
    canvas.BeginOnDc(surface.dc());
    canvas.FillRectangleI(brush.get(), 0, 0, 4, 4);
    canvas.EndDrawing();
    canvas.BeginOnImage(bitmap.image());
    canvas.EndDrawing();
    // A canvas dropped while begun frees what it holds too.
    canvas.BeginOnWindow(window.handle());
  };
  // The first cycle runs before counting, so objects cached on first use are not counted as leaks.
  cycle();  // first use may create cached objects
  const unsigned before = GdiObjectsInUse();
  for (int i = 0; i < 1000; ++i) cycle();
  EXPECT_EQ(GdiObjectsInUse(), before);
}

}  // namespace
}  // namespace tovik::test
