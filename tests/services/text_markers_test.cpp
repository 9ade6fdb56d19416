#include "services/text_markers.h"

#include <gtest/gtest.h>

#include "services/text_search.h"

namespace tovik {
namespace {

struct MarkerCase {
  const char* text;
  const char* marker;
  int position;
  const char* left;
  const char* right;
};

TEST(TextMarkers, LeftAndRightOfAtBothEnds) {
  const MarkerCase cases[] = {
      {"a=b=c", "=", 0, "a", "c"},
      {"a=b=c", "=", -1, "a=b", "b=c"},
      // An occurrence in the last byte is not seen by the backward searches.
      {"a=b=", "=", 0, "a", "b="},
      {"abc:", ":", -1, "", ""},
      {"abc", "x", 0, "", ""},
      {"", "=", 0, "", ""},
      {"a==b", "==", 0, "a", "b"},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.marker + " @" + std::to_string(c.position));
    EXPECT_EQ(TextLeftOf(c.text, c.marker, {c.position}), c.left);
    EXPECT_EQ(TextRightOf(c.text, c.marker, {c.position}), c.right);
  }
}

TEST(TextMarkers, PositionsCountFromTheStartOrTheEnd) {
  // Forward from position 3 skips the first "=" of "a=b=c=d".
  EXPECT_EQ(TextLeftOf("a=b=c=d", "=", {3}), "a=b");
  // Backward with -2: only the first four bytes, "a=b=", are searched.
  EXPECT_EQ(TextLeftOf("a=b=c=d", "=", {-2}), "a=b");
  // TextRightOf with -3 searches forward from byte 3.
  EXPECT_EQ(TextRightOf("a=b=c=d", "=", {-3}), "c=d");
  EXPECT_EQ(TextRightOf("a=b=c=d", "=", {2}), "c=d");
}

TEST(TextMarkers, CaseIsIgnoredOnlyWhenAsked) {
  EXPECT_EQ(TextLeftOf("abcXYZdef", "xyz"), "");
  EXPECT_EQ(TextLeftOf("abcXYZdef", "xyz", {0, true}), "abc");
  EXPECT_EQ(TextRightOf("abcXYZdef", "xyz", {0, true}), "def");
}

TEST(TextMarkers, NeverMatchAtTheTrailByteOfACharacter) {
  // "乗" is 81 5C in GBK: its trail byte is a backslash. "孮" is 8C 51 ("Q"), "宷" 8C 71 ("q").
  const Text text = "乗\\x";
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(TextRightOf(text, "\\", {-1}), "x");
  EXPECT_EQ(TextLeftOf(text, "\\"), "乗");
  EXPECT_EQ(FindForward("乗", "\\"), -1);
  EXPECT_EQ(FindBackward("乗乗", "\\"), -1);
  // Case folding never reaches a trail byte that looks like a letter.
  EXPECT_EQ(FindForward("孮", "宷", 1, true), -1);
  EXPECT_EQ(FindForward("x孮", "X孮", 1, true), 1);
  // A search that starts on a trail byte still walks the characters from the text's start.
  EXPECT_EQ(FindForward("乗\\", "\\", 2), 3);
}

TEST(TextMarkers, BetweenWithQuoteMarkers) {
  EXPECT_EQ(TextBetween("name=\"v\"", "name=#引号", "#引号"), "v");
  EXPECT_EQ(TextBetween("name=\"v", "name=#引号", "#引号"), "");
  EXPECT_EQ(TextBetween("abc", "x", "c"), "");
  EXPECT_EQ(TextBetween("<a></a>", "<a>", "</a>"), "");
  // The right marker is looked for after the left one, from the start position on.
  EXPECT_EQ(TextBetween("[1] [2]", "[", "]"), "1");
  EXPECT_EQ(TextBetween("[1] [2]", "[", "]", {2}), "2");
  EXPECT_EQ(TextBetween("小时5分钟", "小时", "分钟"), "5");
}

TEST(TextSearch, TrimAndSplit) {
  EXPECT_EQ(TrimBlanks("  　a b　 "), "a b");
  EXPECT_EQ(TrimBlanks("\ta\r\n"), "\ta\r\n");
  EXPECT_EQ(TrimBlanks("   "), "");
  // "啊" is B0 A1: its trail byte followed by A1 is no full-width space.
  EXPECT_EQ(TrimBlanks("啊\xA1"), "啊\xA1");

  const Array<Text> pieces = SplitText("a;;b;", ";");
  ASSERT_EQ(pieces.Count(), 3);
  EXPECT_EQ(pieces[1], "a");
  EXPECT_EQ(pieces[2], "");
  EXPECT_EQ(pieces[3], "b");
  EXPECT_EQ(SplitText("", ";").Count(), 0);
}

}  // namespace
}  // namespace tovik
