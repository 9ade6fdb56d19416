/*
 * Checks how EditorDocument measures, wraps and places text. Multi-line documents wrap greedily,
 * while single-line ones keep one unwrapped, vertically centred line. The tests also cover
 * paragraph and line tops with their spacings, conversions between character indices and line and
 * column pairs, and the visible range. Several tests check that incremental edits leave the same
 * layout as laying out the resulting text from scratch. Widths come from FixedMeasurer (10 below
 * U+0100, 20 from it on) or from VaryingMeasurer, and line heights default to DocOptions' 12, so
 * every expected coordinate can be traced by hand.
 */
#include <gtest/gtest.h>

#include "tests/ui/controls/editor_fixture.h"

namespace tovik {
namespace {

using test::DocOptions;
using test::FixedMeasurer;
using test::Lines;
using test::LineShape;

TEST(EditorLayout, NewDocumentHoldsOneEmptyParagraph) {
  FixedMeasurer measurer;
  for (bool multiLine : {false, true}) {
    EditorDocument doc(&measurer, DocOptions(multiLine, 100));
    EXPECT_EQ(doc.CountParagraphs(), 1);
    EXPECT_EQ(Lines(doc, 1), (std::vector<LineShape>{{0, 0}}));
    EXPECT_EQ(doc.Paragraph(1)->lines[0].height, 12);
    EXPECT_EQ(doc.CharIndexAt(1, 1, 0), 0);
    int line = -1, column = -1;
    EXPECT_EQ(doc.LineColumnOf(1, 0, &line, &column), 1);  // the empty line holds index 0
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 0);
  }
}

// Line shapes are 1-based inclusive character ranges. At width 25, two 10-wide characters take 20
// and a third would make 30, so "abcdef" breaks every two. Widths of 5, 0 or below still place one
// character per line, so the text never disappears.
TEST(EditorLayout, MultiLineWrapsGreedilyAtTheTextAreaWidth) {
  struct Case {
    const char* text;
    int width;
    std::vector<LineShape> lines;
  } cases[] = {
      {"abcdef", 25, {{1, 2}, {3, 4}, {5, 6}}},
      {"abcdef", 60, {{1, 6}}},  // widths summing exactly to the width stay on one line
      {"abcdef", 59, {{1, 5}, {6, 6}}},
      {"abc", 5, {{1, 1}, {2, 2}, {3, 3}}},  // too narrow: one character per line
      {"abc", 0, {{1, 1}, {2, 2}, {3, 3}}},
      {"abc", -30, {{1, 1}, {2, 2}, {3, 3}}},
      {"a汉b", 30, {{1, 2}, {3, 3}}},       // 10 + 20 fits, b does not
      {"汉a", 15, {{1, 1}, {2, 2}}},        // a character wider than the area stands alone
      {"", 25, {{0, 0}}},
  };
  for (const Case& c : cases) {
    FixedMeasurer measurer;
    EditorDocument doc(&measurer, DocOptions(true, c.width));
    doc.InsertText(c.text);
    EXPECT_EQ(Lines(doc, 1), c.lines) << c.text << " in " << c.width;
    for (const LineRecord& line : doc.Paragraph(1)->lines) {
      EXPECT_LE(line.lastChar, doc.Paragraph(1)->CharCount());
      // An empty line records no characters; otherwise the count is the length of its inclusive
      // range.
      EXPECT_EQ(line.charCount, line.firstChar == 0 ? 0 : line.lastChar - line.firstChar + 1);
    }
  }
}

// Line spacing goes between lines and paragraph spacing between paragraphs. Paragraph 1 has 3
// lines and is 3 * 12 + 2 * 1 = 38 high, with lines at 5, 18 and 31. Paragraph 2 starts at 5 + 38
// + 3 = 46, and paragraph 3, the empty one after the final break, at 46 + 12 + 3 = 61, so the
// content ends at 73.
TEST(EditorLayout, ParagraphsAndLinesArePlacedWithTheirSpacings) {
  FixedMeasurer measurer;
  EditorDocumentOptions options = DocOptions(true, 25);
  options.textRect.top = 5;
  options.lineSpacing = 1;
  options.paragraphSpacing = 3;
  EditorDocument doc(&measurer, options);
  doc.InsertText("abcdef\r\nxy\r\n");
  ASSERT_EQ(doc.CountParagraphs(), 3);
  const auto& paras = doc.Paragraphs();
  EXPECT_EQ(paras[0].top, 5);
  EXPECT_EQ(paras[0].height, 3 * 12 + 2);
  EXPECT_EQ(doc.LineTop(1, 1), 5);
  EXPECT_EQ(doc.LineTop(1, 2), 18);
  EXPECT_EQ(doc.LineTop(1, 3), 31);
  EXPECT_EQ(paras[1].top, 5 + 38 + 3);
  EXPECT_EQ(paras[2].top, paras[1].top + 12 + 3);
  EXPECT_EQ(doc.ContentBottom(), paras[2].top + 12);
  // Editing the first paragraph moves the later ones.
  doc.InsertText("gh", 1, 6);
  EXPECT_EQ(doc.Paragraph(1)->LineCount(), 4);
  EXPECT_EQ(paras[1].top, 5 + 51 + 3);
}

TEST(EditorLayout, SingleLineNeverWrapsAndIsCentredVertically) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(false, 25, 40));
  doc.InsertText("abcdef");
  // Even at width 25, a single-line document keeps all six characters on one 60-wide line.
  EXPECT_EQ(Lines(doc, 1), (std::vector<LineShape>{{1, 6}}));
  EXPECT_EQ(doc.Paragraph(1)->top, 14);  // (40 - 12) / 2
  const RECT r = doc.LineRect(1, 1);
  EXPECT_EQ(r.right - r.left, 60);
  EXPECT_EQ(r.top, 13);
  EXPECT_EQ(r.bottom, 25);
}

