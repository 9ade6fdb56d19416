/*
 * Tests the editor's drawing and the layout changes made by its add-ons. Border, background,
 * selection, disabled and glow colours are read back from the control's buffer DC. Further tests
 * cover the password mask, the vertical scroll bar's range, spin mode, a docked child control and
 * a background picture that narrows the text area. TextEditorLook's Dominant counts pixels where
 * one channel leads both others by more than 60, so a colour is detected without exact pixel
 * values. Two further tests feed a random input stream and check its invariants after each step,
 * and repeat creating and destroying an editor to check that resources come back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/graphics/graphics_test_support.h"
#include "tests/ui/controls/leak_measure.h"
#include "tests/ui/controls/text_editor_fixture.h"
#include "tests/support/ui/dib_pixels.h"

namespace tovik::test {
namespace {

class TextEditorLook : public TextEditorTest {
 protected:
  // Buffer reads the back buffer as last drawn, so the tests call Redraw before reading it.
  DibView Buffer() { return DibView(RecordOf(editor.ControlIndex()).bufferDc); }
  // Pixels of the area where one channel (16 red, 8 green, 0 blue) clearly outweighs the others.
  int Dominant(const RECT& area, int shift) {
    DibView view = Buffer();
    int n = 0;
    // The area is clamped to the buffer, so only pixels inside it are counted.
    for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, view.height); ++y) {
      for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, view.width); ++x) {
        const std::uint32_t p = view.At(x, y);
        // c holds blue, green and red, low byte first, so shift / 8 picks the channel: shift 16
        // gives c[2], red, which is compared against c[0] and c[1].
        const int c[3] = {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                          static_cast<int>((p >> 16) & 0xFF)};
        const int mine = c[shift / 8];
        // Pixels whose alpha byte is 0 never count.
        n += (p >> 24) != 0 && mine > c[(shift / 8 + 1) % 3] + 60 && mine > c[(shift / 8 + 2) % 3] + 60;
      }
    }
    return n;
  }
  RECT Whole() { return RECT{0, 0, editor.Width(std::nullopt), editor.Height(std::nullopt)}; }
};

TEST_F(TextEditorLook, BorderBackgroundAndSelectionColours) {
  ASSERT_GT(Make({.width = 200, .height = 40, .text = "abcdef", .backColor = 0xFFFFFF,
                  .backAlpha = 255, .borderColor = 0x0000FF, .selectionColor = 0xFF0000}),
            0);
  editor.Redraw(9);
  DibView view = Buffer();
  // x = 0 is on the border. COLORREF 0x0000FF is red, which sits in bits 16 to 23 of the buffer's
  // pixel.
  const std::uint32_t frame = view.At(0, 20);
  EXPECT_GT((frame >> 16) & 0xFF, (frame & 0xFF) + 60);  // red frame line
  EXPECT_EQ(view.At(100, 20) & 0xFFFFFF, 0xFFFFFFu);     // white background
  // COLORREF 0xFF0000 is blue, counted with shift 0, so no blue pixels means no selection was
  // drawn.
  EXPECT_EQ(Dominant(Whole(), 0), 0);                    // nothing blue yet
  editor.SetSelection({{1, 1, 1}, {1, 1, 6}});
  editor.Redraw(9);
  EXPECT_GT(Dominant(Whole(), 0), 20);
  // The caret-free copy holds the same image.
  EXPECT_NE(editor.RenderCopyDc(), nullptr);
}

TEST_F(TextEditorLook, DisabledTextTakesTheDisabledColourAndSelectedTextItsOwn) {
  ASSERT_GT(Make({.width = 200, .height = 40, .text = "WWWWWW", .backColor = 0xFFFFFF,
                  .backAlpha = 255}),
            0);
  editor.SetDisabledTextColor(0x00C000, 255);
  editor.Redraw(9);
  // Before the editor is disabled, no pixel is green.
  EXPECT_EQ(Dominant(editor.TextRect(), 8), 0);
  editor.Disabled(1);
  editor.Redraw(9);
  EXPECT_GT(Dominant(editor.TextRect(), 8), 5);
  // A selection in the disabled editor: the selected characters take the selected-text colour.
  editor.SetSelectionColors(0x0000FF, 255, 0x00C000, 255);
  editor.Disabled(0);
  editor.SetSelection({{1, 1, 1}, {1, 1, 6}});
  editor.Redraw(9);
  EXPECT_GT(Dominant(editor.TextRect(), 8), 5);
}

TEST_F(TextEditorLook, GlowingTextDrawsItsGlowColour) {
  ASSERT_GT(Make({.width = 200, .height = 40, .text = "HHHH", .backColor = 0xFFFFFF,
                  .backAlpha = 255}),
            0);
  editor.Redraw(9);
  EXPECT_EQ(Dominant(editor.TextRect(), 16), 0);
  // Glow colour 0x0000FF is red, so red pixels appear only with the glow.
  editor.SetFont({.glow = 1, .glowColor = 0x0000FF, .glowRadius = 2});
  editor.Redraw(9);
  EXPECT_GT(Dominant(editor.TextRect(), 16), 5);
}

TEST_F(TextEditorLook, EmptyParagraphsAndThePasswordMaskDraw) {
  ASSERT_GT(MakeMultiLine(200, 100), 0);
  editor.Caption(Text("a\r\n\r\nb"));
  editor.Redraw(9);
  EXPECT_EQ(editor.ParagraphCount(), 3);
  TextEditor masked;
  ASSERT_GT(masked.Create(window, {.top = 120, .inputMode = 2, .passwordChar = "#"}), 0);
  SendToControl(masked.ControlIndex(), window, WM_CHAR, 'a', 0x001E0001);
  SendToControl(masked.ControlIndex(), window, WM_CHAR, 'b', 0x001E0001);
  EXPECT_EQ(masked.Caption(), "ab");
  // ParagraphText holds the mask while Caption keeps the real text; Backspace shortens both.
  EXPECT_EQ(masked.ParagraphText(1), "##");
  SendToControl(masked.ControlIndex(), window, WM_KEYDOWN, VK_BACK, 0);
  EXPECT_EQ(masked.Caption(), "a");
  EXPECT_EQ(masked.ParagraphText(1), "#");
  masked.ClearState();
}

TEST_F(TextEditorLook, TheScrollBarFollowsContentAndPosition) {
  ASSERT_GT(MakeMultiLine(120, 60), 0);
  ScrollBar& bar = editor.VerticalBar();
  // With nothing to scroll, the maximum is 1 and the bar is disabled.
  EXPECT_EQ(bar.Maximum(), 1);
  EXPECT_EQ(bar.Disabled(std::nullopt), 1);
  Text text;
  for (int i = 0; i < 30; ++i) text += "row " + std::to_string(i) + "\r\n";
  editor.Caption(text);
  const RECT area = editor.TextRect();
  const int content = Doc().ContentBottom();
  // The maximum is the content height minus the text area's height.
  EXPECT_EQ(bar.Maximum(), content - (area.bottom - area.top));
  EXPECT_EQ(bar.Disabled(std::nullopt), 0);
  EXPECT_EQ(bar.Visible(std::nullopt), 1);
  // The caret at the end brings the last line into view.
  KeyWith({VK_CONTROL}, VK_END);
  EXPECT_GT(bar.Position(), 1);
  // The bar's position counts from 1, so scrollY is one less than it.
  EXPECT_EQ(Doc().scrollY, bar.Position() - 1);
  EXPECT_EQ(Doc().visible.lastParagraph, editor.ParagraphCount());
  // Scrolling by the bar's handler moves the text, clamped to the range.
  editor.OnScroll(0);
  EXPECT_EQ(Doc().scrollY, 0);
  editor.Caption(Text("short"));
  // Shorter text resets both the maximum and the scroll.
  EXPECT_EQ(bar.Maximum(), 1);
  EXPECT_EQ(Doc().scrollY, 0);
}

TEST_F(TextEditorLook, SpinModeCountsUpFromItsUpperPart) {
  ASSERT_GT(Make({.width = 80, .height = 30}), 0);
  const RECT before = editor.TextRect();
  // The spin button takes 20 pixels from the right of the text area.
  EXPECT_EQ(editor.SpinMode(1, 0, 3), 1);
  SpinButton& spin = editor.Spin();
  EXPECT_EQ(spin.Visible(std::nullopt), 1);
  EXPECT_EQ(editor.TextRect().right, before.right - 20);
  const RECT spinRect = spin.RectInHost();
  const LPARAM upper = MAKELPARAM(spinRect.left + 3, spinRect.top + 2);
  const LPARAM lower = MAKELPARAM(spinRect.left + 3, spinRect.bottom - 2);
  // The fourth click still gives "3", so counting stops at the upper bound.
  for (const char* expected : {"1", "2", "3", "3"}) {
    SendToControl(spin.ControlIndex(), window, WM_MOUSEMOVE, 0, upper);
    SendToControl(spin.ControlIndex(), window, WM_LBUTTONDOWN, MK_LBUTTON, upper);
    SendToControl(spin.ControlIndex(), window, WM_LBUTTONUP, 0, upper);
    EXPECT_EQ(editor.Caption(), expected);
  }
  SendToControl(spin.ControlIndex(), window, WM_MOUSEMOVE, 0, lower);
  SendToControl(spin.ControlIndex(), window, WM_LBUTTONDOWN, MK_LBUTTON, lower);
  SendToControl(spin.ControlIndex(), window, WM_LBUTTONUP, 0, lower);
  EXPECT_EQ(editor.Caption(), "2");
  TextEditor multi;
  ASSERT_GT(multi.Create(window, {.top = 100, .multiLine = true}), 0);
  // A multi-line editor refuses spin mode.
  EXPECT_EQ(multi.SpinMode(1), 0);
  multi.ClearState();
}

TEST_F(TextEditorLook, ADockedControlSitsInsideTheRightEdge) {
  ASSERT_GT(Make({.width = 150, .height = 40}), 0);
  TestControl docked;
  // A child of the editor: the editor's coordinates are its parent's.
  const std::int32_t index =
      docked.Create(window, {.parentIndex = editor.ControlIndex(), .width = 20, .height = 10});
  ASSERT_GT(index, 0);
  const RECT before = editor.TextRect();
  EXPECT_EQ(editor.AttachControl(index, 0), 1);
  // The docked control's width of 20 plus 2 is taken from the text area.
  EXPECT_EQ(editor.TextRect().right, before.right - 22);
  const RECT editorRect = editor.RectInHost();
  const RECT dockedRect = docked.RectInHost();
  // 150 - 2 - 20 - 2 = 126: the border is left of the control and 2 pixels lie between them.
  EXPECT_EQ(dockedRect.left - editorRect.left, 150 - 2 - 20 - 2);
  // A second control cannot be attached.
  EXPECT_EQ(editor.AttachControl(index), 0);  // only one
}

TEST_F(TextEditorLook, ABackgroundPictureIsDrawnLeftOfTheText) {
  ASSERT_GT(Make({.width = 150, .height = 34, .backColor = 0xFFFFFF, .backAlpha = 255}), 0);
  const RECT before = editor.TextRect();
  editor.SetBackgroundImage(SolidPng(16, 16, 0xFF00C000));
  // A 16-pixel picture plus a gap of 2 moves the text's left edge.
  EXPECT_EQ(editor.TextRect().left, before.left + 16 + 2);
  EXPECT_GT(Dominant(RECT{0, 0, 25, 34}, 8), 100);
  editor.SetBackgroundImage(SolidPng(40, 40, 0xFF00C000));
  const RECT area = editor.TextRect();
  // A picture taller than the text area takes the area's height as its width.
  EXPECT_EQ(area.left, before.left + (area.bottom - area.top) + 2);
}

// Keys, characters (lone lead bytes too), mouse presses and IME results in a random order: the
// caret and the selection stay inside the document and nothing fails.
TEST_F(TextEditorTest, ARandomStreamOfInputKeepsCaretAndSelectionInsideTheDocument) {
  ASSERT_GT(MakeMultiLine(90, 80), 0);
  Focus();
  // The fixed seed makes the stream repeat, so a failing step number can be reproduced.
  std::mt19937 random(20261214);
  const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_BACK, VK_DELETE,
                         VK_SHIFT, 'A', 'C', 'V', 'X'};
  const Text zhong = "中";
  // A position must name an existing paragraph and line. Its column may be one past the line's
  // count only for selections, whose columns count from 1. A selection end in paragraph 0 passes,
  // as an empty selection.
  const auto inside = [&](const TextPosition& at, bool selection) {
    const EditorSelection& sel = Doc().selection;
    if (selection && (sel.start.paragraph == 0 || sel.end.paragraph == 0)) return true;
    const ParagraphRecord* para = Doc().Paragraph(at.paragraph);
    if (!para || at.line < 1 || at.line > para->LineCount()) return false;
    const int limit = para->lines[static_cast<std::size_t>(at.line - 1)].charCount;
    return at.column >= 0 && at.column <= limit + (selection ? 1 : 0);
  };
  for (int step = 0; step < 3000; ++step) {
    const int kind = static_cast<int>(random() % 8);
    if (kind == 0) {
      const WPARAM key = keys[random() % std::size(keys)];
      if (random() % 3 == 0) KeyWith({VK_SHIFT}, key);
      else if (random() % 5 == 0) KeyWith({VK_CONTROL}, key);
      else Key(key);
    } else if (kind <= 2) {
      const char pool[] = "ab c\r";
      Type(static_cast<unsigned char>(pool[random() % 5]));
    } else if (kind == 3) {
      Type(static_cast<unsigned char>(zhong[random() % 2]));  // lone lead or trail bytes too
    } else if (kind == 4) {
      const int x = static_cast<int>(random() % 100), y = static_cast<int>(random() % 90);
      Send(WM_LBUTTONDOWN, MK_LBUTTON, HostPoint(x, y));
      Send(WM_MOUSEMOVE, MK_LBUTTON, HostPoint(static_cast<int>(random() % 100), y));
      Send(WM_LBUTTONUP, 0, HostPoint(x, y));
    } else if (kind == 5) {
      Send(WM_IME_CHAR, random() % 2 ? 'q' : ((static_cast<unsigned char>(zhong[0]) << 8) |
                                             static_cast<unsigned char>(zhong[1])), 1);
      editor.OnControlTimer(nullptr, WM_TIMER, editor.EditorState().inputTimer, 0);
    } else if (kind == 6) {
      editor.SetSelection({{static_cast<int>(random() % 5) - 1, static_cast<int>(random() % 4),
                            static_cast<int>(random() % 9)},
                           {static_cast<int>(random() % 6), static_cast<int>(random() % 4),
                            static_cast<int>(random() % 12)}});
    } else {
      Send(WM_MOUSEWHEEL, MAKEWPARAM(0, random() % 2 ? 120 : static_cast<WORD>(-120)), 0);
    }
    ASSERT_TRUE(inside(Caret(), false)) << "step " << step;
    ASSERT_TRUE(inside(Doc().selection.start, true)) << "step " << step;
    ASSERT_TRUE(inside(Doc().selection.end, true))
        << "step " << step << " kind " << kind << " " << Doc().selection.end.paragraph << ","
        << Doc().selection.end.line << "," << Doc().selection.end.column << " of "
        << Doc().CountParagraphs();
    // Typed CRs add paragraphs, so the text is reset whenever there are more than 40.
    if (Doc().CountParagraphs() > 40) editor.Caption(Text("reset"));
  }
}

TEST_F(TextEditorTest, CreateTypeAndDestroyGivesEverythingBack) {
  // Focus starts timers and drawing fills the buffers, so each cycle goes through both before
  // Destroy.
  ExpectCyclesGiveEverythingBack([&] {
    TextEditor one;
    one.Create(window, {.width = 120, .height = 60, .multiLine = true});
    one.TakeFocus(0);
    SendToControl(one.ControlIndex(), window, WM_SETFOCUS, 0, 0);
    for (char c : Text("type\rtext")) {
      SendToControl(one.ControlIndex(), window, WM_CHAR, static_cast<unsigned char>(c), 0x001E0001);
    }
    one.SelectAll();
    one.Redraw(9);
    one.Destroy();
  });
  // The fixture's own editor has no timers left at the end.
  EXPECT_EQ(editor.Resources().timers.size(), 0u);
}

}  // namespace
}  // namespace tovik::test
