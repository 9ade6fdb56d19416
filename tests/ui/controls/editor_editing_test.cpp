/*
 * Drives EditorDocument's editing calls and checks the resulting paragraph texts, caret positions,
 * change notifications and layout fields. Documents are built with the fixture's FixedMeasurer (10
 * units per character below U+0100, 20 from it on) and a 12-unit line height, so widths and tops
 * can be worked out by hand. Paragraphs and lines are numbered from 1, while caret columns and
 * character indices count from 0. Text enters and leaves as system-code-page Text and is held per
 * paragraph as UTF-16. Counted wraps a document whose onChange hook counts notifications.
 */
#include <gtest/gtest.h>

#include "services/encoding.h"
#include "tests/ui/controls/editor_fixture.h"

namespace tovik {
namespace {

using test::DocOptions;
using test::FixedMeasurer;
using test::ParagraphTexts;
using Texts = std::vector<Text>;

// The measurer is declared before the document, so its address, handed to the document's
// constructor, refers to a live object. The hook captures this, so it counts on this Counted only.
struct Counted {
  FixedMeasurer measurer;
  EditorDocument doc;
  int changes = 0;
  explicit Counted(const EditorDocumentOptions& options) : doc(&measurer, options) {
    doc.hooks.onChange = [this] { ++changes; };
  }
};

// A numeric box keeps the leading zero, puts the caret after both digits and notifies once.
TEST(EditorEditing, CaptionOfTwoDigitsOnANumericBox) {
  EditorDocumentOptions options = DocOptions(false, 40);
  options.inputMode = EditorInputMode::Numeric;
  Counted box(options);
  box.doc.SetText("05");
  EXPECT_EQ(box.doc.GetText(), "05");
  EXPECT_EQ(box.doc.caret.column, 2);
  EXPECT_EQ(box.changes, 1);
}

TEST(EditorEditing, EmptyCaptionRunsTheHandlerOnlyOnMultiLineEditors) {
  Counted single(DocOptions(false, 100));
  single.doc.SetText("");
  EXPECT_EQ(single.doc.GetText(), "");
  EXPECT_EQ(single.changes, 0);
  Counted multi(DocOptions(true, 100));
  multi.doc.SetText("");
  EXPECT_EQ(multi.changes, 1);
  EXPECT_EQ(multi.doc.CountParagraphs(), 1);
}

TEST(EditorEditing, LineBreaksSplitParagraphsAtTheCaret) {
  struct Case {
    const char* inserted;
    int caretIndex;
    Texts paragraphs;
    TextPosition caret;
  } cases[] = {
      {"ab\r\ncd", 1, {"Xab", "cdY"}, {2, 1, 2}},
      {"ab\r\n", 2, {"XYab", ""}, {2, 1, 0}},
      {"\r", 2, {"XY", ""}, {2, 1, 0}},   // a lone CR is a line break
      {"\n", 1, {"X", "Y"}, {2, 1, 0}},   // so is a lone LF
      {"1\n2\r3\r\n\r\n4", 0, {"1", "2", "3", "", "4XY"}, {5, 1, 1}},
      {"\r\n\r\n", 0, {"", "", "XY"}, {3, 1, 0}},
  };
  for (const Case& c : cases) {
    Counted editor(DocOptions(true, 100));
    editor.doc.SetText("XY");
    editor.doc.SetCaretIndex(1, c.caretIndex);
    // SetText already notified, so the count restarts and only the insertion is measured.
    editor.changes = 0;
    EXPECT_EQ(editor.doc.InsertText(c.inserted), 1);
    EXPECT_EQ(ParagraphTexts(editor.doc), c.paragraphs) << c.inserted;
    EXPECT_EQ(editor.doc.caret.paragraph, c.caret.paragraph) << c.inserted;
    EXPECT_EQ(editor.doc.caret.line, c.caret.line) << c.inserted;
    EXPECT_EQ(editor.doc.caret.column, c.caret.column) << c.inserted;
    EXPECT_EQ(editor.changes, 1);
    // Every paragraph is measured, wrapped and placed.
    int top = 0;
    for (const ParagraphRecord& para : editor.doc.Paragraphs()) {
      EXPECT_EQ(para.charWidths.size(), para.text.size());
      EXPECT_EQ(para.top, top);
      top += para.height;
    }
  }
}

TEST(EditorEditing, SingleLineEditorsDropLineBreaks) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(false, 100));
  doc.InsertText("a\r\nb\nc\rd");
  EXPECT_EQ(doc.GetText(), "abcd");
  EXPECT_EQ(doc.CountParagraphs(), 1);
  // The text holds only line breaks, which are dropped, so nothing is inserted and 0 comes back.
  EXPECT_EQ(doc.InsertText("\r\n"), 0);  // nothing left to insert
}

