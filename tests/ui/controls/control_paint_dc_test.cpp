// Outside painting into a control's buffer (PaintDc, CommitPaintDc), the blend they use, and
// the helpers that leave a control's children out of a clip.
#include <gtest/gtest.h>

#include "graphics/canvas.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/gdiplus_session.h"
#include "tests/ui/controls/test_control.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/controls/control_buffer.h"

namespace tovik::test {
namespace {

constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;

class PaintDcTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    index = control.Create(window, {.left = 10, .top = 10, .width = 20, .height = 10});
    ASSERT_GE(index, 1);
  }
  HDC Buffer() { return RecordOf(index).bufferDc; }
  // A caller's DC of the control's size: all `fill`, with `corner` at (0, 0).
  HDC CallerDc(std::uint32_t fill, std::uint32_t corner) {
    HDC dc = control.PaintDc(1);
    DibView view(dc);
    view.Fill(fill);
    view.At(0, 0) = corner;
    return dc;
  }

  TestControl control;
  int index = 0;
};

TEST_F(PaintDcTest, PaintDcHandsOutTheBufferOrANewImageOfTheControlsSize) {
  EXPECT_EQ(control.PaintDc(), Buffer());
  HDC fresh = control.PaintDc(1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, Buffer());
  DibView view(fresh);
  EXPECT_EQ(view.width, 20);
  EXPECT_EQ(view.height, 10);
  EXPECT_EQ(control.CommitPaintDc(fresh), 1);

  TestControl unplaced;  // no host window
  EXPECT_EQ(unplaced.PaintDc(), nullptr);
  EXPECT_EQ(unplaced.CommitPaintDc(nullptr), 0);
}

TEST_F(PaintDcTest, CommitPaintDcCopiesLaysOverOrPutsUnderTheBuffer) {
  struct Case {
    int mode;
    std::uint32_t buffer, fill, corner;   // buffer before; the caller's image
    std::uint32_t atCorner, elsewhere;    // buffer after
    bool callerDcDeleted;
  };
  const Case cases[] = {
      {0, kBlue, 0, kGreen, kGreen, 0, true},          // copy: transparent pixels too
      {1, kBlue, 0, kGreen, kGreen, kBlue, true},      // the caller's image over the buffer
      {2, 0, kGreen, kGreen, kGreen, kGreen, true},    // under a transparent buffer
      {2, kBlue, kGreen, kGreen, kBlue, kBlue, true},  // under an opaque one: hidden
      {7, kBlue, kGreen, kGreen, kBlue, kBlue, false},  // no such mode: nothing merged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DibView(Buffer()).Fill(c.buffer);
    HDC dc = CallerDc(c.fill, c.corner);
    const int updates = control.screenUpdates;
    EXPECT_EQ(control.CommitPaintDc(dc, c.mode), 1);
    EXPECT_EQ(control.screenUpdates, updates + 1);
    DibView after(Buffer());
    EXPECT_EQ(after.At(0, 0), c.atCorner);
    EXPECT_EQ(after.At(10, 5), c.elsewhere);
    EXPECT_EQ(GetObjectType(dc) == 0, c.callerDcDeleted);
    if (!c.callerDcDeleted) DeleteDcChecked(dc);
  }
  // The buffer itself is only shown.
  DibView(Buffer()).Fill(kBlue);
  const int updates = control.screenUpdates;
  EXPECT_EQ(control.CommitPaintDc(Buffer(), 0), 1);
  EXPECT_EQ(control.screenUpdates, updates + 1);
  EXPECT_EQ(DibView(Buffer()).At(3, 3), kBlue);
}

TEST_F(PaintDcTest, BlendDcBlendsAtFullStrengthUnlessToldAndReportsFailure) {
  MemoryDc source = CreateMemoryDc(RECT{0, 0, 4, 4});
  MemoryDc target = CreateMemoryDc(RECT{0, 0, 4, 4});
  DibView(source.Get()).Fill(0x80000080);  // half-transparent blue, premultiplied
  struct Case {
    std::optional<BYTE> alpha;
    int sourceAlpha;
    std::uint32_t expected;  // over opaque green
  };
  const Case cases[] = {
      {std::nullopt, 0, 0x80000080},  // 255 and no per-pixel alpha: a plain copy
      {std::nullopt, 1, 0xFF007F80},  // per-pixel: green shows through half
      {0, 0, kGreen},                 // constant alpha 0: nothing
  };
  for (const Case& c : cases) {
    DibView(target.Get()).Fill(kGreen);
    EXPECT_EQ(BlendDc(target.Get(), 0, 0, 4, 4, source.Get(), 0, 0, 4, 4, c.alpha,
                      c.sourceAlpha), 1);
    const std::uint32_t got = DibView(target.Get()).At(1, 1);
    for (int shift : {0, 8, 16, 24}) {
      const int a = static_cast<int>((got >> shift) & 0xFF);
      const int b = static_cast<int>((c.expected >> shift) & 0xFF);
      EXPECT_NEAR(a, b, 1) << std::hex << got << " " << c.expected;
    }
  }
  lastGdiplusStatus = Gdiplus::Ok;
  EXPECT_EQ(BlendDc(nullptr, 0, 0, 4, 4, source.Get(), 0, 0, 4, 4), 0);
  EXPECT_EQ(static_cast<int>(lastGdiplusStatus), 1);
}

// Paints the whole host-sized image after the clip helper ran; what stays unpainted was cut.
TEST_F(PaintDcTest, ClipOutChildrenLeavesOutShownChildrenOnly) {
  TestControl shown, hidden;
  shown.Create(window, {.parentIndex = index, .left = 2, .top = 2, .width = 4, .height = 4});
  hidden.Create(window, {.parentIndex = index, .left = 10, .top = 2, .width = 4, .height = 4});
  hidden.Visible(0);
  const RECT& s = RecordOf(shown.ControlIndex()).rect;
  const RECT& h = RecordOf(hidden.ControlIndex()).rect;
  for (bool gdiplus : {false, true}) {
    SCOPED_TRACE(gdiplus ? "GDI+" : "GDI");
    MemoryDc image = CreateMemoryDc(RECT{0, 0, 60, 40});
    DibView view(image.Get());
    view.Fill(0);
    if (gdiplus) {
      Canvas canvas;  // its graphics is flushed when it goes
      ASSERT_TRUE(canvas.BeginOnDc(image.Get()));
      control.ClipOutChildrenGdiplus(canvas);
      GdiplusPtr<GpBrush> brush;
      gdip::GdipCreateSolidFill(kBlue, reinterpret_cast<GpSolidFill**>(brush.Receive()));
      canvas.FillRectangleI(brush.get(), 0, 0, 60, 40);
    } else {
      control.ClipOutChildren(image.Get());
      HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
      const RECT all = {0, 0, 60, 40};
      FillRect(image.Get(), &all, brush);
      DeleteObject(brush);
    }
    GdiFlush();
    EXPECT_EQ(view.At(s.left + 1, s.top + 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(view.At(h.left + 1, h.top + 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(view.At(s.right + 1, s.top + 1) & 0xFFFFFF, 0x0000FFu);
  }
}

}  // namespace
}  // namespace tovik::test