TEST(EditorLayout, AlignedSingleLinesThatFitIgnoreTheHorizontalScroll) {
  struct Case {
    int alignment;
    int scrollX;
    int left;
  } cases[] = {{0, 0, 0}, {0, 7, -7}, {1, 7, 35}, {2, 7, 70}};
  for (const Case& c : cases) {
    FixedMeasurer measurer;
    EditorDocumentOptions options = DocOptions(false, 100);
    options.alignment = c.alignment;
    EditorDocument doc(&measurer, options);
    doc.InsertText("abc");
    doc.scrollX = c.scrollX;
    const RECT r = doc.LineRect(1, 1);
    EXPECT_EQ(r.left, c.left) << "alignment " << c.alignment;
    EXPECT_EQ(r.right, c.left + 30);
  }
  // Wider than the area: aligned like a left line, so it scrolls.
  FixedMeasurer measurer;
  EditorDocumentOptions options = DocOptions(false, 20);
  options.alignment = 2;
  EditorDocument doc(&measurer, options);
  doc.InsertText("abc");
  doc.scrollX = 10;
  // The 30-wide line exceeds the 20-wide area, so alignment 2 falls back to left, and the scroll
  // of 10 moves it to -10.
  EXPECT_EQ(doc.LineRect(1, 1).left, -10);
}

TEST(EditorLayout, CharacterPointsFollowTheStoredWidths) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 100));
  doc.textRect.left = 4;
  doc.InsertText("a汉b");
  std::vector<CharPoint> points;
  ASSERT_EQ(doc.CharPoints(1, 1, points), 1);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_FLOAT_EQ(points[0].x, 4);
  EXPECT_FLOAT_EQ(points[1].x, 14);
  EXPECT_FLOAT_EQ(points[2].x, 34);
  EXPECT_FLOAT_EQ(points[0].y, static_cast<float>(doc.LineRect(1, 1).bottom - 1));
  EXPECT_EQ(doc.CharPoints(1, 2, points), 0);
  EXPECT_EQ(doc.CharPoints(2, 1, points), 0);
}