TEST(EditorEditing, InputModesFilterInsertedText) {
  struct Case {
    EditorInputMode mode;
    const char* inserted;
    const char* kept;
  } cases[] = {
      {EditorInputMode::Numeric, "1汉a2B", "12B"},
      {EditorInputMode::Letters, "x汉1Y", "xY"},
      {EditorInputMode::Numeric, "-3.5e", "-3.5"},
      {EditorInputMode::Normal, "1汉a", "1汉a"},
      {EditorInputMode::ReadOnly, "1汉a", "1汉a"},  // read-only binds typing, not the caller
  };
  for (const Case& c : cases) {
    FixedMeasurer measurer;
    EditorDocumentOptions options = DocOptions(false, 100);
    options.inputMode = c.mode;
    EditorDocument doc(&measurer, options);
    doc.InsertText(c.inserted);
    EXPECT_EQ(doc.GetText(), c.kept) << c.inserted;
    // LastInsertedText records the caller's text before filtering, even where the mode dropped
    // part of it.
    EXPECT_EQ(doc.LastInsertedText(), c.inserted);
  }
}

TEST(EditorEditing, PasswordModeKeepsTheRealTextApart) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(false, 100));
  // Mode 2 switches to password and returns the mode in effect. From then on the paragraph stores
  // the mask while GetText returns the real characters.
  EXPECT_EQ(doc.SetInputMode(2), EditorInputMode::Password);
  doc.InsertText("abc");
  EXPECT_EQ(doc.Paragraph(1)->text, L"***");
  EXPECT_EQ(doc.GetText(), "abc");
  doc.SetCaretIndex(1, 1);
  doc.InsertText("汉");
  EXPECT_EQ(doc.GetText(), "a汉bc");
  // Removes only the second character, the 汉 inserted at index 1.
  doc.DeleteRange(1, 1, 2, 1, 1, 2);
  EXPECT_EQ(doc.GetText(), "abc");
  EXPECT_EQ(doc.Paragraph(1)->text, L"***");
  // Leaving password mode puts the real text back into the paragraph and empties RawText.
  EXPECT_EQ(doc.SetInputMode(0), EditorInputMode::Normal);
  EXPECT_EQ(doc.Paragraph(1)->text, L"abc");
  EXPECT_EQ(doc.GetText(), "abc");
  EXPECT_TRUE(doc.RawText().empty());

  EditorDocument multi(&measurer, DocOptions(true, 100));
  multi.InsertText("abc");
  // Multi-line documents refuse password mode: 2 and 7 both leave Normal, and a Password option is
  // turned into Normal at construction.
  EXPECT_EQ(multi.SetInputMode(2), EditorInputMode::Normal);
  EXPECT_EQ(multi.SetInputMode(7), EditorInputMode::Normal);
  EXPECT_EQ(multi.Paragraph(1)->text, L"abc");
  EditorDocumentOptions options = DocOptions(true, 100);
  options.inputMode = EditorInputMode::Password;
  EXPECT_EQ(EditorDocument(&measurer, options).InputMode(), EditorInputMode::Normal);
}

TEST(EditorEditing, EnteringPasswordModeMasksWithAStarWhenNoMaskIsSet) {
  FixedMeasurer measurer;
  EditorDocumentOptions options = DocOptions(false, 100);
  // An empty mask is replaced by a star when password mode is entered, and the existing text is
  // masked at once.
  options.passwordChar = "";
  EditorDocument doc(&measurer, options);
  doc.SetText("xy");
  doc.SetInputMode(2);
  EXPECT_EQ(doc.passwordChar, "*");
  EXPECT_EQ(doc.Paragraph(1)->text, L"**");
  EXPECT_EQ(doc.GetText(), "xy");
}

