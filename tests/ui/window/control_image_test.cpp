/*
 * Tests how a control's painted buffer becomes its composed image. On a hidden 300 x 200 host,
 * each control gets an owned DC filled with kPicture. DrawControlImage and ComposeControlImage
 * then swap in a larger DC with an outline or glow band around the picture, growing it by the
 * effect size on every side. The after-drawing routine is RecordCall, which stores its arguments
 * in the global calls and returns routineAnswer. SetUp resets both globals, and TearDown deletes
 * every control's current buffer before the fixture destroys the host.
 */
#include "ui/render/control_image.h"

#include <vector>

#include "graphics/gdiplus_session.h"
#include "tests/ui/window/compose_fixture.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/core/owned_dc.h"
#include "ui/core/glow_image.h"

namespace tovik::test {
namespace {

// These are globals because DrawHandler is a plain function pointer, and RecordCall cannot reach
// the fixture.
std::vector<DrawHandlerArgs> calls;
std::int32_t routineAnswer = 0;

std::int32_t RecordCall(const DrawHandlerArgs& args) {
  calls.push_back(args);
  return routineAnswer;
}

// The colour is opaque, so its premultiplied value equals the stored one, and PixelOf can compare
// it directly.
constexpr std::uint32_t kPicture = 0xFF102030;

class ControlImageTest : public ComposeFixture {
 protected:
  void SetUp() override {
    ComposeFixture::SetUp();
    calls.clear();
    routineAnswer = 0;
    host_ = MakeHost(Plain(300, 200, 0)).WindowHandle();
  }
  void TearDown() override {
    // Control indices are 1-based. The buffer deleted here is whichever DC the control holds now,
    // painted or composed.
    for (int i = 1; i <= WindowRecordOf(host_)->ControlCount(); ++i) {
      ControlRecord* control = ControlRecordAt(host_, i);
      DeleteOwnedDc(control->bufferDc);
      control->bufferDc = nullptr;
    }
    ComposeFixture::TearDown();
  }

  // A control at (20, 10) of 100 x 30 whose class painted `kPicture` into its own buffer.
  int PaintedControl(StateEffectBlock effect, VisualState state) {
    const RECT rect = {20, 10, 120, 40};
    const int index = NewControlRecord(host_, 1, rect, 0);
    ControlRecord* control = ControlRecordAt(host_, index);
    control->stateEffect = effect;
    control->visualState = state;
    // The DC is created as an owned DC, which TearDown or the test releases with DeleteOwnedDc.
    control->bufferDc = CreateOwnedDc(RECT{0, 0, 100, 30});
    Fill(control->bufferDc, kPicture);
    return index;
  }
  HDC Buffer(int index) { return ControlRecordAt(host_, index)->bufferDc; }
  int Draw(int index, DrawHandler routine = nullptr, std::int32_t timing = 0) {
    // The control's current buffer is passed as dc, and the default null routine means no
    // after-drawing call.
    return DrawControlImage({.window = host_, .routine = routine, .timing = timing,
                             .item = index, .dc = Buffer(index)});
  }