TEST(EditorLayout, IndexConversionsAtLineBoundaries) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 25));
  doc.InsertText("abcdef");  // ab | cd | ef
  struct Case {
    int index, line, column, result;
  } cases[] = {
      {0, 1, 0, 0}, {1, 1, 1, 1}, {2, 1, 2, 1},  // the boundary is the end of the earlier line
      {3, 2, 1, 1}, {6, 3, 2, 1}, {99, 3, 2, 1},  // beyond the end: the end
  };
  for (const Case& c : cases) {
    int line = -1, column = -1;
    EXPECT_EQ(doc.LineColumnOf(1, c.index, &line, &column), c.result) << c.index;
    EXPECT_EQ(line, c.line) << c.index;
    EXPECT_EQ(column, c.column) << c.index;
  }
  EXPECT_EQ(doc.CharIndexAt(1, 2, 0), 2);
  EXPECT_EQ(doc.CharIndexAt(1, 2, 2), 4);
  EXPECT_EQ(doc.CharIndexAt(1, 3, 9), 6);
  EXPECT_EQ(doc.CharIndexAt(1, 4, 0), -1);
  EXPECT_EQ(doc.CharIndexAt(2, 1, 0), -1);
  EXPECT_EQ(doc.CharIndexAt(0, 1, 0), -1);
  int line = 7, column = 7;
  // For a paragraph out of range, the call returns 0 and leaves both outputs as they were.
  EXPECT_EQ(doc.LineColumnOf(2, 0, &line, &column), 0);
  EXPECT_EQ(line, 7);  // nothing stored for a paragraph out of range
  EXPECT_EQ(doc.LineCount(1), 3);
  EXPECT_EQ(doc.LineCount(2), 0);
}

TEST(EditorLayout, SizeRuleWidthsForOtherFaces) {
  // Latin characters take half the size and 汉 the whole size, so 12 gives 6 and 12, and 13 gives
  // 6.5.
  SizeRuleMeasurer rule(12);
  EXPECT_FLOAT_EQ(rule.Width(L'a'), 6.0f);
  EXPECT_FLOAT_EQ(rule.Width(L'\x6C49'), 12.0f);
  SizeRuleMeasurer odd(13);
  EXPECT_FLOAT_EQ(odd.Width(L'a'), 6.5f);
}

TEST(EditorLayout, OnlyASizeChangeMeasuresAgain) {
  FixedMeasurer narrow(10);
  FixedMeasurer wide(30);
  EditorDocument doc(&narrow, DocOptions(true, 100));
  doc.InsertText("abc");
  // At the same size, the stored 10-unit widths stay and the new measurer is never asked.
  doc.ChangeFont(12, &wide);  // same size, other style or face: widths kept
  EXPECT_FLOAT_EQ(doc.Paragraph(1)->charWidths[0], 10.0f);
  EXPECT_EQ(wide.calls, 0);
  // Size 14 remeasures all three characters with the new measurer, at 30 each, and the line height
  // follows the size. The 90-wide line still fits in 100.
  doc.ChangeFont(14, &wide);
  EXPECT_FLOAT_EQ(doc.Paragraph(1)->charWidths[0], 30.0f);
  EXPECT_EQ(wide.calls, 3);
  EXPECT_EQ(doc.Paragraph(1)->lines[0].height, 14);
  EXPECT_EQ(Lines(doc, 1), (std::vector<LineShape>{{1, 3}}));
}

TEST(EditorLayout, RelayoutAfterAResizeKeepsTheCaretAtItsCharacter) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 100));
  doc.InsertText("abcdef");
  doc.SetCaretIndex(1, 5);
  doc.textRect.right = 25;
  doc.Relayout();
  EXPECT_EQ(Lines(doc, 1), (std::vector<LineShape>{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(doc.caret.line, 3);
  EXPECT_EQ(doc.caret.column, 1);
}

TEST(EditorLayout, VisibleRangeCoversTheTextArea) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 25, 40));
  doc.InsertText("a\r\nb\r\nabcdef\r\nd\r\ne\r\nf");
  doc.ComputeVisibleRange();
  // Lines sit at 0, 12, 24, 37, 50 ...: the third paragraph reaches below 40 and is finished.
  EXPECT_EQ(doc.visible.firstParagraph, 1);
  EXPECT_EQ(doc.visible.firstLine, 1);
  EXPECT_EQ(doc.visible.lastParagraph, 3);
  EXPECT_EQ(doc.visible.lastLine, 3);

  doc.scrollY = 37;  // the second line of paragraph 3 is at the top
  doc.ComputeVisibleRange();
  EXPECT_EQ(doc.visible.firstParagraph, 3);
  EXPECT_EQ(doc.visible.firstLine, 2);
  doc.scrollY = 0;
  doc.ComputeVisibleRange(0);  // searching upward finds the top again
  EXPECT_EQ(doc.visible.firstParagraph, 1);
  EXPECT_EQ(doc.visible.firstLine, 1);

  doc.scrollY = 10000;  // scrolled past the end
  doc.ComputeVisibleRange();
  EXPECT_EQ(doc.visible.firstParagraph, 6);
  EXPECT_EQ(doc.visible.firstLine, 1);
  EXPECT_EQ(doc.visible.lastParagraph, 6);
  EXPECT_EQ(doc.visible.lastLine, 1);
}