TEST(EditorEditing, DeleteRangeWithinAndAcrossParagraphs) {
  Counted editor(DocOptions(true, 100));
  editor.doc.SetText("abcd");
  editor.changes = 0;
  // Removes the second through third characters, so "abcd" becomes "ad" and the caret lands after
  // a, at column 1.
  editor.doc.DeleteRange(1, 1, 2, 1, 1, 3);
  EXPECT_EQ(ParagraphTexts(editor.doc), (Texts{"ad"}));
  EXPECT_EQ(editor.doc.caret.column, 1);
  EXPECT_EQ(editor.changes, 1);

  editor.doc.SetText("abc\r\nde");
  // Runs from c, the third character of paragraph 1, through d, the first of paragraph 2. The two
  // paragraphs join as "abe", and the joined paragraph is measured again, giving three widths.
  editor.doc.DeleteRange(1, 1, 3, 2, 1, 1);
  EXPECT_EQ(ParagraphTexts(editor.doc), (Texts{"abe"}));
  EXPECT_EQ(editor.doc.caret.paragraph, 1);
  EXPECT_EQ(editor.doc.caret.column, 2);
  EXPECT_EQ(editor.doc.Paragraph(1)->charWidths.size(), 3u);

  editor.doc.SetText("ab\r\nmid\r\n\r\nxyz");
  // Spans four paragraphs, including an empty one: b through y go, leaving "a" followed by "z".
  editor.doc.DeleteRange(1, 1, 2, 4, 1, 2);
  EXPECT_EQ(ParagraphTexts(editor.doc), (Texts{"az"}));
}

TEST(EditorEditing, DeletingFromAWrappedLineStartLeavesTheCaretThere) {
  FixedMeasurer measurer;
  // At width 25 each line holds two 10-wide characters.
  EditorDocument doc(&measurer, DocOptions(true, 25));
  doc.SetText("abcdef");  // ab | cd | ef
  doc.DeleteRange(1, 2, 0, 1, 2, 1);  // from the start of line 2 to its first character
  EXPECT_EQ(doc.GetText(), "abdef");
  int p = 0, index = -1;
  ASSERT_EQ(doc.CaretIndex(&p, &index), 1);
  EXPECT_EQ(index, 2);  // where the c was, not one character before it
}

TEST(EditorEditing, DeleteParagraphsAndJoins) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 100));
  doc.SetText("only");
  // The only paragraph is never deleted, so its text stays.
  doc.DeleteParagraphs(1);
  EXPECT_EQ(ParagraphTexts(doc), (Texts{"only"}));

  doc.SetText("a\r\nb\r\nc");
  doc.DeleteParagraphs(2, {}, true, true);  // Backspace at the start of b
  EXPECT_EQ(ParagraphTexts(doc), (Texts{"ab", "c"}));
  EXPECT_EQ(doc.Paragraph(1)->charWidths.size(), 2u);
  // The joined paragraph is one 12-high line, so paragraph 2 starts at 12.
  EXPECT_EQ(doc.Paragraph(2)->top, 12);
  doc.DeleteParagraphs(1, 2);  // everything: one empty paragraph is left
  EXPECT_EQ(ParagraphTexts(doc), (Texts{""}));
  EXPECT_EQ(doc.Paragraph(1)->LineCount(), 1);
}