  HWND host_ = nullptr;
};

StateEffectBlock Outline(int size) {
  StateEffectBlock effect;
  effect.size = size;
  // The colours are used by state: Normal blue, Hover green, Pressed red and Disabled grey, and
  // the test expects Released to reuse the green.
  effect.colors = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF808080};
  return effect;
}

TEST_F(ControlImageTest, OutlineOfTheVisualStateFillsTheBandAroundThePicture) {
  const struct {
    VisualState state;
    std::uint32_t colour;
  } cases[] = {{VisualState::Normal, 0xFF0000FF},   {VisualState::Hover, 0xFF00FF00},
               {VisualState::Pressed, 0xFFFF0000},  {VisualState::Released, 0xFF00FF00},
               {VisualState::Disabled, 0xFF808080}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Each case adds a new control, so indices grow across the loop.
    const int index = PaintedControl(Outline(3), c.state);
    HDC painted = Buffer(index);
    EXPECT_EQ(Draw(index), 1);
    HDC image = Buffer(index);
    ASSERT_NE(image, painted);
    // The band is 3 wide on every side: 100 + 2 * 3 = 106 and 30 + 2 * 3 = 36.
    EXPECT_EQ(DcImageSizeOf(image).cx, 106);
    EXPECT_EQ(DcImageSizeOf(image).cy, 36);
    // The bands cover columns 0 to 2 and 103 to 105, and rows 0 to 2 and 33 to 35.
    for (int band = 0; band < 3; ++band) {
      EXPECT_EQ(PixelOf(image, band, 18), c.colour);
      EXPECT_EQ(PixelOf(image, 105 - band, 18), c.colour);
      EXPECT_EQ(PixelOf(image, 50, band), c.colour);
      EXPECT_EQ(PixelOf(image, 50, 35 - band), c.colour);
    }
    // The picture is shifted by the band width, so (3, 3) is its top-left pixel and (102, 32) its
    // bottom-right one (99, 29).
    EXPECT_EQ(PixelOf(image, 3, 3), kPicture);
    EXPECT_EQ(PixelOf(image, 102, 32), kPicture);
  }
}

TEST_F(ControlImageTest, HoverGlowGrowsTheBufferAndKeepsThePictureInside) {
  StateEffectBlock effect;
  effect.mode = 1;
  effect.size = 4;
  // The test expects images[1], the red one, to serve Hover.
  effect.images[0] = MakeGlowImage(0xFF0000FF, 4, {.cornerDiameter = 4.0f});
  effect.images[1] = MakeGlowImage(0xFFFF0000, 4, {.cornerDiameter = 4.0f});
  effect.frameMargin = RECT{5, 5, 5, 5};
  const int index = PaintedControl(effect, VisualState::Hover);
  Draw(index);
  HDC image = Buffer(index);
  // Only size grows the buffer, 4 on each side to 108 x 38; frameMargin changes neither dimension.
  EXPECT_EQ(DcImageSizeOf(image).cx, 108);
  EXPECT_EQ(DcImageSizeOf(image).cy, 38);
  // The checks run at rows 4 and 33 and columns 4, 37, 70 and 103, which take in the picture's
  // four corners.
  for (int y = 4; y <= 33; y += 29) {
    for (int x = 4; x <= 103; x += 33) EXPECT_EQ(PixelOf(image, x, y), kPicture) << x << "," << y;
  }
  // The band carries the hover glow: red, no blue.
  const std::uint32_t band = PixelOf(image, 2, 19);
  EXPECT_GT(band >> 24, 0u);
  EXPECT_GT((band >> 16) & 0xFF, 0u);
  EXPECT_EQ(band & 0xFF, 0u);
}

TEST_F(ControlImageTest, NoEffectOrNoColourForTheStateKeepsThePaintedBuffer) {
  StateEffectBlock noColour = Outline(3);
  // A zero colour for Hover leaves that state without an outline.
  noColour.colors[1] = 0;
  const struct {
    StateEffectBlock effect;
    VisualState state;
  } cases[] = {{Outline(0), VisualState::Normal},
               {noColour, VisualState::Hover},
               {Outline(3), static_cast<VisualState>(7)}};
  for (const auto& c : cases) {
    const int index = PaintedControl(c.effect, c.state);
    HDC painted = Buffer(index);
    // When nothing is composed, the painted DC comes back as it was and stays the control's
    // buffer.
    EXPECT_EQ(ComposeControlImage(RECT{20, 10, 120, 40}, host_, index, painted), painted);
    EXPECT_EQ(Buffer(index), painted);
    EXPECT_EQ(DcImageSizeOf(painted).cx, 100);
  }
}

TEST_F(ControlImageTest, SkinAcceptsARegistryIndexInPlaceOfTheWindow) {
  const int index = PaintedControl(Outline(2), VisualState::Pressed);
  std::int32_t size = 0;
  // The registry index is cast to HWND in place of the window handle.
  HDC skin = RenderControlSkin(RECT{20, 10, 120, 40},
                               reinterpret_cast<HWND>(static_cast<INT_PTR>(RegistryIndexOf(host_))),
                               index, &size);
  ASSERT_NE(skin, nullptr);
  // The effect size is written through the out pointer.
  EXPECT_EQ(size, 2);
  EXPECT_EQ(PixelOf(skin, 0, 10), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(skin, 10, 10), 0u);  // the picture's place is left empty
  // The returned skin is the caller's to delete.
  DeleteOwnedDc(skin);
}

TEST_F(ControlImageTest, AfterDrawingCallRunsOnlyForTimingsOtherThanOneAndTwo) {
  const struct {
    std::int32_t timing;
    size_t calls;
  } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timing);
    calls.clear();
    const int index = PaintedControl(Outline(3), VisualState::Pressed);
    EXPECT_EQ(Draw(index, &RecordCall, c.timing), 1);
    EXPECT_EQ(calls.size(), c.calls);
    // The effect is composed whether or not the routine runs.
    EXPECT_EQ(DcImageSizeOf(Buffer(index)).cx, 106);
  }
}

