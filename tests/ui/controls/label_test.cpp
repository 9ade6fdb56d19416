/*
 * Tests the Label control: the helper that joins CR LF line breaks in one-line captions, creation
 * and reuse, background colour and alpha, the text formats recorded for one-line, wrapped and
 * trimmed captions, alignment setters, skin clipping and glowing fonts. Painting goes into
 * per-control buffers read back with BufferAt and BufferBox, and StartRecording captures the draw
 * operations and texts of one label for comparison.
 */
#include "ui/controls/label.h"

#include <gtest/gtest.h>

#include "tests/ui/controls/value_test_support.h"

namespace tovik::test {
namespace {

class LabelTest : public ValueControlTest {};

TEST(LabelText, OneLineCaptionsDropCrLfPairsOnly) {
  const struct {
    Text in, out;
  } cases[] = {
      {"甲\r\n乙", "甲乙"}, {"甲\n乙", "甲\n乙"}, {"甲\r乙", "甲\r乙"},
      {"\r\n\r\n", ""},     {"a\r\r\nb", "a\rb"}, {"末\r", "末\r"},
  };
  // Only a CR followed by LF is removed; a lone CR or LF stays, so "a\r\r\nb" keeps its first CR.
  for (const auto& c : cases) EXPECT_EQ(JoinCrLfLines(c.in), c.out) << c.in;
}

TEST_F(LabelTest, CreateStoresItsValuesAndRefusesPlainWindows) {
  Label label;
  // Horizontal alignment 7 is outside the setter's range, but Create stores it as given.
  ASSERT_EQ(label.Create(window, {.left = 5, .top = 6, .caption = "文字", .horizontalAlign = 7,
                                  .wordWrap = 1}),
            1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::Label));
  EXPECT_EQ(label.Width(std::nullopt), 100);
  EXPECT_EQ(label.Height(std::nullopt), 30);
  EXPECT_EQ(label.HorizontalAlign(), 7);  // stored unchecked
  EXPECT_EQ(label.VerticalAlign(), 1);
  // Creating again on the same label reuses its control, so the window still holds one.
  EXPECT_EQ(label.Create(window, {.caption = "别的"}), 1);
  EXPECT_EQ(Record().ControlCount(), 1);

