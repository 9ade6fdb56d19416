// A single line far wider than the text area: the advances kept across edits, and the
// characters found near an x range, against sums and scans made from scratch.
#include <gtest/gtest.h>

#include <random>

#include "tests/ui/controls/editor_fixture.h"

namespace tovik {
namespace {

using test::DocOptions;
using test::FixedMeasurer;

// Each character's advance from the line's start, added up from the widths alone.
std::vector<int> AdvancesFromScratch(const ParagraphRecord& para) {
  std::vector<int> sums;
  int x = 0;
  for (float width : para.charWidths) {
    x = static_cast<int>(static_cast<float>(x) + width);
    sums.push_back(x);
  }
  return sums;
}

// Fractional widths, so that truncating after each addition matters.
FixedMeasurer FractionalMeasurer() { return FixedMeasurer(7.6f, 15.3f); }

TEST(EditorLongLine, EditsAnywhereKeepTheAdvancesOfTheWholeLine) {
  FixedMeasurer measurer = FractionalMeasurer();
  EditorDocument doc(&measurer, DocOptions(false, 200, 20));
  Text start;
  for (int i = 0; i < 300; ++i) start += i % 3 == 0 ? "汉" : "ab";
  doc.SetText(start);
  std::mt19937 random(4901);
  const Text pieces[] = {"x", "汉", "ab汉", "0123456789"};
  for (int step = 0; step < 400; ++step) {
    const int count = doc.CharCount(1);
    const int at = static_cast<int>(random() % static_cast<unsigned>(count + 1));
    if (random() % 2 == 0 || count < 20) {
      doc.InsertText(pieces[random() % std::size(pieces)], 1, at);
    } else {
      const int first = std::max(at, 1);
      const int last = std::min(count, first + static_cast<int>(random() % 5));
      doc.DeleteChars(1, first, last);
    }
    const ParagraphRecord& para = *doc.Paragraph(1);
    const std::vector<int> expected = AdvancesFromScratch(para);
    ASSERT_EQ(para.lineX, expected) << "step " << step;
    ASSERT_EQ(para.LineCount(), 1);
    ASSERT_EQ(para.lines[0].width, expected.empty() ? 0 : expected.back()) << "step " << step;
    ASSERT_EQ(para.lines[0].lastChar, para.CharCount());
  }
}

TEST(EditorLongLine, ThePointsOfAColumnRangeAreThoseOfTheWholeLine) {
  FixedMeasurer measurer = FractionalMeasurer();
  for (int alignment : {0, 1, 2}) {
    EditorDocumentOptions options = DocOptions(false, 200, 20);
    options.alignment = alignment;
    options.textRect.left = 7;
    for (const Text& text : {Text("a汉bc"), Text(500, 'w')}) {  // fitting and far too wide
      EditorDocument doc(&measurer, options);
      doc.SetText(text);
      doc.scrollX = text.size() > 100 ? 1234 : 0;
      std::vector<CharPoint> whole;
      ASSERT_EQ(doc.CharPoints(1, 1, whole), 1);
      ASSERT_EQ(static_cast<int>(whole.size()), doc.CharCount(1));
      const int n = doc.CharCount(1);
      // Each point lies the widths before it, added up from scratch, right of the first.
      const std::vector<int> advances = AdvancesFromScratch(*doc.Paragraph(1));
      for (int c = 2; c <= n; ++c) {
        ASSERT_EQ(whole[static_cast<std::size_t>(c - 1)].x - whole[0].x,
                  static_cast<float>(advances[static_cast<std::size_t>(c - 2)]));
      }
      for (auto [first, last] : {std::pair{1, n}, std::pair{2, 3}, std::pair{n, n},
                                 std::pair{-4, 2}, std::pair{n - 1, n + 9}, std::pair{3, 2}}) {
        std::vector<CharPoint> part;
        ASSERT_EQ(doc.CharPointsBetween(1, 1, first, last, part), 1);
        const int from = std::max(first, 1), to = std::min(last, n);
        ASSERT_EQ(static_cast<int>(part.size()), std::max(to - from + 1, 0))
            << alignment << " " << first << ".." << last;
        for (int c = from; c <= to; ++c) {
          EXPECT_EQ(part[static_cast<std::size_t>(c - from)].x, whole[static_cast<std::size_t>(c - 1)].x);
          EXPECT_EQ(part[static_cast<std::size_t>(c - from)].y, whole[static_cast<std::size_t>(c - 1)].y);
        }
      }
    }
  }
}

TEST(EditorLongLine, TheColumnsNearARangeAreThoseAScanFinds) {
  FixedMeasurer measurer = FractionalMeasurer();
  EditorDocument doc(&measurer, DocOptions(false, 200, 20));
  Text text;
  for (int i = 0; i < 1000; ++i) text += i % 7 == 0 ? "汉" : "q";
  doc.SetText(text);
  std::vector<CharPoint> points;
  doc.CharPoints(1, 1, points);
  const ParagraphRecord& para = *doc.Paragraph(1);
  std::mt19937 random(4902);
  for (int step = 0; step < 300; ++step) {
    doc.scrollX = static_cast<int>(random() % 9000);
    points.clear();
    doc.CharPoints(1, 1, points);
    const int left = static_cast<int>(random() % 300) - 50;
    const int right = left + static_cast<int>(random() % 250) - 20;
    const int margin = static_cast<int>(random() % 40);
    // A character counts when its span [x, x + advance] meets [left - margin, right + margin].
    int first = 0, last = -1;
    for (int c = 1; c <= para.CharCount(); ++c) {
      const int x = static_cast<int>(points[static_cast<std::size_t>(c - 1)].x);
      const int end = x + para.lineX[static_cast<std::size_t>(c - 1)] -
                      (c > 1 ? para.lineX[static_cast<std::size_t>(c - 2)] : 0);
      if (end >= left - margin && x <= right + margin) {
        if (first == 0) first = c;
        last = c;
      }
    }
    int foundFirst = -7, foundLast = -7;
    doc.ColumnsNear(1, 1, left, right, margin, &foundFirst, &foundLast);
    if (last < first) {
      EXPECT_GT(foundFirst, foundLast) << "step " << step;
    } else {
      EXPECT_EQ(foundFirst, first) << "step " << step;
      EXPECT_EQ(foundLast, last) << "step " << step;
    }
  }
  // An empty line has no columns near anything.
  EditorDocument empty(&measurer, DocOptions(false, 200, 20));
  int first = -7, last = -7;
  empty.ColumnsNear(1, 1, -1000, 1000, 10, &first, &last);
  EXPECT_GT(first, last);
}

}  // namespace
}  // namespace tovik
