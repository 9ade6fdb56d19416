/*
 * Opens popup menus through the shared fixture and reads the pixels of the menu's buffer DC
 * through DibView. The tests check how rows, the image column, hot rows, marks, images, sub-menu
 * arrows, separators and captions are drawn. Expected colours are white blended with black and
 * then a colour at given alphas, worked out per test and compared with a small slack for rounding
 * and anti-aliasing. A DibView taken before a hover also shows the repaint after it, so the view
 * reads the live buffer.
 */
#include <algorithm>
#include <cstdlib>

#include "graphics/canvas.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/ui/controls/popup_menu_fixture.h"
#include "tests/support/ui/dib_pixels.h"

namespace tovik::test {
namespace {

struct Rgb {
  int r, g, b;
};

// Pixels hold blue in the low byte, green above it and red above that, so shifts by 16 and 8 pull
// out red and green.
Rgb ColourAt(DibView& view, int x, int y) {
  const std::uint32_t p = view.At(x, y);
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

// Three units of slack per channel absorb blending rounding. The outline and separator checks pass
// a wider slack.
void ExpectNear(const Rgb& seen, const Rgb& wanted, int slack = 3) {
  EXPECT_LE(std::abs(seen.r - wanted.r), slack) << seen.r << " vs " << wanted.r;
  EXPECT_LE(std::abs(seen.g - wanted.g), slack) << seen.g << " vs " << wanted.g;
  EXPECT_LE(std::abs(seen.b - wanted.b), slack) << seen.b << " vs " << wanted.b;
}

// Pixels of the box that are not the given colour.
int CountOther(DibView& view, RECT box, std::uint32_t colour) {
  // Counting every pixel of the box that differs from one colour shows whether anything was drawn
  // there. 0 means untouched.
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) n += view.At(x, y) != colour ? 1 : 0;
  }
  return n;
}

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// White under black at alpha 30: the image column's shade.
constexpr Rgb kShade = {225, 225, 225};

class PopupMenuDraw : public PopupMenuTest {
 protected:
  // Vertical centre of a row. ItemRect takes 1-based indices, as the tests pass 1 for the first
  // row.
  int Middle(int index) const {
    const RECT r = menu.ItemRect(index);
    return (r.top + r.bottom) / 2;
  }
  PopupMenu menu;
};

TEST_F(PopupMenuDraw, DefaultsShowAWhiteBodyNoOutlineAndAShadedColumn) {
  Make(menu, {{.caption = "A"}, {.caption = "B"}});
  Open(menu);
  DibView view(menu.BufferDc());
  // Two rows with default settings open a 180 x 62 buffer.
  ASSERT_EQ(view.width, 180);
  ASSERT_EQ(view.height, 62);
  EXPECT_EQ(view.At(150, Middle(2)), kWhite);
  EXPECT_EQ(view.At(2, 30), kWhite);
  EXPECT_EQ(view.Alpha(0, 30), 0u);      // outside the outline stays see-through
  EXPECT_EQ(view.Alpha(179, 30), 0u);
  EXPECT_EQ(view.Alpha(100, 61), 0u);
  // White under black at alpha 30: 255 x (255 - 30) / 255 = 225 per channel, fully opaque.
  ExpectNear(ColourAt(view, 10, 40), kShade);
  EXPECT_EQ(view.Alpha(10, 40), 255u);
}

TEST_F(PopupMenuDraw, FlatMenuHasNoShadeAndAVisibleOutlineWhenGivenAlpha) {
  Make(menu, {{.caption = "A"}}, {.flat = 1});
  menu.SetAppearance({.borderColor = 0x0000FF, .imageColumnColor = 0x00FF00,
                      .imageColumnAlpha = 255, .borderAlpha = 255});
  Open(menu);
  DibView view(menu.BufferDc());
  ExpectNear(ColourAt(view, 10, 15), {0, 255, 0});  // the column colour, no black under it
  ExpectNear(ColourAt(view, 1, 15), {255, 0, 0}, 60);  // red outline, anti-aliased
}

TEST_F(PopupMenuDraw, HotRowIsRepaintedAloneWithTheHotColours) {
  Make(menu, {{.caption = "A"}, {.caption = "B"}});
  Open(menu);
  DibView view(menu.BufferDc());
  // Black at 100 over white leaves 155. Teal at 120 then gives 155 + (43 - 155) x 120 / 255 ≈ 102
  // for red and 155 + (168 - 155) x 120 / 255 ≈ 161 for green and blue.
  Hover(menu, 2);
  // White, then black at 100, then teal (43, 168, 168) at 120.
  ExpectNear(ColourAt(view, 150, Middle(2)), {102, 161, 161});
  // Row 1 stays pure white: only the hot row is repainted.
  EXPECT_EQ(view.At(150, Middle(1)), kWhite);
  Hover(menu, 1);
  // Moving the hot row to 1 repaints row 2 back to white.
  EXPECT_EQ(view.At(150, Middle(2)), kWhite);
  ExpectNear(ColourAt(view, 150, Middle(1)), {102, 161, 161});
}

TEST_F(PopupMenuDraw, RoundedMenusInsetTheHotBackground) {
  Make(menu, {{.caption = "A"}, {.caption = "B"}});
  menu.SetAppearance({.cornerRadius = 6});
  Open(menu);
  Hover(menu, 2);
  DibView view(menu.BufferDc());
  const RECT r = menu.ItemRect(2);
  // With radius 6 the hot fill starts below r.top + 2 but is present by r.top + 5.
  EXPECT_EQ(view.At(150, r.top + 2), kWhite);
  EXPECT_NE(view.At(150, r.top + 5), kWhite);
  menu.HideChain();
  menu.SetAppearance({.cornerRadius = 5});
  Open(menu);
  // Hovering row 1 before row 2 makes row 2 a newly hot row after reopening.
  Hover(menu, 1);
  Hover(menu, 2);
  DibView square(menu.BufferDc());
  // With radius 5 the fill already reaches r.top + 1, with no inset.
  EXPECT_NE(square.At(150, r.top + 1), kWhite);
}

TEST_F(PopupMenuDraw, MarksImagesAndArrowsGoWhereTheirRowsSay) {
  PopupMenu sub;
  sub.Create();
  ImageList images;
  images.AddImage(SolidPng(17, 17, 0xFFFF0000));
  Make(menu,
       {{.caption = "", .checked = 1},
        {.caption = "", .radio = 1, .checked = 1},
        {.caption = "", .imageIndex = 1},
        {.caption = "", .imageIndex = 1, .checked = 1},
        {.caption = "", .submenu = sub.WindowHandle()},
        {.caption = ""}},
       {.images = &images});
  Open(menu);
  DibView view(menu.BufferDc());
  // A 14 x 14 box at (8, 7) inside the row, where a check or radio mark is drawn.
  auto markBox = [&](int index) {
    const RECT r = menu.ItemRect(index);
    return RECT{r.left + 8, r.top + 7, r.left + 22, r.top + 21};
  };
  // The image column's shade, taken from the plain last row, is the background that marks are
  // counted against.
  const std::uint32_t shade = view.At(5, Middle(6));
  EXPECT_GT(CountOther(view, markBox(1), shade), 10);
  EXPECT_GT(CountOther(view, markBox(2), shade), 10);
  // Row 6 has no mark and no image, so its box matches the shade exactly.
  EXPECT_EQ(CountOther(view, markBox(6), shade), 0);
  // The image at (r.left + 6.5 + 5, r.top + 5.5) in 17 x 17.
  ExpectNear(ColourAt(view, menu.ItemRect(3).left + 19, Middle(3)), {255, 0, 0});
  // The image column width comes from the 17 x 17 images in the list.
  EXPECT_EQ(menu.imageWidth, 17);
  // A checked row shows its mark, never its image.
  EXPECT_GT(ColourAt(view, menu.ItemRect(4).left + 19, Middle(4)).g, 100);
  // The arrow: 5 x 7 at the row's right, less 5.
  const RECT sr = menu.ItemRect(5);
  const RECT arrow = {sr.right - 10, sr.top + 10, sr.right - 5, sr.top + 17};
  // The arrow box of row 5, which opens sub, holds more than five non-white pixels. The plain row
  // 6 has none.
  EXPECT_GT(CountOther(view, arrow, kWhite), 5);
  const RECT plain = menu.ItemRect(6);
  EXPECT_EQ(CountOther(view, {plain.right - 10, plain.top + 10, plain.right - 5, plain.top + 17},
                       kWhite),
            0);
}

TEST_F(PopupMenuDraw, SeparatorIsADarkLineAcrossTheRow) {
  Make(menu, {{.caption = "A"}, {.separator = 1}, {.caption = "B"}});
  Open(menu);
  DibView view(menu.BufferDc());
  const RECT r = menu.ItemRect(2);
  // The line lies 4 pixels below the separator row's top. Two pixels above it is still white.
  const int y = r.top + 4;
  ExpectNear(ColourAt(view, 100, y), {105, 105, 105}, 4);  // black at 150 over white
  EXPECT_EQ(view.At(100, y - 2), kWhite);
  EXPECT_EQ(view.At(r.right - 1, y), kWhite);  // the line stops 2 short of the row's right
}

TEST_F(PopupMenuDraw, HiddenRowsAreNeverDrawn) {
  Make(menu, {{.caption = "A"}, {.caption = "WWWW", .hidden = 1}});
  menu.SetItemFont({.size = 20});
  Open(menu);
  DibView view(menu.BufferDc());
  // One visible row at font size 20 gives a 34-pixel buffer. The hidden row adds no height.
  EXPECT_EQ(view.height, 34);
  // GdiFlush makes pending GDI drawing reach the bits before they are copied and compared.
  GdiFlush();
  const std::vector<std::uint32_t> before(view.bits, view.bits + view.width * view.height);
  // Making the hidden row hot and drawing it directly still changes no pixel.
  menu.hotItem = 2;
  Canvas canvas;
  menu.DrawItem(2, canvas, 0);
  GdiFlush();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), view.bits));
}

