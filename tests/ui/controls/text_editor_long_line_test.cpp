// A single-line editor holding a line far wider than itself, scrolled to several places, against
// an editor wide enough to hold, unscrolled, the whole stretch of that line around what shows:
// the same pixels inside the text area, caret places, character edges and hit tests.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/ui/dib_pixels.h"
#include "tests/ui/controls/text_editor_fixture.h"

namespace tovik::test {
namespace {

// Characters of both widths in a pattern that does not repeat within the text area's width.
const char* const kPattern[] = {"中", "i", "W", "文", "m", "1", " ", "界", "l", "面", "A", ".", "宽"};
constexpr int kPatternLength = static_cast<int>(std::size(kPattern));

// Characters from..from + count - 1 (0-based) of the endless pattern.
Text PatternText(int from, int count) {
  Text text;
  for (int i = from; i < from + count; ++i) text += kPattern[i % kPatternLength];
  return text;
}

constexpr int kLongLength = 6000;
// How far beyond each side of the text area the reference's stretch reaches.
constexpr int kReach = 40;

struct Look {
  bool glow = false;
  int leftPadding = 3;
};

class TextEditorLongLine : public TextEditorTest {
 protected:
  std::int32_t MakeAt(TextEditor& target, int top, int width, const Text& text, const Look& look) {
    const std::int32_t index = target.Create(
        window, {.left = 10, .top = top, .width = width, .height = 40, .text = text,
                 .backColor = 0xFFFFFF, .backAlpha = 255, .leftPadding = look.leftPadding});
    if (index > 0 && look.glow) {
      target.SetFont({.glow = 1, .glowColor = 0x0000FF, .glowRadius = 2});
    }
    return index;
  }
  static int Advance(const TextEditor& e, int n) { return e.Document()->LineAdvance(1, 1, n); }
  static int LineMiddle(const TextEditor& e) {
    const RECT r = e.Document()->LineRect(1, 1);
    return (r.top + r.bottom) / 2;
  }
};

TEST_F(TextEditorLongLine, ShowsWhatTheWholeStretchAroundTheVisiblePartShows) {
  struct Case {
    const char* name;
    std::function<void(TextEditor&)> scroll;
  } cases[] = {
      {"start", [](TextEditor&) {}},
      {"a column brought into view", [](TextEditor& e) { e.ScrollIntoView(1, 1, 2500); }},
      {"an offset inside a character", [](TextEditor& e) { e.SetHorizontalOffset(31337 + 1); }},
      {"End", [](TextEditor& e) { e.PressKey(VK_END); }},
      {"End, then back to the middle", [](TextEditor& e) {
         e.PressKey(VK_END);
         e.SetCaretIndex(1, kLongLength / 2);
         e.ScrollIntoView(1, 1, kLongLength / 2);
       }},
  };
  for (bool glow : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (glow ? ", glowing" : ""));
      TextEditor whole;
      ASSERT_GT(MakeAt(whole, 10, 200, PatternText(0, kLongLength), {.glow = glow}), 0);
      c.scroll(whole);
      const EditorDocument& doc = *whole.Document();
      const RECT area = doc.textRect;
      const int start = doc.LineRect(1, 1).left;  // where column 1 begins
      // Columns first..last begin or end within kReach of the text area.
      int first = 1;
      while (first < kLongLength && start + Advance(whole, first) < area.left - kReach) ++first;
      int last = first;
      while (last < kLongLength && start + Advance(whole, last) <= area.right + kReach) ++last;
      const int before = Advance(whole, first - 1);
      const int stretch = Advance(whole, last) - before;

      // The reference holds the stretch alone and all of it shows: nothing of it is left out.
      // Its padding puts the stretch an even number of pixels away, which the glow's halving
      // needs to blur both alike.
      const int x0 = start + before;  // where the stretch begins in the long editor
      const int frame = area.left - 3 - 1;  // the long editor's padding is 3
      const int padding = (frame + 3 + 1 - x0) % 2 == 0 ? 3 : 4;
      const int width = (stretch + 2 * (frame + padding) + 12) / 2 * 2;
      ASSERT_LE(width + 10, 400);  // inside the host
      TextEditor part;
      ASSERT_GT(MakeAt(part, 120, width, PatternText(first - 1, last - first + 1),
                       {.glow = glow, .leftPadding = padding}),
                0);
      const EditorDocument& partDoc = *part.Document();
      ASSERT_EQ(partDoc.scrollX, 0);
      ASSERT_LE(partDoc.LineRect(1, 1).right, partDoc.textRect.right);
      const int dx = partDoc.LineRect(1, 1).left - x0;
      ASSERT_EQ(dx % 2, 0);
      // The same characters are as wide in both, whatever came before them.
      for (int n = 0; n <= last - first + 1; ++n) {
        ASSERT_EQ(Advance(part, n), Advance(whole, first - 1 + n) - before) << n;
      }

      whole.Redraw(9);
      part.Redraw(9);
      DibView a(whole.RenderCopyDc());
      DibView b(part.RenderCopyDc());
      ASSERT_EQ(a.height, b.height);
      ASSERT_EQ(partDoc.textRect.top, area.top);
      ASSERT_EQ(partDoc.textRect.bottom, area.bottom);
      // The glow's blur reaches a few pixels in from where the long editor's image ends.
      const int inset = glow ? 8 : 0;
      int differing = 0, inked = 0;
      for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left + inset; x < area.right - inset; ++x) {
          const std::uint32_t pixel = a.At(x, y);
          differing += pixel != b.At(x + dx, y);
          inked += (pixel & 0xFFFFFF) != 0xFFFFFF;
        }
      }
      EXPECT_EQ(differing, 0);
      EXPECT_GT(inked, 100);  // text was drawn, so the comparison says something

