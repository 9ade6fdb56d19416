/*
 * Tests the control drawing and input helpers. DrawImageCentered places an image at its own size
 * in a box and can tint opaque pixels to a channel. MeasureText wraps text to a box. PairRecord
 * carries floats as their bit patterns. CaptureControlMouse routes a host's mouse to a control
 * index and sets the cursor.
 */
#include "ui/controls/control_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/image_holder.h"
#include "tests/ui/controls/face_test_support.h"
#include "tests/ui/controls/test_control.h"
#include "ui/render/halo_text.h"

namespace tovik::test {
namespace {

// One row of the tint table: an empty channel means the channel argument is left out, and name
// becomes the test's name.
struct TintCase {
  const char* name;
  std::optional<std::int32_t> channel;
  std::uint32_t red, green, blue;  // of an opaque black pixel after the tint
};

class TintChannels : public FaceTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(TintChannels, OpaquePixelsTakeTheChannelTransparentOnesStay) {
  const TintCase& c = GetParam();
  ArgbBitmap source(2, 1);
  source.SetPixel(0, 0, 0xFF000000);
  ImageHolder image;
  ASSERT_EQ(image.LoadBytes(source.Png()), Gdiplus::Ok);
  Surface s(2, 1);
  // The 1 before the channel is the tint flag, so only pixel (0, 0) is expected to take a colour
  // and pixel (1, 0) to keep alpha 0.
  DrawImageCentered(s.canvas, image.Image(), 0, 0, 2, 1, 1, c.channel);
  const ARGB tinted = s.Pixel(0, 0);
  EXPECT_EQ(AlphaOf(tinted), 255u);
  // A tolerance of 1 allows for rounding in the blend.
  EXPECT_NEAR(RedOf(tinted), c.red, 1);
  EXPECT_NEAR(GreenOf(tinted), c.green, 1);
  EXPECT_NEAR(BlueOf(tinted), c.blue, 1);
  EXPECT_EQ(AlphaOf(s.Pixel(1, 0)), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TintChannels,
    ::testing::Values(TintCase{"omitted", std::nullopt, 204, 0, 0},
                      TintCase{"red", 16, 255, 0, 0}, TintCase{"green", 17, 0, 255, 0},
                      TintCase{"blue", 18, 0, 0, 255}, TintCase{"other", 5, 255, 76, 127}),
    [](const auto& info) { return std::string(info.param.name); });

// A 10 x 6 image in the box at (4, 2) sized 30 x 20 lands at left 4 + (30 - 10) / 2 = 14 and top 2
// + (20 - 6) / 2 = 9.
TEST_F(FaceTest, ImageIsCentredAtItsOwnSizeAndUntintedWithoutTheFlag) {
  ImageHolder image;
  ASSERT_EQ(image.LoadBytes(SolidPng(10, 6, 0xFF123456)), Gdiplus::Ok);
  Surface s(40, 30);
  DrawImageCentered(s.canvas, image.Image(), 4, 2, 30, 20, 0);
  const PixelBox box = s.Opaque();
  EXPECT_EQ(box.left, 14);
  EXPECT_EQ(box.top, 9);
  EXPECT_EQ(box.width(), 10);
  EXPECT_EQ(box.height(), 6);
  EXPECT_EQ(s.Pixel(16, 11), 0xFF123456u);
}

TEST_F(FaceTest, MeasureTextWrapsInANarrowBox) {
  const Text text = "一二三四五六七八九十";
  const PairRecord wide = MeasureText(text, kFace, 16, 0, 1000, 1000);
  const PairRecord narrow = MeasureText(text, kFace, 16, 0, 50, 1000);
  EXPECT_GT(wide.first, 100);
  EXPECT_LE(narrow.first, 50);
  // With a 50-wide box the ten characters must wrap onto at least three lines.
  EXPECT_GE(narrow.second, 3 * wide.second);
  // The same font measured by the library's extent helper, which adds one.
  EXPECT_NEAR(wide.first, MeasureTextExtent(text, kFace, 16, 0).width - 1, 2);
}

TEST(PairRecordTest, RealsTravelAsTheirBits) {
  const PairRecord point = MakePairRecord(1.5f, -2.25f);
  // 0x3FC00000 is the IEEE 754 single-precision pattern of 1.5.
  EXPECT_EQ(point.first, 0x3FC00000);
  EXPECT_EQ(point.SecondReal(), -2.25f);
}

class CaptureTest : public ControlTest {};

TEST_F(CaptureTest, RoutesTheHostsMouseToTheControlAndSetsTheCursor) {
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  CaptureControlMouse(window, 3, kSizeWestEastCursor);
  EXPECT_EQ(Record().capturedControl, 3);
  EXPECT_EQ(GetCursor(), LibraryGlobals().sizeWeCursor);

  HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
  // Any other nonzero value is used directly as the cursor handle.
  CaptureControlMouse(window, 2, reinterpret_cast<INT_PTR>(hand));
  EXPECT_EQ(Record().capturedControl, 2);
  EXPECT_EQ(GetCursor(), hand);

  CaptureControlMouse(window, 1);  // 0 leaves the cursor alone
  EXPECT_EQ(Record().capturedControl, 1);
  EXPECT_EQ(GetCursor(), hand);
  // No system capture is taken.
  EXPECT_NE(GetCapture(), window);
}

// A window running only DefWindowProcA has no library record, so capturedControl stays 0 while the
// cursor still changes.
TEST_F(CaptureTest, WindowThatIsNoLibraryHostOnlyGetsTheCursor) {
  TestWindow plain(DefWindowProcA);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  CaptureControlMouse(plain.handle(), 2, kSizeWestEastCursor);
  EXPECT_EQ(GetCursor(), LibraryGlobals().sizeWeCursor);
  EXPECT_EQ(Record().capturedControl, 0);
}

}  // namespace
}  // namespace tovik::test