TEST(EditorEditing, PositionsBeyondTheDocumentClampOrAreRefused) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 100));
  doc.SetText("ab\r\ncd\r\nef");
  // A paragraph outside 1..3 or an index of -1 is refused with 0. On the 2-character "ab", index 4
  // is refused, while 3 puts the x at the end.
  EXPECT_EQ(doc.InsertText("x", 4, 0), 0);
  EXPECT_EQ(doc.InsertText("x", 0, 0), 0);
  EXPECT_EQ(doc.InsertText("x", 1, -1), 0);
  EXPECT_EQ(doc.InsertText("x", 1, 4), 0);   // count + 2
  EXPECT_EQ(doc.InsertText("x", 1, 3), 1);   // count + 1: at the end
  EXPECT_EQ(ParagraphTexts(doc), (Texts{"abx", "cd", "ef"}));

  // Each of these names a paragraph or characters outside the document, so none of them changes
  // anything.
  doc.DeleteChars(9, 1, 1);
  doc.DeleteChars(1, 2, 9);
  doc.DeleteChars(1, 9, 1);
  EXPECT_EQ(ParagraphTexts(doc), (Texts{"abx", "cd", "ef"}));

  // Out-of-range indices clamp to the paragraph's start and end, and out-of-range paragraph
  // positions clamp to the document's start and end. A paragraph inserted with no position goes
  // last, and its line break is dropped, giving "ab".
  doc.InsertIntoParagraph(2, -5, L"<");
  doc.InsertIntoParagraph(2, 99, L">");
  doc.InsertParagraph(L"first", 0);
  doc.InsertParagraph(L"last", 99);
  doc.InsertParagraph(L"a\r\nb");
  doc.PlaceLines();
  EXPECT_EQ(ParagraphTexts(doc), (Texts{"first", "abx", "<cd>", "ef", "last", "ab"}));

  doc.DeleteParagraphs(5, 99);  // an end past the document stops at its last paragraph
  EXPECT_EQ(ParagraphTexts(doc), (Texts{"first", "abx", "<cd>", "ef"}));
  // A start past the last paragraph deletes nothing.
  doc.DeleteParagraphs(9);
  EXPECT_EQ(doc.CountParagraphs(), 4);

  doc.DeleteRange(3, 1, 2, 50, 3, 9);  // an end past the document is its end
  EXPECT_EQ(ParagraphTexts(doc), (Texts{"first", "abx", "<"}));
  // A missing paragraph (9) or line (5) at the start leaves everything as it was.
  doc.DeleteRange(9, 1, 1, 9, 1, 1);
  doc.DeleteRange(1, 5, 1, 1, 5, 1);
  EXPECT_EQ(ParagraphTexts(doc), (Texts{"first", "abx", "<"}));

  // Paragraph 7 does not exist, so that call is ignored; with no paragraph given, the text is
  // appended to the last one.
  doc.AppendToParagraph("!", 7);
  doc.AppendToParagraph("!");
  EXPECT_EQ(ParagraphTexts(doc), (Texts{"first", "abx", "<!"}));
  // Paragraph 4 is refused, while index 99 in paragraph 2 clamps to its end, 3.
  EXPECT_EQ(doc.SetCaretIndex(4, 0), 0);
  EXPECT_EQ(doc.SetCaretIndex(2, 99), 1);
  int p = 0, index = 0;
  doc.CaretIndex(&p, &index);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(index, 3);
}

TEST(EditorEditing, DeletingOnADisabledEditorDoesNothing) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 100));
  doc.SetText("abc");
  // While the hook reports disabled, deletions are ignored.
  doc.hooks.isDisabled = [] { return true; };
  doc.DeleteRange(1, 1, 1, 1, 1, 3);
  EXPECT_EQ(doc.GetText(), "abc");
}

TEST(EditorEditing, ReplacingAParagraphMeasuresAndWrapsItAgain) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 25));
  doc.SetText("ab\r\nxy");
  doc.SetCaretIndex(1, 2);
  // At width 25, "abcdefg" wraps as ab | cd | ef | g: four lines ending at character 7. Paragraph
  // 2 moves down to the new height.
  doc.ReplaceParagraphText(1, L"abcdefg");
  const ParagraphRecord& para = *doc.Paragraph(1);
  EXPECT_EQ(para.charWidths.size(), 7u);
  EXPECT_EQ(para.LineCount(), 4);
  EXPECT_EQ(para.lines.back().lastChar, 7);
  EXPECT_EQ(doc.Paragraph(2)->top, para.height);
  // The caret sat at index 2, and after the paragraph shrinks to one character it must map to an
  // index no greater than 1.
  doc.ReplaceParagraphText(1, L"a");
  EXPECT_EQ(doc.Paragraph(1)->LineCount(), 1);
  EXPECT_LE(doc.CharIndexAt(1, doc.caret.line, doc.caret.column), 1);
  std::vector<CharPoint> points;
  doc.CharPoints(1, 1, points);
  EXPECT_EQ(points.size(), 1u);
}

TEST(EditorEditing, ReadingParagraphsAndCounts) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 100));
  doc.SetText("a\r\nb\r\nc");
  // With false, reading runs from the given paragraph to the end; with true, it runs from the
  // start through that paragraph. 0 reads everything, and a paragraph past the end yields empty
  // text.
  EXPECT_EQ(doc.TextOfParagraphs(2, false), "b\r\nc");
  EXPECT_EQ(doc.TextOfParagraphs(2, true), "a\r\nb");
  EXPECT_EQ(doc.TextOfParagraphs(0, false), "a\r\nb\r\nc");
  EXPECT_EQ(doc.TextOfParagraphs(9, false), "");
  doc.SetText("\r\nz");
  EXPECT_EQ(doc.TextOfParagraphs(2, true), "z");  // the break after an empty first paragraph goes
  doc.SetText("ab\r\nc");
  // Counts exclude line breaks, so 2 + 1 = 3, and a paragraph past the end counts 0.
  EXPECT_EQ(doc.CharCount(), 3);
  EXPECT_EQ(doc.CharCount(1), 2);
  EXPECT_EQ(doc.CharCount(3), 0);
}

