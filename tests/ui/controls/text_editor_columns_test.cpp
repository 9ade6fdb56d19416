// Column edges come from widths kept with each line: after every kind of edit they must still
// be the line's widths added up from its start, and a click on an edge must find its column.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/ui/controls/text_editor_fixture.h"

namespace tovik::test {
namespace {

// The right edge of a column the slow way: the line's widths added up, truncated each time.
int EdgeBySum(const EditorDocument& doc, int p, int l, int column) {
  const ParagraphRecord& para = *doc.Paragraph(p);
  const LineRecord& line = para.lines[static_cast<std::size_t>(l - 1)];
  int x = 0;
  for (int i = 0; i < column; ++i) {
    x = static_cast<int>(static_cast<float>(x) +
                         para.charWidths[static_cast<std::size_t>(line.firstChar - 1 + i)]);
  }
  return doc.LineRect(p, l).left + x;
}

class TextEditorColumnsTest : public TextEditorTest {
 protected:
  // Every column of every line: the edge matches the sum, and a click there finds the column.
  void ExpectEdgesMatch(const std::string& after) {
    SCOPED_TRACE(after);
    const EditorDocument& doc = Doc();
    int checked = 0;
    for (int p = 1; p <= doc.CountParagraphs(); ++p) {
      for (int l = 1; l <= doc.LineCount(p); ++l) {
        const LineRecord& line = doc.Paragraph(p)->lines[static_cast<std::size_t>(l - 1)];
        const RECT r = doc.LineRect(p, l);
        for (int c = 0; c <= line.charCount; ++c) {
          const int edge = editor.ColumnX(p, l, c, 1);
          ASSERT_EQ(edge, EdgeBySum(doc, p, l, c)) << p << "/" << l << "/" << c;
          if (c >= 1) {
            ASSERT_EQ(editor.ColumnX(p, l, c, 0), EdgeBySum(doc, p, l, c - 1));
          }
          if (c < 1 || r.bottom <= doc.textRect.top || r.top >= doc.textRect.bottom) continue;
          TextPosition at;
          ASSERT_EQ(editor.PositionAt(edge, (r.top + r.bottom) / 2, at), 0);
          EXPECT_EQ(at.paragraph, p);
          EXPECT_EQ(at.line, l);
          EXPECT_EQ(at.column, c) << p << "/" << l;
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 0);
  }
};

TEST_F(TextEditorColumnsTest, EdgesFollowEveryEditOfAWrappedText) {
  ASSERT_GT(MakeMultiLine(120, 200), 0);
  editor.Caption(Text("一二三 abc defgh ijklm nopq rstu vwxyz 0123456789"));
  ExpectEdgesMatch("set");
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"typed in the middle", [&] {
         editor.SetCaretIndex(1, 5);
         TypeText("WWW");
       }},
      {"deleted in the middle", [&] {
         editor.SetCaretIndex(1, 3);
         Key(VK_DELETE);
         Key(VK_DELETE);
       }},
      {"a line break inserted", [&] {
         editor.SetCaretIndex(1, 8);
         Key(VK_RETURN);
       }},
      {"appended", [&] { Doc().AppendToParagraph("tail tail tail"); }},
      {"paragraphs joined", [&] {
         editor.SetCaretIndex(2, 0);
         Key(VK_BACK);
       }},
      {"narrower", [&] {
         editor.SetGeometry({.width = 80});
         editor.Relayout();
       }},
  };
  for (const auto& e : edits) {
    e.edit();
    ExpectEdgesMatch(e.name);
  }
}

TEST_F(TextEditorColumnsTest, EdgesFollowEditsOfASingleLine) {
  ASSERT_GT(Make({.width = 150, .height = 24, .text = "abcdefghij klmnop"}), 0);
  ExpectEdgesMatch("set");
  editor.SetCaretIndex(1, 17);
  TypeText("xyz");
  ExpectEdgesMatch("appended");
  editor.SetCaretIndex(1, 4);
  TypeText("MM");
  ExpectEdgesMatch("typed in the middle");
  editor.SetCaretIndex(1, 2);
  Key(VK_DELETE);
  ExpectEdgesMatch("deleted");
}

}  // namespace
}  // namespace tovik::test