TEST_F(ControlImageTest, AfterDrawingCallCarriesTheControlAndItsState) {
  const int index = PaintedControl(Outline(3), VisualState::Pressed);
  // A made-up pointer value shows that graphics is handed to the routine unchanged.
  GpGraphics* graphics = reinterpret_cast<GpGraphics*>(static_cast<INT_PTR>(0x1234));
  ASSERT_EQ(DrawControlImage({.window = host_, .routine = &RecordCall, .item = index,
                              .graphics = graphics, .dc = Buffer(index)}),
            1);
  ASSERT_EQ(calls.size(), 1u);
  const DrawHandlerArgs& a = calls[0];
  EXPECT_EQ(a.window, host_);
  EXPECT_EQ(a.item, index);
  EXPECT_EQ(a.graphics, graphics);
  EXPECT_EQ(a.dc, Buffer(index));  // the composed image: the painted DC is gone
  // (1, 1) lies inside the 3-wide band, which is red for Pressed.
  EXPECT_EQ(PixelOf(a.dc, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(a.opArg1 | a.opArg2 | a.opArg3 | a.opArg4 | a.opArg5, 0);
  EXPECT_EQ(a.value1 | a.value2 | a.value3 | a.value4, 0);
  EXPECT_EQ(a.valueNames, nullptr);
  EXPECT_EQ(a.op, DrawOp::EndOfPaint);
  EXPECT_EQ(a.visualState, static_cast<std::int32_t>(VisualState::Pressed));
}

TEST_F(ControlImageTest, ARoutineAnsweringNonZeroMakesTheCallAnswerZero) {
  const int index = PaintedControl(Outline(0), VisualState::Hover);
  routineAnswer = 1;
  // Outline(0) composes nothing, yet the routine still runs, and its nonzero answer turns Draw's
  // result to 0. Both draws reach it, hence two calls.
  EXPECT_EQ(Draw(index, &RecordCall), 0);
  routineAnswer = 0;
  EXPECT_EQ(Draw(index, &RecordCall), 1);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ControlImageTest, AnIndexThatIsNoControlIsCalledWithStateZero) {
  const int index = PaintedControl(Outline(3), VisualState::Hover);
  HDC painted = Buffer(index);
  // No control has this index, so the routine is called with state 0 and the DC passed in, and the
  // control's buffer is left alone.
  EXPECT_EQ(DrawControlImage({.window = host_, .routine = &RecordCall, .item = index + 5,
                              .dc = painted}),
            1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].visualState, 0);
  EXPECT_EQ(calls[0].dc, painted);
  EXPECT_EQ(Buffer(index), painted);  // nothing composed
}

TEST_F(ControlImageTest, HostRenderMakesTheWindowsAfterDrawingCall) {
  HostWindow& host = MakeHost(Plain(80, 60, 0));
  // Render calls the host's custom draw with the window handle as item and the DC stored in the
  // window property the test reads.
  host.SetCustomDraw(reinterpret_cast<Routine>(&RecordCall), 0);
  host.Render(0, 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].window, host.WindowHandle());
  EXPECT_EQ(calls[0].item, reinterpret_cast<DrawWord>(host.WindowHandle()));
  EXPECT_EQ(calls[0].dc, reinterpret_cast<HDC>(GetPropA(host.WindowHandle(), "Fcsx_bjcj")));
  EXPECT_NE(calls[0].graphics, nullptr);
  EXPECT_EQ(calls[0].visualState, 0);
}

}  // namespace
}  // namespace tovik::test