TEST(EditorLayout, ContentWidthResetsTheHorizontalScrollWhenEverythingFits) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 100, 40));
  doc.InsertText("abc\r\nd\r\ne\r\nf\r\ng");
  doc.scrollX = 5;
  // The widest line, abc, is 30 wide, and since it fits the 100-wide area the horizontal scroll
  // goes back to 0.
  doc.ComputeVisibleRange();
  EXPECT_EQ(doc.contentWidth, 30);
  EXPECT_EQ(doc.scrollX, 0);
  // Wider than the area: the scroll stays.
  doc.textRect.right = 20;
  doc.scrollX = 5;
  // Now 30 exceeds 20, so the scroll of 5 is kept.
  doc.ComputeVisibleRange();
  EXPECT_EQ(doc.scrollX, 5);
}

TEST(EditorLayout, LongSingleLinePasteKeepsFullCounts) {
  // More characters than a 16-bit count holds.
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(false, 100));
  // 40000 is past 32767, the largest signed 16-bit value. Each x is 10 wide, 400000 in all.
  doc.InsertText(Text(40000, 'x'));
  const LineRecord& line = doc.Paragraph(1)->lines[0];
  EXPECT_EQ(line.charCount, 40000);
  EXPECT_EQ(line.lastChar, 40000);
  EXPECT_EQ(line.width, 400000);
  // Two more 10-wide characters give 40002 characters and 400020 units, which the line's rectangle
  // reflects too.
  doc.InsertText("yy");
  EXPECT_EQ(doc.Paragraph(1)->lines[0].charCount, 40002);
  EXPECT_EQ(doc.Paragraph(1)->lines[0].width, 400020);
  EXPECT_EQ(doc.LineRect(1, 1).right - doc.LineRect(1, 1).left, 400020);
}

// Widths that differ per character, so that a wrong restart point shows.
class VaryingMeasurer : public CharMeasurer {
 public:
  // Fractional, uneven widths make every break depend on the exact running sum from the line's
  // start, so a wrap restarted from the wrong character breaks elsewhere.
  float Width(wchar_t c) override {
    if (c == L'i') return 3.5f;
    if (c == L'm') return 15.25f;
    return c >= 0x100 ? 17.0f : 8.75f;
  }
};

TEST(EditorLayout, EditsRewrapLikeAFreshLayout) {
  VaryingMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 47));
  doc.InsertText("mimimi汉字abcdefghijmmmiiiixyz汉");
  struct Edit {
    int index;
    const char* insert;  // nullptr: delete `count` characters from index + 1
    int count;
  } edits[] = {
      {0, "m", 0}, {5, "iiii", 0}, {31, "汉m", 0}, {12, nullptr, 3}, {0, nullptr, 2},
      {20, "abcdefghijklmnop", 0}, {40, nullptr, 10}, {7, "i", 0}, {3, nullptr, 1},
  };
  // After each edit, the same text is laid out from scratch, and lines, heights, widths and tops
  // must match. A delete removes 1-based characters e.index + 1 through e.index + e.count, so {12,
  // nullptr, 3} removes the 13th to the 15th.
  for (const Edit& e : edits) {
    if (e.insert) {
      doc.InsertText(e.insert, 1, e.index);
    } else {
      doc.DeleteChars(1, e.index + 1, e.index + e.count);
    }
    EditorDocument fresh(&measurer, DocOptions(true, 47));
    fresh.InsertText(doc.GetText());
    ASSERT_EQ(Lines(doc, 1), Lines(fresh, 1)) << "after the edit at " << e.index;
    EXPECT_EQ(doc.Paragraph(1)->height, fresh.Paragraph(1)->height);
    for (std::size_t l = 0; l < fresh.Paragraph(1)->lines.size(); ++l) {
      EXPECT_EQ(doc.Paragraph(1)->lines[l].width, fresh.Paragraph(1)->lines[l].width);
      EXPECT_EQ(doc.Paragraph(1)->lines[l].top, fresh.Paragraph(1)->lines[l].top);
    }
  }
}