  TestWindow plain(DefWindowProcA);
  Label other;
  // A plain window refuses the label, which is then left without a control index.
  EXPECT_EQ(other.Create(plain.handle()), 0);
  EXPECT_EQ(other.ControlIndex(), 0);
}

TEST_F(LabelTest, BackgroundNeedsAColourAndAnAlphaOfAtLeastOne) {
  const struct {
    std::int32_t color, alpha;
    std::uint32_t pixel;
  } cases[] = {
      {0x0000FF, 0, 0x00000000}, {-1, 255, 0x00000000}, {0x0000FF, 255, 0xFFFF0000},
      {0x00FF00, 1, 0x01000100}};
  // The background shows only when the colour is not -1 and the alpha is at least 1; 0x0000FF
  // appears as red, and alpha 1 with green keeps alpha and green at 1.
  Label labels[std::size(cases)];
  int index = 0;
  for (const auto& c : cases) {
    Label& label = labels[index++];
    // Each label sits 40 pixels lower than the one before, and Create returns its index.
    ASSERT_EQ(label.Create(window, {.top = index * 40, .backColor = c.color, .backAlpha = c.alpha}),
              index);
    label.Refresh();
    EXPECT_EQ(BufferAt(index, 2, 2), c.pixel) << index;
  }
}

TEST_F(LabelTest, OneLineAndWrappedCaptionsUseTheirFormats) {
  Label oneLine, wrapped, cut;
  ASSERT_EQ(oneLine.Create(window, {.caption = "上\r\n下\n尾", .horizontalAlign = 2}), 1);
  ASSERT_EQ(wrapped.Create(window, {.top = 40, .caption = "甲\r\n乙", .wordWrap = 1}), 2);
  ASSERT_EQ(cut.Create(window, {.top = 80, .caption = "丙", .wordWrap = 1, .ellipsis = 1,
                                .verticalAlign = 2}),
            3);
  const Gdiplus::StringAlignment kNear = Gdiplus::StringAlignmentNear;
  const struct {
    Label* label;
    std::string text;
    INT flags;
    Gdiplus::StringTrimming trimming;
    Gdiplus::StringAlignment align, lineAlign;
  } cases[] = {
      {&oneLine, "上下\n尾", 0x1000 | 0x2000 | 0x800, Gdiplus::StringTrimmingEllipsisCharacter,
       Gdiplus::StringAlignmentFar, Gdiplus::StringAlignmentCenter},
      // A new format trims at a character.
      {&wrapped, "甲\r\n乙", 0, Gdiplus::StringTrimmingCharacter, kNear,
       Gdiplus::StringAlignmentCenter},
      {&cut, "丙", 0, Gdiplus::StringTrimmingEllipsisCharacter, kNear, Gdiplus::StringAlignmentFar},
  };
  // The one-line caption is drawn after its CR LF pair is joined; wrapped and trimmed captions
  // keep their text as given.
  for (const auto& c : cases) {
    StartRecording(*c.label);
    c.label->Refresh();
    ASSERT_EQ(DrawnTexts().size(), 1u) << c.text;
    const DrawnText& drawn = DrawnTexts()[0];
    EXPECT_EQ(drawn.text, c.text);
    EXPECT_EQ(drawn.flags, c.flags) << c.text;
    EXPECT_EQ(drawn.trimming, c.trimming) << c.text;
    EXPECT_EQ(drawn.align, c.align) << c.text;
    EXPECT_EQ(drawn.lineAlign, c.lineAlign) << c.text;
    // Every case is laid out in the label's default 100 x 30 box.
    EXPECT_FLOAT_EQ(drawn.layout.Width, 100);
    EXPECT_FLOAT_EQ(drawn.layout.Height, 30);
  }
}

TEST_F(LabelTest, WrappedCaptionsSpreadOverLinesAndOneLineCaptionsDoNot) {
  const Text text = "一二三四五六七八九十一二三四五六七八九十";
  Label oneLine, wrapped;
  ASSERT_EQ(oneLine.Create(window, {.width = 60, .height = 80, .caption = text}), 1);
  ASSERT_EQ(wrapped.Create(window, {.top = 90, .width = 60, .height = 80, .caption = text,
                                    .wordWrap = 1}),
            2);
  oneLine.Refresh();
  wrapped.Refresh();
  // Only pixels with an alpha above 100 count as ink; a box with a right edge of at least 0 means
  // some ink was found.
  auto ink = [](std::uint32_t pixel) { return (pixel >> 24) > 100; };
  const RECT single = BufferBox(1, ink);
  const RECT several = BufferBox(2, ink);
  ASSERT_GE(single.right, 0);
  ASSERT_GE(several.right, 0);
  // At 60 pixels wide the one-line caption stays under 20 pixels tall, while the wrapped one
  // spreads over more than 30.
  EXPECT_LT(single.bottom - single.top, 20);
  EXPECT_GT(several.bottom - several.top, 30);
}

TEST_F(LabelTest, AlignmentSettersIgnoreOutOfRangeValuesAndDoNotRedrawThen) {
  Label label;
  ASSERT_EQ(label.Create(window, {.caption = "字"}), 1);
  StartRecording(label);
  // Out-of-range values return the current alignments (0 and 1) and cause no drawing.
  EXPECT_EQ(label.HorizontalAlign(3), 0);
  EXPECT_EQ(label.VerticalAlign(-1), 1);
  EXPECT_TRUE(DrawnOps().empty());
  // A valid value changes the alignment and redraws once.
  EXPECT_EQ(label.HorizontalAlign(2), 2);
  ASSERT_EQ(DrawnTexts().size(), 1u);
  EXPECT_EQ(DrawnTexts()[0].align, Gdiplus::StringAlignmentFar);
  EXPECT_EQ(label.VerticalAlign(0), 0);
  ASSERT_EQ(DrawnTexts().size(), 2u);
  EXPECT_EQ(DrawnTexts()[1].lineAlign, Gdiplus::StringAlignmentNear);

  // Only modes 0 and 9 draw.
  DrawnOps().clear();
  // Redraw draws only for modes 0 and 9, so modes 1 and 3 record nothing.
  label.Redraw(1);
  label.Redraw(3);
  EXPECT_TRUE(DrawnOps().empty());
}

TEST_F(LabelTest, ASkinClipsTheBackgroundToItsInnerRoundedRectangle) {
  SkinPainter skin;
  // The skin has a 2-pixel border and corners of radius 8, which set the clip for the background.
  skin.SetColorMode(0xFF00FF00, {.hot = 0xFF0000FF, .disabled = 0xFF808080, .borderWidth = 2,
                                 .radius = 8});
  Label filled, bare;
  ASSERT_EQ(filled.Create(window, {.width = 60, .height = 40, .backColor = 0x0000FF,
                                   .backAlpha = 255, .skin = &skin}),
            1);
  ASSERT_EQ(bare.Create(window, {.top = 50, .width = 60, .height = 40, .skin = &skin}), 2);
  filled.Refresh();
  bare.Refresh();
  // Inside the inset rectangle the background shows; outside the rounded clip (the border and
  // the corners) the label looks as it does without one.
  EXPECT_EQ(BufferAt(1, 30, 20), 0xFFFF0000u);
  EXPECT_NE(BufferAt(2, 30, 20), 0xFFFF0000u);
  // On the border and in the corners both labels must match, whatever the background is.
  for (const POINT p : {POINT{0, 0}, POINT{1, 1}, POINT{2, 2}, POINT{59, 39}, POINT{30, 0},
                        POINT{0, 20}}) {
    EXPECT_EQ(BufferAt(1, p.x, p.y), BufferAt(2, p.x, p.y)) << p.x << "," << p.y;
  }
}

TEST_F(LabelTest, AGlowingFontDrawsThroughTheHaloWithTheLabelsAlignments) {
  Label label;
  // Horizontal alignment 1 is expected to centre every pass of the glowing text.
  ASSERT_EQ(label.Create(window, {.width = 120, .height = 40, .caption = "光", .horizontalAlign = 1}),
            1);
  label.SetFont({.color = 0x000000, .size = 20, .glow = 1, .glowColor = 0xFFFFFF,
                 .glowRadius = 3});
  StartRecording(label);
  label.Refresh();
  // The halo: a glow image, outline passes and the text, all centred.
  ASSERT_GE(DrawnTexts().size(), 2u);
  // The halo includes an image drawn with DrawImageAt besides the text passes.
  EXPECT_NE(std::find(DrawnOps().begin(), DrawnOps().end(), DrawOp::DrawImageAt),
            DrawnOps().end());
  for (const DrawnText& drawn : DrawnTexts()) {
    EXPECT_EQ(drawn.text, "光");
    EXPECT_EQ(drawn.align, Gdiplus::StringAlignmentCenter);
    EXPECT_EQ(drawn.lineAlign, Gdiplus::StringAlignmentCenter);
  }
}

}  // namespace
}  // namespace tovik::test