      // Caret places and character edges, column by column across the stretch.
      const int y = LineMiddle(whole);
      ASSERT_EQ(LineMiddle(part), y);
      for (int column = first; column <= last; ++column) {
        const int own = column - first + 1;
        ASSERT_EQ(whole.ColumnX(1, 1, column, 0) + dx, part.ColumnX(1, 1, own, 0)) << column;
        ASSERT_EQ(whole.ColumnX(1, 1, column, 1) + dx, part.ColumnX(1, 1, own, 1)) << column;
        whole.PlaceCaret(1, 1, column);
        part.PlaceCaret(1, 1, own);
        ASSERT_EQ(whole.EditorState().caretX + static_cast<float>(dx), part.EditorState().caretX)
            << column;
        ASSERT_EQ(whole.EditorState().caretY, part.EditorState().caretY) << column;
      }
      // Hit tests at every x of the text area.
      for (int x = area.left; x <= area.right; ++x) {
        TextPosition inWhole, inPart;
        ASSERT_EQ(whole.PositionAt(x, y, inWhole), 0) << x;
        ASSERT_EQ(part.PositionAt(x + dx, y, inPart), 0) << x;
        ASSERT_EQ(inWhole.column, inPart.column + first - 1) << x;
      }
      whole.Destroy();
      part.Destroy();
    }
  }
}

TEST_F(TextEditorLongLine, EndAndHomeScrollTheLineToItsEdges) {
  ASSERT_GT(Make({.width = 300, .height = 40, .text = PatternText(0, kLongLength)}), 0);
  const RECT area = editor.TextRect();
  const int width = Advance(editor, kLongLength);
  ASSERT_GT(width, 20 * (area.right - area.left));
  Key(VK_END);
  EXPECT_EQ(Caret().column, kLongLength);
  EXPECT_EQ(Doc().scrollX, width - (area.right - area.left));
  EXPECT_EQ(editor.EditorState().caretX, static_cast<float>(area.right));
  // A press on a character's right edge puts the caret after that character.
  for (int back : {0, 1, 5, 17}) {
    const int column = kLongLength - back;
    const int x = editor.ColumnX(1, 1, column, 1);
    ASSERT_GE(x, area.left);
    TextPosition at;
    ASSERT_EQ(editor.PositionAt(x, LineMiddle(editor), at), 0);
    EXPECT_EQ(at.column, column) << back;
  }
  Key(VK_HOME);
  EXPECT_EQ(Caret().column, 0);
  EXPECT_EQ(Doc().scrollX, 0);
  EXPECT_EQ(editor.EditorState().caretX, static_cast<float>(area.left));
}

}  // namespace
}  // namespace tovik::test