TEST_F(PopupMenuDraw, CustomDrawCanSuppressCaptionsAndIsCalledForTheWholeMenu) {
  Make(menu, {{.caption = "WWWW"}});
  menu.SetItemFont({.size = 20});
  Open(menu);
  DibView drawn(menu.BufferDc());
  // The box where the single caption is drawn at size 20.
  const RECT caption = {40, 4, 170, 28};
  EXPECT_GT(CountOther(drawn, caption, kWhite), 20);
  menu.HideChain();

  // With the recording routine as custom draw and DrawString passed to ResetRecording, the caption
  // box stays white. The recorded ops still list a DrawString.
  ResetRecording({DrawOp::DrawString});
  menu.SetCustomDraw(&RecordingRoutine);
  Open(menu);
  DibView suppressed(menu.BufferDc());
  EXPECT_EQ(CountOther(suppressed, caption, kWhite), 0);
  const std::vector<DrawOp> ops = RecordedOps();
  EXPECT_NE(std::find(ops.begin(), ops.end(), DrawOp::DrawString), ops.end());
  EXPECT_NE(std::find(ops.begin(), ops.end(), DrawOp::FillPath), ops.end());
  // The whole-menu call names the menu window in the element's place.
  const auto whole = std::find_if(RecordedCalls().begin(), RecordedCalls().end(),
                                  [&](const DrawCall& c) {
                                    return c.args.item ==
                                           reinterpret_cast<DrawWord>(menu.WindowHandle());
                                  });
  EXPECT_NE(whole, RecordedCalls().end());
  // ResetRecording with no arguments ends the test, so later tests do not start with this test's
  // settings.
  ResetRecording();
}

TEST_F(PopupMenuDraw, DisabledCaptionIsGrey) {
  Make(menu, {{.caption = "WWWW", .disabled = 1}, {.caption = "WWWW"}});
  menu.SetItemFont({.size = 20});
  Open(menu);
  DibView view(menu.BufferDc());
  // Lowest green value across caption columns 45 to 169 of a row. Dark text gives a low value.
  auto darkest = [&](int index) {
    const RECT r = menu.ItemRect(index);
    int least = 255;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = 45; x < 170; ++x) least = std::min(least, ColourAt(view, x, y).g);
    }
    return least;
  };
  // The enabled row has near-black text, under 40. The disabled row's darkest pixel lies from 80
  // to 199, a grey.
  EXPECT_LT(darkest(2), 40);
  EXPECT_GE(darkest(1), 80);
  EXPECT_LT(darkest(1), 200);
}

}  // namespace
}  // namespace tovik::test
