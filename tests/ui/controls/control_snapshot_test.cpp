#include <windows.h>

#include <gtest/gtest.h>

#include "graphics/canvas.h"
#include "graphics/image_encoding.h"
#include "tests/ui/controls/test_control.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/render/dc_blend.h"
#include "ui/render/window_compose.h"

namespace tovik::test {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000;  // the host's background
constexpr std::uint32_t kRed = 0xFFC82828;   // what TestControl paints

// A class that answers picture requests the way control classes do: it draws its look onto
// the picture bitmap instead of its buffer and leaves the screen alone.
class PictureControl : public TestControl {
 public:
  void Redraw(int state, INT_PTR a, INT_PTR b) override {
    if (!PictureRequested()) {
      TestControl::Redraw(state, a, b);
      return;
    }
    ++pictures;
    GdiplusPtr<GpImage> picture = NewPictureBitmap();
    Canvas canvas;
    ASSERT_TRUE(canvas.BeginOnImage(picture.get()));
    gdip::GdipGraphicsClear(canvas.Graphics(), 0xFF00A000);
    canvas.EndDrawing();
    StorePicture(picture.get());
  }
  int pictures = 0;
};

// Decoded picture bytes.
struct Picture {
  explicit Picture(const Bytes& bytes) : dc(CreateDibDc(0, 0, bytes)), size(DcImageSize(dc.Get())) {}
  std::uint32_t At(int x, int y) { return DibView(dc.Get()).At(x, y); }
  MemoryDc dc;
  SIZE size;
};

class SnapshotTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    host.State().background.backgroundColor = RGB(0, 0, 0);
    host.State().background.backgroundAlpha = 255;
    host.Render(0, 0);
    ASSERT_EQ(control.Create(window, {.left = 20, .top = 30, .width = 200, .height = 100}), 1);
    control.seeThroughLeftHalf = true;  // black on the left, red on the right
    control.RefreshBuffer();
  }
  TestControl control;
};

TEST_F(SnapshotTest, APictureIsCutFromTheHostsImageAndScaledToTheSizeAsked) {
  Picture full(control.Snapshot());
  ASSERT_EQ(full.size.cx, 200);
  ASSERT_EQ(full.size.cy, 100);
  EXPECT_EQ(full.At(60, 50), kBlack);
  EXPECT_EQ(full.At(150, 50), kRed);

  Picture half(control.Snapshot({.width = 100, .height = 50}));
  ASSERT_EQ(half.size.cx, 100);
  ASSERT_EQ(half.size.cy, 50);
  EXPECT_EQ(half.At(20, 25), kBlack);
  EXPECT_EQ(half.At(60, 25), kRed);  // x 120 of the control: scaled, not cropped
}

TEST_F(SnapshotTest, TheFormatPicksTheEncoderAndAnUnknownOneGivesNothing) {
  const Bytes png = control.Snapshot();
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
  const Bytes bmp = control.Snapshot({.format = kBmpFormat});
  ASSERT_GE(bmp.size(), 2u);
  EXPECT_EQ(Bytes(bmp.begin(), bmp.begin() + 2), (Bytes{'B', 'M'}));
  EXPECT_TRUE(control.Snapshot({.format = "{00000000-0000-0000-0000-000000000000}"}).empty());
  TestControl unattached;
  EXPECT_TRUE(unattached.Snapshot().empty());
}

TEST_F(SnapshotTest, AClassDrawsItsOwnPictureWhenAskedFromPaint) {
  PictureControl picturing;
  ASSERT_EQ(picturing.Create(window, {.left = 250, .width = 30, .height = 20}), 2);
  picturing.screenUpdates = 0;
  Picture picture(picturing.Snapshot({.fromPaint = 1}));
  EXPECT_EQ(picturing.pictures, 1);
  EXPECT_EQ(picturing.screenUpdates, 0);  // a picture is not shown
  ASSERT_EQ(picture.size.cx, 30);
  ASSERT_EQ(picture.size.cy, 20);
  EXPECT_EQ(picture.At(10, 10), 0xFF00A000u);
  EXPECT_EQ(picturing.SnapshotData(), Bytes{0x00});  // a picture is stored, no request left
  picturing.Refresh();
  EXPECT_EQ(picturing.pictures, 1);  // later redraws draw the control again

  // A class that does not answer leaves the request in place.
  control.redraws.clear();
  EXPECT_EQ(control.Snapshot({.fromPaint = 1}), Bytes{kPictureRequestMark});
  EXPECT_EQ(control.redraws, std::vector<int>{9});
  EXPECT_EQ(control.SnapshotData(), Bytes{kPictureRequestMark});
}

TEST_F(SnapshotTest, TheStoreAnswersShortContentAsItIsAndAPictureAsZero) {
  const struct {
    Bytes stored;
    Bytes answer;
  } cases[] = {
      {{}, {}},
      {{0x01}, {0x01}},
      {{0x00}, {0x00}},
      {{0x89, 'P', 'N', 'G'}, {0x00}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(control.SnapshotData(c.stored).empty());
    EXPECT_EQ(control.SnapshotData(), c.answer);
    EXPECT_EQ(control.PictureRequested(), c.answer == Bytes{0x01});
  }
}

TEST_F(SnapshotTest, SetSkinReplacesTheSkinAndRedrawsAsAsked) {
  SkinPainter skin;
  skin.SetColorMode(0xFF336699, {.borderWidth = 2});
  control.redraws.clear();
  control.SetSkin(skin);
  EXPECT_EQ(control.redraws, std::vector<int>{9});
  SkinPainter copy;
  EXPECT_EQ(control.Skin(&copy), 1);  // layout mode follows a skin that is set
  EXPECT_EQ(copy.IsSet(), 1);
  EXPECT_EQ(copy.BorderWidth(), 2);

  control.SetSkin(SkinPainter(), 0);
  EXPECT_EQ(control.redraws, (std::vector<int>{9, 0}));
  EXPECT_EQ(control.Skin(&copy), 0);
  EXPECT_EQ(copy.IsSet(), 0);
}

}  // namespace
}  // namespace tovik::test
