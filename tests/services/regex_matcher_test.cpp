#include "services/regex_matcher.h"

#include <gtest/gtest.h>

namespace tovik {
namespace {

TEST(RegexMatcher, DigitsAmongLetters) {
  RegexMatcher regex;
  ASSERT_TRUE(regex.Execute("[0-9]", "a1b2c3"));
  ASSERT_EQ(regex.MatchCount(), 3);
  EXPECT_EQ(regex.MatchText(1), "1");
  EXPECT_EQ(regex.MatchText(2), "2");
  EXPECT_EQ(regex.MatchText(3), "3");
  EXPECT_EQ(regex.MatchText(0), "");
  EXPECT_EQ(regex.MatchText(4), "");
  EXPECT_EQ(regex.Pattern(), "[0-9]");
}

TEST(RegexMatcher, OptionsChangeWhatMatches) {
  struct Case {
    const char* pattern;
    const char* subject;
    RegexOptions options;
    int count;
  };
  const Case cases[] = {
      {"abc", "xABCx", {}, 1},
      {"abc", "xABCx", {.caseSensitive = true}, 0},
      {"x=#引号", "x=\"", {.quoteMarker = true}, 1},
      {"x=#引号", "x=\"", {}, 0},
      {"x=#引号", "x=#引号", {}, 1},
      {"^b", "a\nb", {}, 1},
      {"^b", "a\nb", {.multiline = false}, 0},
      {"a", "aaa", {.global = false}, 1},
      {"中", "中文中", {}, 2},
  };
  for (const Case& c : cases) {
    RegexMatcher regex;
    ASSERT_TRUE(regex.Execute(c.pattern, c.subject, c.options)) << c.pattern;
    EXPECT_EQ(regex.MatchCount(), c.count) << c.pattern << " over " << c.subject;
  }
}

TEST(RegexMatcher, PositionsAreByteOffsetsInTheGbkSubject) {
  struct Case {
    const char* pattern;
    const char* subject;
    RegexOptions options;
    int match;
    int position;
  };
  const Case cases[] = {
      {"ab", "汉字ab", {}, 1, 4},
      {"ab", "ab", {}, 1, 0},
      // A differently cased copy just before the match does not move it.
      {"ab", "汉字AB汉ab", {.caseSensitive = true}, 1, 8},
      // Nor does an identical copy a few characters before it.
      {"ab", "汉汉ab ab", {}, 2, 7},
      {"文", "中文中文", {}, 2, 6},
  };
  for (const Case& c : cases) {
    RegexMatcher regex;
    ASSERT_TRUE(regex.Execute(c.pattern, c.subject, c.options));
    int position = -1;
    EXPECT_EQ(regex.MatchText(c.match, &position), c.pattern);
    EXPECT_EQ(position, c.position) << c.subject;
  }
  RegexMatcher regex;
  regex.Execute("x", "abc");
  int position = 0;
  EXPECT_EQ(regex.MatchText(1, &position), "");
  EXPECT_EQ(position, RegexMatcher::kNoPosition);
}

TEST(RegexMatcher, GroupsOfTheCharsetDeclaration) {
  const Text page =
      "<html><head><title>页面</title>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>";
  RegexMatcher regex;
  ASSERT_TRUE(regex.Execute("<meta.+?charset=[^\\w]?([-\\w]+)", page));
  EXPECT_EQ(regex.SubMatchCount(), 1);
  int position = -1;
  EXPECT_EQ(regex.SubMatchText(1, 1, &position), "utf-8");
  EXPECT_EQ(page.substr(static_cast<std::size_t>(position), 5), "utf-8");
  EXPECT_EQ(regex.SubMatchText(1, 2), "");
  EXPECT_EQ(regex.SubMatchText(2, 1), "");
}

TEST(RegexMatcher, ReplaceUsesTheLastExpression) {
  RegexMatcher regex;
  EXPECT_EQ(regex.Replace("#"), "");
  ASSERT_TRUE(regex.Execute("[0-9]", "a1b2"));
  EXPECT_EQ(regex.Replace("#"), "a#b#");
  ASSERT_TRUE(regex.Execute("[0-9]", "a1b2", {.global = false}));
  EXPECT_EQ(regex.Replace("#"), "a#b2");
  ASSERT_TRUE(regex.Execute("(\\w+)@(\\w+)", "名字 user@host"));
  EXPECT_EQ(regex.Replace("$2 at $1"), "名字 host at user");
}

TEST(RegexMatcher, FailuresGiveNothing) {
  RegexMatcher regex;
  EXPECT_EQ(regex.Pattern(), "");
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.SubMatchCount(), 0);
  EXPECT_FALSE(regex.Execute("(", "abc"));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.MatchText(1), "");
  ASSERT_TRUE(regex.Execute("(a)(b)?", "xyz"));
  EXPECT_EQ(regex.MatchCount(), 0);
  EXPECT_EQ(regex.SubMatchCount(), 0);
}

TEST(RegexMatcher, CopiesShareTheMatches) {
  RegexMatcher regex;
  ASSERT_TRUE(regex.Execute("(a)(b)?", "a ab"));
  const RegexMatcher copy = regex;
  EXPECT_EQ(copy.MatchCount(), 2);
  EXPECT_EQ(copy.SubMatchCount(), 2);
  EXPECT_EQ(copy.SubMatchText(2, 2), "b");
}

}  // namespace
}  // namespace tovik
