/*
 * Exercises the text editor's clipboard, selection, find and text-query operations through the
 * TextEditorTest fixture, which builds the editor (MakeMultiLine, Make), exposes its document
 * (Doc), counts change notifications (Changes) and sends keys (Key, KeyWith). Each test creates
 * the editor first and stops unless creation returns a positive index. Selection and range
 * positions are {paragraph, line, column}, with paragraphs and lines counted from 1. Their columns
 * name characters counted from 1 and include both ends, and a start column of 0 reads like 1; a
 * caret column is the number of characters before the caret.
 */
#include <gtest/gtest.h>

#include "services/clipboard_text.h"
#include "tests/ui/controls/text_editor_fixture.h"

namespace tovik::test {
namespace {

// A function-local static, so RecordSelection, a plain callback that captures nothing, can hand
// its four words to the test; it keeps its value from one test to the next.
std::vector<INT_PTR>& SelectionWords() {
  static std::vector<INT_PTR> words;
  return words;
}
// Overwrites rather than appends, so the test sees only the last selection report.
LRESULT CALLBACK RecordSelection(HWND, INT_PTR, INT_PTR sp, INT_PTR s, INT_PTR ep, INT_PTR e) {
  SelectionWords() = {sp, s, ep, e};
  return 0;
}

TEST_F(TextEditorTest, ClipboardRoundTripsChineseAndMixedText) {
  ASSERT_GT(MakeMultiLine(200), 0);
  // One text of CJK characters only, and one mixing ASCII, CJK and a CRLF paragraph break.
  for (const Text& text : {Text("倒计时"), Text("a中b\r\n第二段x")}) {
    editor.Caption(text);
    editor.SelectAll();
    editor.Copy();
    EXPECT_EQ(ReadClipboardText(), text);
    // Emptied before pasting, so the caption after Paste is exactly the clipboard's text.
    editor.Caption(Text(""));
    editor.Paste();
    EXPECT_EQ(editor.Caption(), text);
  }
}

TEST_F(TextEditorTest, CutRemovesExactlyWhatItCopiesFromColumnZeroOfALaterLine) {
  // The narrow width makes the 26 letters wrap, which the next assertion requires: paragraph 1
  // needs a second line.
  ASSERT_GT(MakeMultiLine(60, 100), 0);
  editor.Caption(Text("abcdefghijklmnopqrstuvwxyz"));
  ASSERT_GE(Doc().LineCount(1), 2);
  const int firstLineEnd = Doc().Paragraph(1)->lines[0].charCount;
  // From column 0 of line 2 to its second character.
  editor.SetSelection({{1, 2, 0}, {1, 2, 2}});
  const Text expected = Text("abcdefghijklmnopqrstuvwxyz").substr(static_cast<std::size_t>(firstLineEnd), 2);
  EXPECT_EQ(editor.SelectedText(), expected);
  EXPECT_EQ(editor.IsSelected(1, firstLineEnd), 0);
  EXPECT_EQ(editor.IsSelected(1, firstLineEnd + 1), 1);
  // Reset so that the count below covers only the Cut.
  Changes() = 0;
  editor.Cut();
  EXPECT_EQ(ReadClipboardText(), expected);
  Text rest = "abcdefghijklmnopqrstuvwxyz";
  rest.erase(static_cast<std::size_t>(firstLineEnd), 2);
  EXPECT_EQ(editor.Caption(), rest);
  EXPECT_EQ(Changes(), 2);
}

TEST_F(TextEditorTest, SelectAllAndSelectedTextAcrossParagraphs) {
  ASSERT_GT(MakeMultiLine(200), 0);
  editor.SelectAll();  // one empty paragraph: nothing
  EXPECT_TRUE(Doc().selection.Empty());
  editor.Caption(Text("ab\r\nc"));
  editor.SelectAll();
  // For "ab\r\nc" the selection runs from paragraph 1 to column 1 of paragraph 2, the single
  // character c.
  EXPECT_EQ(Doc().selection.start.paragraph, 1);
  EXPECT_EQ(Doc().selection.end.paragraph, 2);
  EXPECT_EQ(Doc().selection.end.column, 1);
  EXPECT_EQ(editor.SelectedText(), "ab\r\nc");
  EXPECT_EQ(editor.IsSelected(2, 1), 1);
  // Paragraph 3 does not exist, so nothing in it is selected.
  EXPECT_EQ(editor.IsSelected(3, 1), 0);
}

TEST_F(TextEditorTest, SelectionHandlerHearsParagraphCharacterIndices) {
  ASSERT_GT(MakeMultiLine(200), 0);
  editor.SetSelectionHandler(&RecordSelection);
  editor.Caption(Text("xx\r\nabcdefg"));
  // The caret sits after "ab" in "abcdefg", so three Shift+Right presses select c, d and e.
  editor.SetCaretAt(2, 1, 2);
  Key(VK_SHIFT);
  KeyWith({VK_SHIFT}, VK_RIGHT);
  KeyWith({VK_SHIFT}, VK_RIGHT);
  KeyWith({VK_SHIFT}, VK_RIGHT);
  // c, d and e are characters 3 to 5 of paragraph 2, hence {2, 3, 2, 5}.
  EXPECT_EQ(SelectionWords(), (std::vector<INT_PTR>{2, 3, 2, 5}));
  EXPECT_EQ(editor.SelectedText(), "cde");
}

TEST_F(TextEditorTest, PasteHonoursTheMaximumLength) {
  // Ten characters at most: a caption of eight leaves room for two of the five on the clipboard,
  // hence "abcdefgh12".
  ASSERT_GT(Make({.width = 300, .maxLength = 10}), 0);
  ASSERT_TRUE(WriteClipboardText("12345"));
  editor.Caption(Text("abcdefgh"));
  // Ctrl+End puts the caret after the last character, so the paste appends.
  KeyWith({VK_CONTROL}, VK_END);
  Changes() = 0;
  editor.Paste();
  EXPECT_EQ(editor.Caption(), "abcdefgh12");
  editor.Paste();  // full: nothing, but the handler runs
  EXPECT_EQ(editor.Caption(), "abcdefgh12");
  EXPECT_GE(Changes(), 2);
  // Characters 1 to 5, "abcde", are selected; replacing them with "12345" keeps the length at 10,
  // so the whole clipboard fits.
  editor.SetSelection({{1, 1, 1}, {1, 1, 5}});
  editor.Paste();  // the selection's characters no longer count
  EXPECT_EQ(editor.Caption(), "12345fgh12");
}

TEST_F(TextEditorTest, SetSelectionClampsPositionsOutsideTheDocument) {
  ASSERT_GT(MakeMultiLine(200), 0);
  editor.Caption(Text("abc\r\nde"));
  editor.SetSelection({{1, 1, 2}, {9, 7, 40}});
  EXPECT_EQ(Doc().selection.end.paragraph, 2);
  EXPECT_EQ(Doc().selection.end.line, 1);
  EXPECT_EQ(Doc().selection.end.column, 2);
  EXPECT_EQ(editor.SelectedText(), "bc\r\nde");
  editor.SetSelection({{-3, 5, 99}, {1, 1, 1}});
  EXPECT_EQ(Doc().selection.start.paragraph, 1);
  EXPECT_EQ(Doc().selection.start.column, 3);
  Key(VK_DELETE);  // deleting a clamped selection stays inside the text
  EXPECT_EQ(editor.Caption().size() <= 7u, true);
}

TEST_F(TextEditorTest, FindSelectsCharactersNotBytes) {
  ASSERT_GT(MakeMultiLine(300), 0);
  editor.Caption(Text("abc"));
  FoundText found;
  // The second argument turns on case-insensitive matching, as the "ABC" search below shows; "bc"
  // is found as characters 2 to 3.
  EXPECT_EQ(editor.Find("bc", false, 0, &found), 1);
  EXPECT_EQ(found.start.column, 2);
  EXPECT_EQ(found.end.column, 3);
  EXPECT_EQ(editor.SelectedText(), "bc");
  EXPECT_EQ(editor.Find("zz"), 0);
  EXPECT_EQ(editor.SelectedText(), "bc");  // left as it was

  // "中" is D6 D0 and "文" is CE C4: the bytes "D0 CE" span the two characters, and so do the
  // bytes of "形" (D0 CE).
  editor.Caption(Text("x中文"));
  EXPECT_EQ(editor.Find("形"), 0);
  // x is character 1 and 中 character 2, so 文 starts at column 3.
  EXPECT_EQ(editor.Find("文", false, 0, &found), 1);
  EXPECT_EQ(found.start.column, 3);
  EXPECT_EQ(editor.SelectedText(), "文");

  editor.Caption(Text("x\r\nabc"));
  // A match may cross a paragraph break; this one ends on b, character 2 of paragraph 2.
  EXPECT_EQ(editor.Find("x\r\nab", false, 0, &found), 1);
  EXPECT_EQ(found.start.paragraph, 1);
  EXPECT_EQ(found.start.column, 1);
  EXPECT_EQ(found.end.paragraph, 2);
  EXPECT_EQ(found.end.column, 2);
  EXPECT_EQ(editor.SelectedText(), "x\r\nab");
  EXPECT_EQ(editor.Find("ABC", true, 0, &found), 1);
  EXPECT_EQ(found.start.paragraph, 2);
}

TEST(EditorTextHelpersTest, LineCountsAndLastLines) {
  // CountTextLines counts CRLF breaks except one that ends the text; LastTextLine returns what
  // follows the last break, or the line before a trailing one.
  EXPECT_EQ(CountTextLines("a\r\nb"), 1);
  EXPECT_EQ(CountTextLines("a\r\n"), 0);
  EXPECT_EQ(CountTextLines("a\r\n\r\nb"), 2);
  EXPECT_EQ(CountTextLines("ab"), 0);
  EXPECT_EQ(LastTextLine("a\r\nb"), "b");
  EXPECT_EQ(LastTextLine("a\r\n"), "a");
  EXPECT_EQ(LastTextLine(""), "");
}

TEST_F(TextEditorTest, QueriesOfParagraphsLinesAndRanges) {
  ASSERT_GT(MakeMultiLine(200), 0);
  editor.Caption(Text("abc\r\n中文"));
  EXPECT_EQ(editor.ParagraphCount(), 2);
  // Paragraphs count from 1; any number outside 1 to ParagraphCount gives the text "-1".
  EXPECT_EQ(editor.ParagraphText(0), "-1");
  EXPECT_EQ(editor.ParagraphText(3), "-1");
  EXPECT_EQ(editor.ParagraphText(2), "中文");
  EXPECT_EQ(editor.LineCharCount(1, 0), -1);
  // Counts characters, not bytes: 中文 is 2.
  EXPECT_EQ(editor.LineCharCount(2, 1), 2);
  EXPECT_EQ(editor.LineText(1), "abc");
  EXPECT_EQ(editor.RangeText({{1, 1, 0}, {1, 1, 3}}), "abc");
  EXPECT_EQ(editor.RangeText({{1, 1, 2}, {2, 1, 1}}), "bc\r\n中");
  editor.SetParagraphText(2, "xy");
  EXPECT_EQ(editor.ParagraphText(2), "xy");
  // Setting paragraph 3 of a two-paragraph text adds no paragraph.
  editor.SetParagraphText(3, "zz");
  EXPECT_EQ(editor.ParagraphCount(), 2);
  EXPECT_EQ(editor.HasText(), 1);
  editor.Caption(Text("\r\nb"));
  // With an empty first paragraph, HasText answers 0 even though paragraph 2 holds b.
  EXPECT_EQ(editor.HasText(), 0);
}

}  // namespace
}  // namespace tovik::test
