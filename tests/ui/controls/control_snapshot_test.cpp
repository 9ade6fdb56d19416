#include <gtest/gtest.h>

#include "graphics/image_holder.h"
#include "tests/ui/controls/test_control.h"

namespace tovik::test {
namespace {

class SnapshotTest : public ControlTest {};

ARGB PixelOf(const Bytes& png, int x, int y, std::pair<int, int>* size = nullptr) {
  ImageHolder image;
  if (image.LoadBytes(png) != Gdiplus::Ok) return 0;
  if (size) *size = ImageSizeOf(image.Image());
  ARGB pixel = 0;
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(image.Image()), x, y, &pixel);
  return pixel;
}

TEST_F(SnapshotTest, ComposedAreaOfTheControlAtItsSizeOrScaled) {
  TestControl control;  // paints itself RGB(200, 40, 40)
  ASSERT_EQ(control.Create(window, {.left = 30, .top = 20, .width = 40, .height = 30}), 1);
  std::pair<int, int> size;
  EXPECT_EQ(PixelOf(control.Snapshot(), 20, 15, &size) & 0xFFFFFF, 0xC82828u);
  EXPECT_EQ(size, std::make_pair(40, 30));
  EXPECT_EQ(PixelOf(control.Snapshot({.width = 20, .height = 15}), 10, 7, &size) & 0xFFFFFF,
            0xC82828u);
  EXPECT_EQ(size, std::make_pair(20, 15));
  EXPECT_TRUE(control.Snapshot({.format = "{00000000-0000-0000-0000-000000000000}"}).empty());
}

TEST_F(SnapshotTest, PaintRequestStaysAMarkWhenTheClassDoesNotAnswer) {
  TestControl control;
  ASSERT_EQ(control.Create(window, {.width = 10, .height = 10}), 1);
  EXPECT_EQ(control.SnapshotData(), Bytes{});
  EXPECT_EQ(control.Snapshot({.fromPaint = 1}), Bytes{0x01});
  EXPECT_EQ(control.SnapshotData(), Bytes{0x01});
  // A stored picture is not handed out again through the request channel.
  EXPECT_EQ(control.SnapshotData(Bytes{1, 2, 3}), Bytes{});
  EXPECT_EQ(control.SnapshotData(), Bytes{0x00});
}

}  // namespace
}  // namespace tovik::test
