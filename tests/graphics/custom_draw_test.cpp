/*
 * Tests that a Canvas begun on a device context for a registered window offers each drawing
 * operation to the routine chosen by its item. The routine gets the operation code, the target,
 * the operation's own arguments and the chosen record's parameters, and its answer decides whether
 * the canvas still draws. The fixture registers a fake window with three controls, gives control 3
 * RecordingRoutine at timing 1, and makes a red solid brush and a 3.7-pixel blue pen. Each test
 * begins a canvas on a 32 x 32 DIB, draws, ends, then checks RecordedCalls or RecordedOps and the
 * surface's pixels. BrushModeTest switches the routine off to test the window's brush modes alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/canvas.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// Passes every message to the default handler, so the test windows react to nothing themselves.
LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// A library window with three controls; control 3 draws through the recording routine.
class CustomDrawTest : public GraphicsTest {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp ends the test here if the window could not be created, before a null
    // handle reaches the registry.
    ASSERT_NE(window_.handle(), nullptr);
    // As the later tests use it, item 3 reaches controls[2], item 0 reaches the window's own
    // record (self), and items past the third control fall back to the window.
    FakeWindow& record = registry_.Add(window_.handle(), 3);
    FakeElement& control = record.controls[2];
    control.routine = &RecordingRoutine;
    // Only a routine at timing 1 is offered operations; RoutineOfAnotherTimingIsNeverOffered sets
    // 0 and sees no calls at all.
    control.timing = 1;
    control.visualState = 1;
    // Four values followed by the names text; the first test expects value1 7, value2 100 and this
    // text unchanged in valueNames.
    control.parameters = {{7, 100, 0, 0}, "当前位置|最大位置|最小位置"};
    gdip::GdipCreateSolidFill(0xFFFF0000, &red_);
    // redBrush_ takes the brush to own, while red_ keeps the raw pointer that draw calls pass and
    // argument checks compare against.
    redBrush_.reset(red_);
    // The width is fractional so the line test can see it reach the routine truncated to 3.
    gdip::GdipCreatePen1(0xFF0000FF, 3.7f, Gdiplus::UnitPixel, pen_.Receive());
    // Every test starts with an empty record of calls, whatever earlier tests left in it.
    ResetRecording();
  }
  // The third control of the first registered window, the record that item 3 selects.
  FakeElement& control() { return registry_.windows[0].controls[2]; }
  FakeWindow& windowRecord() { return registry_.windows[0]; }

  TestWindow window_{PlainProc};
  FakeRegistry registry_;
  // 32 x 32 matches the full-surface fills in BrushModeTest.
  DibSurface surface_{32, 32};
  GpSolidFill* red_ = nullptr;
  GdiplusPtr<GpBrush> redBrush_;
  GdiplusPtr<GpPen> pen_;
};

TEST_F(CustomDrawTest, EveryOperationIsOfferedWithItsCodeAndWords) {
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = window_.handle()}));
  ASSERT_TRUE(canvas.FillRectangle(red_, 1, 2, 10, 11));
  ASSERT_TRUE(canvas.DrawLineI(pen_.get(), 0, 0, 5, 6));
  // Only the two draws are recorded so far; the end-of-paint call arrives only with EndDrawing.
  ASSERT_EQ(RecordedCalls().size(), 2u);

  const DrawHandlerArgs& fill = RecordedCalls()[0].args;
  EXPECT_EQ(fill.op, DrawOp::FillRectangle);
  EXPECT_EQ(fill.window, window_.handle());
  EXPECT_EQ(fill.item, 3);
  EXPECT_EQ(fill.graphics, canvas.Graphics());
  EXPECT_EQ(fill.dc, surface_.dc());
  // For a fill, opArg1 points at a RectF record of the rectangle; its fields are checked in the
  // next test, from inside the routine.
  const RectF* rect = reinterpret_cast<const RectF*>(fill.opArg1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(fill.opArg2, reinterpret_cast<DrawWord>(red_));
  // opArg3 carries the brush's type, here a solid colour.
  EXPECT_EQ(fill.opArg3, Gdiplus::BrushTypeSolidColor);
  EXPECT_EQ(fill.value1, 7);
  EXPECT_EQ(fill.value2, 100);
  EXPECT_EQ(RecordedCalls()[0].valueNames, "当前位置|最大位置|最小位置");
  EXPECT_EQ(fill.visualState, 1);

  const DrawHandlerArgs& line = RecordedCalls()[1].args;
  EXPECT_EQ(line.op, DrawOp::DrawLineI);
  EXPECT_EQ(line.opArg2, reinterpret_cast<DrawWord>(pen_.get()));
  EXPECT_EQ(line.opArg3, 3);  // width truncated
  // For a line, opArg4 carries the pen's colour as an ARGB value.
  EXPECT_EQ(static_cast<ARGB>(line.opArg4), 0xFF0000FFu);
  canvas.EndDrawing();
}

TEST_F(CustomDrawTest, RecordsReachTheRoutineWhileItRuns) {
  // Static because the routine is a lambda without captures; the record is copied out during the
  // call, since opArg1 is only checked while the routine runs.
  static RectF seen;
  control().routine = [](const DrawHandlerArgs& args) -> std::int32_t {
    if (args.op == DrawOp::FillRectangle) seen = *reinterpret_cast<const RectF*>(args.opArg1);
    return 0;
  };
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = window_.handle()}));
  canvas.FillRectangle(red_, 1, 2, 10, 11);
  canvas.EndDrawing();
  EXPECT_EQ(seen.X, 1);
  EXPECT_EQ(seen.Y, 2);
  EXPECT_EQ(seen.Width, 10);
  EXPECT_EQ(seen.Height, 11);
}

TEST_F(CustomDrawTest, HandledOperationLeavesThePixelsAndOthersStillDraw) {
  // FillRectangleI is reported as handled, so the top half stays black at (5, 5), while the
  // ellipse at (0, 16) sized 16 is still drawn and its centre (8, 24) turns red.
  ResetRecording({DrawOp::FillRectangleI});
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = window_.handle()}));
  canvas.FillRectangleI(red_, 0, 0, 32, 16);
  canvas.FillEllipseI(red_, 0, 16, 16, 16);
  canvas.EndDrawing();
  EXPECT_EQ(surface_.Rgb(5, 5), 0u);
  EXPECT_EQ(surface_.Rgb(8, 24), 0xFF0000u);
}

TEST_F(CustomDrawTest, EndOfPaintArrivesOnceAfterTheLastOperation) {
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = window_.handle()}));
  canvas.FillRectangleI(red_, 0, 0, 4, 4);
  // Read before EndDrawing so the end call can be compared with the graphics the canvas drew
  // through.
  GpGraphics* graphics = canvas.Graphics();
  EXPECT_TRUE(canvas.EndDrawing());
  ASSERT_EQ(RecordedOps(), (std::vector<DrawOp>{DrawOp::FillRectangleI, DrawOp::EndOfPaint}));
  const DrawCall& end = RecordedCalls().back();
  EXPECT_EQ(end.valueNames, "绘画完毕");
  EXPECT_EQ(end.args.window, window_.handle());
  EXPECT_EQ(end.args.item, 3);
  EXPECT_EQ(end.args.graphics, graphics);
  EXPECT_EQ(end.args.dc, surface_.dc());
  // The end call carries no operation argument, no values and no visual state, only the target.
  EXPECT_EQ(end.args.opArg1, 0);
  EXPECT_EQ(end.args.value1, 0);
  EXPECT_EQ(end.args.visualState, 0);
}

TEST_F(CustomDrawTest, RoutineOfAnotherTimingIsNeverOffered) {
  // With timing 0 no call reaches the routine and the fill draws normally, so (1, 1) is red.
  control().timing = 0;
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = window_.handle()}));
  canvas.FillRectangleI(red_, 0, 0, 4, 4);
  canvas.EndDrawing();
  EXPECT_TRUE(RecordedCalls().empty());
  EXPECT_EQ(surface_.Rgb(1, 1), 0xFF0000u);
}

TEST_F(CustomDrawTest, WindowRoutineGetsWindowParametersAndNoEndOfPaint) {
  windowRecord().self.routine = &RecordingRoutine;
  windowRecord().self.timing = 1;
  windowRecord().self.parameters = {{5, 6, 7, 8}, "按钮索引"};
  Canvas canvas;
  // Item 0 selects the window's own record: its parameters arrive, the visual state is 0, and no
  // EndOfPaint follows.
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 0, .window = window_.handle()}));
  canvas.FillRectangleI(red_, 0, 0, 4, 4);
  canvas.EndDrawing();
  ASSERT_EQ(RecordedOps(), std::vector<DrawOp>{DrawOp::FillRectangleI});
  const DrawCall& call = RecordedCalls()[0];
  EXPECT_EQ(call.args.item, 0);
  EXPECT_EQ(call.args.visualState, 0);
  EXPECT_EQ(call.args.value4, 8);
  EXPECT_EQ(call.valueNames, "按钮索引");
}

TEST_F(CustomDrawTest, IndexPastTheControlsFallsBackToTheWindowWithoutParameters) {
  windowRecord().self.routine = &RecordingRoutine;
  windowRecord().self.timing = 1;
  windowRecord().self.parameters = {{5, 6, 7, 8}, "按钮索引"};
  Canvas canvas;
  // Item 9 is past the three controls: the window's routine is called, but value1 is 0 and
  // valueNames null instead of the window's parameters.
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 9, .window = window_.handle()}));
  canvas.FillRectangleI(red_, 0, 0, 4, 4);
  canvas.EndDrawing();
  ASSERT_FALSE(RecordedCalls().empty());
  EXPECT_EQ(RecordedCalls()[0].args.value1, 0);
  EXPECT_EQ(RecordedCalls()[0].args.valueNames, nullptr);
}

TEST_F(CustomDrawTest, BindModeOneOffersEverythingWithoutParameters) {
  // Control 3 is switched off so any call seen must come through bind mode, where the item is the
  // routine's own address.
  control().timing = 0;
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(
      surface_.dc(), {.item = reinterpret_cast<DrawWord>(&RecordingRoutine),
                      .window = window_.handle(), .bindMode = 1}));
  canvas.FillRectangleI(red_, 0, 0, 4, 4);
  canvas.EndDrawing();
  // Bind mode offers EndOfPaint as well, but passes no parameters and visual state 0.
  ASSERT_EQ(RecordedOps(), (std::vector<DrawOp>{DrawOp::FillRectangleI, DrawOp::EndOfPaint}));
  const DrawHandlerArgs& args = RecordedCalls()[0].args;
  EXPECT_EQ(args.item, reinterpret_cast<DrawWord>(&RecordingRoutine));
  EXPECT_EQ(args.value1, 0);
  EXPECT_EQ(args.valueNames, nullptr);
  EXPECT_EQ(args.visualState, 0);
}

TEST_F(CustomDrawTest, ImageCanvasAndUnregisteredWindowNeverCallARoutine) {
  ArgbBitmap bitmap(8, 8);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnImage(bitmap.image()));
  canvas.FillRectangleI(red_, 0, 0, 4, 4);
  canvas.EndDrawing();
  TestWindow stranger(PlainProc);
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = stranger.handle()}));
  // The stranger has no registry record, so the canvas reports registry index 0 and offers
  // nothing.
  EXPECT_EQ(canvas.RegistryIndex(), 0);
  canvas.FillRectangleI(red_, 0, 0, 4, 4);
  canvas.EndDrawing();
  EXPECT_TRUE(RecordedCalls().empty());
}

TEST_F(CustomDrawTest, DrawPointHandledGetsNoFillAndReportsFalse) {
  // A handled point gets no fill and DrawPoint returns false, so the pen's blue never appears.
  ResetRecording({DrawOp::DrawPoint});
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = window_.handle()}));
  EXPECT_FALSE(canvas.DrawPoint(pen_.get(), 10, 10));
  canvas.EndDrawing();
  ASSERT_EQ(RecordedOps(), (std::vector<DrawOp>{DrawOp::DrawPoint, DrawOp::EndOfPaint}));
  EXPECT_EQ(surface_.CountRgb(0x0000FF), 0);
}

TEST_F(CustomDrawTest, DrawPointRecordAndFillEllipseOffer) {
  static RectF pointRecord, pointRecordI;
  control().routine = [](const DrawHandlerArgs& args) -> std::int32_t {
    if (args.op == DrawOp::DrawPoint) pointRecord = *reinterpret_cast<const RectF*>(args.opArg1);
    if (args.op == DrawOp::DrawPointI) {
      const Rect& r = *reinterpret_cast<const Rect*>(args.opArg1);
      pointRecordI = RectF(r.X, r.Y, r.Width, r.Height);
    }
    // Passing on to RecordingRoutine logs the operation and applies the handled list set below.
    return RecordingRoutine(args);
  };
  ResetRecording({DrawOp::FillEllipse});  // handling the fill suppresses the dot too
  GdiplusPtr<GpPen> thin;
  gdip::GdipCreatePen1(0xFF0000FF, 1, Gdiplus::UnitPixel, thin.Receive());
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = window_.handle()}));
  canvas.DrawPoint(thin.get(), 10, 10);
  canvas.DrawPointI(thin.get(), 10, 10);
  canvas.EndDrawing();
  // Each point is offered first and then offered again as the ellipse fill that draws it; because
  // that fill is handled, no dot is drawn.
  EXPECT_EQ(RecordedOps(), (std::vector<DrawOp>{DrawOp::DrawPoint, DrawOp::FillEllipse,
                                                DrawOp::DrawPointI, DrawOp::FillEllipseI,
                                                DrawOp::EndOfPaint}));
  // The float record is 1.4 wide for a 1-pixel pen, the integer record exactly 1, both placed at
  // the point's x.
  EXPECT_FLOAT_EQ(pointRecord.Width, 1.4f);
  EXPECT_EQ(pointRecord.X, 10);
  EXPECT_EQ(pointRecordI.Width, 1);
}

TEST_F(CustomDrawTest, DrawImagePartPacksItsDestinationPoint) {
  ArgbBitmap image(40, 40);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = window_.handle()}));
  canvas.DrawImagePart(image.image(), 100.7f, 20.2f, RectF(10, 0, 16, 16));
  canvas.EndDrawing();
  ASSERT_FALSE(RecordedCalls().empty());
  EXPECT_EQ(RecordedCalls()[0].args.op, DrawOp::DrawImagePart);
  // The destination is truncated and packed with y in the high 16 bits and x in the low: 100.7 and
  // 20.2 give 20 * 65536 + 100 = 1310820.
  EXPECT_EQ(RecordedCalls()[0].args.opArg5, 20 * 65536 + 100);
}

TEST_F(CustomDrawTest, ArrowHandledWholeOrOnlyItsHead) {
  ResetRecording({DrawOp::DrawArrow});
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnDc(surface_.dc(), {.item = 3, .window = window_.handle()}));
  canvas.DrawArrow(pen_.get(), PointF(2, 16), PointF(30, 16));
  // Handling DrawArrow suppresses the whole arrow, so neither its shaft line nor its head polygon
  // is offered or drawn.
  EXPECT_EQ(RecordedOps(), std::vector<DrawOp>{DrawOp::DrawArrow});
  EXPECT_EQ(surface_.CountRgb(0x0000FF), 0);

  // The canvas stays open; now only the head polygon is handled, so the shaft is drawn as a
  // DrawLine and the head outline is left out.
  ResetRecording({DrawOp::DrawPolygon});
  canvas.DrawArrow(pen_.get(), PointF(2, 16), PointF(30, 16));
  EXPECT_EQ(RecordedOps(),
            (std::vector<DrawOp>{DrawOp::DrawArrow, DrawOp::DrawLine, DrawOp::DrawPolygon}));
  canvas.EndDrawing();
  EXPECT_EQ(surface_.Rgb(10, 16), 0x0000FFu);  // the shaft
  EXPECT_EQ(surface_.Rgb(26, 12), 0u);         // no head outline
}

// Brush modes of the bound window.
class BrushModeTest : public CustomDrawTest {
 protected:
  void SetUp() override {
    // Timing 0 takes the routine out of the way, so only the brush mode decides each fill.
    CustomDrawTest::SetUp();
    control().timing = 0;
  }
  // Fills the whole surface with the brush under the mode; returns the fill's result.
  bool FillWith(int mode, GpBrush* brush) { return FillWith(mode, brush, surface_); }
  bool FillWith(int mode, GpBrush* brush, DibSurface& surface) {
    // Set on the window record before BeginOnDc; the result is FillRectangleI's own answer.
    windowRecord().brushMode = mode;
    Canvas canvas;
    EXPECT_TRUE(canvas.BeginOnDc(surface.dc(), {.item = 3, .window = window_.handle()}));
    const bool result = canvas.FillRectangleI(brush, 0, 0, 32, 32);
    canvas.EndDrawing();
    return result;
  }
  // A horizontal gradient across the 32-pixel surface width, tiled beyond it.
  GdiplusPtr<GpBrush> Gradient(ARGB first, ARGB second) {
    Gdiplus::GpLineGradient* brush = nullptr;
    PointF a(0, 0), b(32, 0);
    gdip::GdipCreateLineBrush(&a, &b, first, second, Gdiplus::WrapModeTile, &brush);
    return GdiplusPtr<GpBrush>(brush);
  }
};

TEST_F(BrushModeTest, ModeOneFillsOnlyWithSolidBrushes) {
  // Even a gradient whose two colours are equal is refused under mode 1: the fill returns false
  // and the centre stays black.
  GdiplusPtr<GpBrush> gradient = Gradient(0xFF00FF00, 0xFF00FF00);
  EXPECT_FALSE(FillWith(1, gradient.get()));
  EXPECT_EQ(surface_.Rgb(16, 16), 0u);
  EXPECT_TRUE(FillWith(1, red_));
  EXPECT_EQ(surface_.Rgb(16, 16), 0xFF0000u);
}

struct FlattenCase {
  const char* name;
  std::function<GdiplusPtr<GpBrush>()> make;
  // The colour expected at the surface centre.
  std::uint32_t expectedRgb;  // 0: nothing filled
};

// Under mode 2 the expectations show hatches taking their first colour, gradients taking the first
// colour that is not 0, and textures not filling at all.
TEST_F(BrushModeTest, OtherModesFlattenToOneColourAndSkipTextures) {
  ArgbBitmap tile(2, 2);
  tile.Fill(0xFF00FF00);
  const FlattenCase cases[] = {
      {"hatch",
       [] {
         Gdiplus::GpHatch* hatch = nullptr;
         gdip::GdipCreateHatchBrush(Gdiplus::HatchStyleCross, 0xFF0000FF, 0xFFFFFFFF, &hatch);
         return GdiplusPtr<GpBrush>(hatch);
       },
       0x0000FF},
      {"linear gradient, first colour 0", [&] { return Gradient(0, 0xFF00FF00); }, 0x00FF00},
      {"path gradient, centre 0",
       [] {
         PointF points[3] = {PointF(0, 0), PointF(32, 0), PointF(0, 32)};
         Gdiplus::GpPathGradient* brush = nullptr;
         gdip::GdipCreatePathGradient(points, 3, Gdiplus::WrapModeClamp, &brush);
         gdip::GdipSetPathGradientCenterColor(brush, 0);
         // The first surround colour is 0 as well, so the expected colour is the second surround,
         // 0xFFFF00.
         ARGB surround[3] = {0, 0xFFFFFF00, 0xFF00FFFF};
         INT n = 3;
         gdip::GdipSetPathGradientSurroundColorsWithCount(brush, surround, &n);
         return GdiplusPtr<GpBrush>(brush);
       },
       0xFFFF00},
      {"texture",
       [&] {
         GpTexture* texture = nullptr;
         gdip::GdipCreateTexture(tile.image(), Gdiplus::WrapModeTile, &texture);
         return GdiplusPtr<GpBrush>(texture);
       },
       0},
  };
  for (const FlattenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh surface per case, so a skipped fill cannot show the colour left by the case before
    // it.
    DibSurface fresh(32, 32);
    GdiplusPtr<GpBrush> brush = c.make();
    const bool filled = FillWith(2, brush.get(), fresh);
    // A fill reports success exactly when a colour is expected.
    EXPECT_EQ(filled, c.expectedRgb != 0);
    EXPECT_EQ(fresh.Rgb(16, 16), c.expectedRgb);
    // The caller's brush is still alive and usable.
    Gdiplus::BrushType type;
    EXPECT_EQ(gdip::GdipGetBrushType(brush.get(), &type), Gdiplus::Ok);
  }
}

TEST_F(BrushModeTest, UnboundCanvasIgnoresBrushModes) {
  // The mode is set on the window, but an image canvas is bound to no window, so the gradient
  // fills the bitmap green anyway.
  windowRecord().brushMode = 1;
  GdiplusPtr<GpBrush> gradient = Gradient(0xFF00FF00, 0xFF00FF00);
  ArgbBitmap bitmap(8, 8);
  Canvas canvas;
  ASSERT_TRUE(canvas.BeginOnImage(bitmap.image()));
  EXPECT_TRUE(canvas.FillRectangleI(gradient.get(), 0, 0, 8, 8));
  canvas.EndDrawing();
  EXPECT_EQ(bitmap.Pixel(4, 4), 0xFF00FF00u);
}

}  // namespace
}  // namespace tovik::test