TEST(EditorLayout, EditsAnywherePlaceEveryParagraphLikeAFreshLayout) {
  VaryingMeasurer measurer;
  EditorDocumentOptions options = DocOptions(true, 47);
  options.paragraphSpacing = 2;
  options.textRect.top = 3;
  EditorDocument doc(&measurer, options);
  doc.InsertText("mmmm\r\nab\r\n\r\niiiiiiiiiiiiiiii\r\nxyz\r\nmimimimi\r\nend");
  struct Edit {
    int paragraph;
    int index;
    const char* insert;  // nullptr: delete through paragraph `toParagraph`, line 1, column 1
    int toParagraph;
  } edits[] = {
      {2, 1, "m", 0},           {4, 0, "mmmmmmmm", 0},  {1, 4, "\r\n\r\nq", 0},
      {3, 0, nullptr, 5},       {2, 0, "abc", 0},       {6, 2, "\r\nmmmmmmmmmm\r\n", 0},
      {1, 0, nullptr, 1},       {7, 0, "x", 0},         {2, 1, nullptr, 9},
  };
  for (const Edit& e : edits) {
    if (e.insert) {
      doc.SetCaretIndex(e.paragraph, e.index);
      doc.InsertText(e.insert);
    } else {
      doc.DeleteRange(e.paragraph, 1, e.index + 1, e.toParagraph, 1, 1);
    }
    EditorDocument fresh(&measurer, options);
    fresh.InsertText(doc.GetText());
    ASSERT_EQ(doc.CountParagraphs(), fresh.CountParagraphs());
    for (int p = 1; p <= fresh.CountParagraphs(); ++p) {
      EXPECT_EQ(doc.Paragraph(p)->top, fresh.Paragraph(p)->top) << "paragraph " << p;
      EXPECT_EQ(Lines(doc, p), Lines(fresh, p)) << "paragraph " << p;
    }
    EXPECT_EQ(doc.ContentBottom(), fresh.ContentBottom());
  }
}

TEST(EditorLayout, NewParagraphsArePlacedEvenWhereAStaleTopLooksRight) {
  // New paragraphs start with top 0; here the second one belongs exactly there, and placing
  // must still go on to the third.
  FixedMeasurer measurer;
  EditorDocumentOptions options = DocOptions(true, 25);
  options.textRect.top = -14;
  options.paragraphSpacing = 2;
  EditorDocument doc(&measurer, options);
  doc.InsertText("ab");
  doc.SetCaretIndex(1, 1);
  // With the caret after a, the insert leaves "a", "x" and "qb". Paragraph 1 at -14 is 12 high, so
  // paragraph 2 belongs at -14 + 12 + 2 = 0 and paragraph 3 at 14.
  doc.InsertText("\r\nx\r\nq");
  ASSERT_EQ(doc.CountParagraphs(), 3);
  EXPECT_EQ(doc.Paragraph(2)->top, 0);
  EXPECT_EQ(doc.Paragraph(3)->top, 0 + 12 + 2);
}

TEST(EditorLayout, AnEditAfterTheTextAreaChangedRewrapsItsWholeParagraph) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 100));
  doc.InsertText("abcdef");
  doc.textRect.right = 25;  // a new padding, say, without a relayout
  // Relayout never applied the new width, yet the edit wraps the whole paragraph at 25, not just
  // the touched line.
  doc.InsertText("g");
  EXPECT_EQ(Lines(doc, 1), (std::vector<LineShape>{{1, 2}, {3, 4}, {5, 6}, {7, 7}}));
}

TEST(EditorLayout, TypingMeasuresOnlyTheNewCharacter) {
  FixedMeasurer measurer;
  EditorDocument doc(&measurer, DocOptions(true, 200));
  doc.InsertText(Text(5000, 'a') + "\r\n" + Text(3000, 'b'));
  // Counting restarts here, so only the measuring caused by the next inserts is seen.
  measurer.calls = 0;
  doc.InsertText("c");
  // Only the typed c is measured; the 8000 existing characters keep their widths.
  EXPECT_EQ(measurer.calls, 1);
  doc.InsertText("\r");  // splitting keeps the moved characters' widths
  EXPECT_EQ(measurer.calls, 1);
}

}  // namespace
}  // namespace tovik