TEST(EditorEditing, ReadingParagraphsSurvivesAHandlerThatEditsMeanwhile) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 100));
  doc.SetText("a\r\nb\r\nc\r\nd\r\ne");
  int calls = 0;
  // The hook runs between paragraphs as they are read. Its second call comes after b has been read
  // and deletes paragraphs 2..5, so the read ends with what it already had.
  doc.hooks.betweenParagraphs = [&] {
    if (++calls == 2) doc.DeleteParagraphs(2, 5);  // leaves "a" only
  };
  EXPECT_EQ(doc.TextOfParagraphs(1, false), "a\r\nb");
  EXPECT_EQ(calls, 2);
}

TEST(EditorEditing, ClearTextLeavesOneEmptyParagraph) {
  Counted editor(DocOptions(true, 100));
  editor.doc.SetText("a\r\nb");
  editor.doc.selection.start = {1, 1, 1};
  editor.doc.selection.end = {2, 1, 1};
  editor.changes = 0;
  // Clearing empties the selection, puts the caret at paragraph 1, column 0, and sends no change
  // notification.
  editor.doc.ClearText();
  EXPECT_EQ(ParagraphTexts(editor.doc), (Texts{""}));
  EXPECT_TRUE(editor.doc.selection.Empty());
  EXPECT_EQ(editor.doc.caret.paragraph, 1);
  EXPECT_EQ(editor.doc.caret.column, 0);
  EXPECT_EQ(editor.changes, 0);
}

TEST(EditorEditing, GbkTextComesBackByteForByte) {
  for (bool multiLine : {false, true}) {
    FixedMeasurer measurer;
    EditorDocument doc(&measurer, DocOptions(multiLine, 50));
    for (const Text& text : {Text("倒计时标题 可自定义编辑"), Text("Tovik 2.3 倒计时 at 12:00，开始！"),
                             Text("€ 混合 mixed")}) {
      // Each text goes in and comes out through the default code page, and CharCount equals its
      // UTF-16 length.
      doc.SetText(text);
      EXPECT_EQ(doc.GetText(), text);
      EXPECT_EQ(doc.CharCount(), static_cast<int>(ToWide(text).size()));
    }
  }
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 50));
  doc.SetText("第一行\r\n第二行 two");
  EXPECT_EQ(doc.CountParagraphs(), 2);
  EXPECT_EQ(doc.GetText(), "第一行\r\n第二行 two");
}

TEST(EditorEditing, TextGoesInAndOutThroughTheSameCodePage) {
  // A Western system: ANSI 1252, OEM 850. Reading back through the OEM page changes the text.
  const Text cafe = "caf\xE9";
  // Guards the premise: if both pages read 0xE9 alike, the test could not tell them apart.
  ASSERT_NE(FromWide(ToWide(cafe, 1252), 850), cafe);
  FixedMeasurer measurer;
  EditorDocumentOptions options = DocOptions(false, 100);
  // The document converts both ways with this page, so the byte becomes U+00E9 and comes back
  // unchanged.
  options.codePage = 1252;
  EditorDocument doc(&measurer, options);
  doc.SetText(cafe);
  EXPECT_EQ(doc.Paragraph(1)->text, L"caf\x00E9");
  EXPECT_EQ(doc.GetText(), cafe);
}

TEST(EditorEditing, MaximumLengthCountsDoubleByteCharactersOnce) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(false, 100));
  // maxLength counts characters, not bytes, so a two-byte 汉 counts as one.
  doc.maxLength = 2;
  EXPECT_TRUE(doc.HasRoomForCharacter());
  doc.SetText("1");
  EXPECT_TRUE(doc.HasRoomForCharacter());
  EXPECT_EQ(doc.FitToMaxLength("汉字"), "汉");
  EXPECT_EQ(doc.FitToMaxLength("2"), "2");
  doc.SetText("汉字");
  EXPECT_FALSE(doc.HasRoomForCharacter());
  EXPECT_EQ(doc.FitToMaxLength("3"), "");
  doc.SetText("\x01");  // a control character is half a character
  EXPECT_EQ(doc.FitToMaxLength("ab汉"), "ab");  // 0.5 used: two whole ones still fit
  doc.maxLength = 0;
  // Zero lifts the limit.
  EXPECT_EQ(doc.FitToMaxLength("ab汉"), "ab汉");
}

}  // namespace
}  // namespace tovik
