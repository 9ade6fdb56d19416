/*
 * Tests the GBK-aware counting, cutting and filtering helpers. A character, whether single or
 * double byte, counts one and a control character counts half. A lead byte with no trail byte is
 * never counted as a character. Each cut is checked by converting it through code page 936 and
 * back.
 */
#include "services/char_counting.h"

#include <gtest/gtest.h>

#include "services/encoding.h"

namespace tovik {
namespace {

TEST(CharCounting, FullWidthLength) {
  struct Case {
    Text text;
    // The value reported when the text counts less: the empty text with minimum 1 gives 1, while
    // "abc" with minimum 1 still gives 3.
    std::optional<int> minimum;
    int expected;
  } cases[] = {
      {"a汉", {}, 2},
      {"", 1, 1},
      {"", {}, 0},
      {"abc", 1, 3},
      {"倒计时 12", {}, 6},
      {"\x01\x02汉", {}, 2},  // control characters count half each
      {"\x01汉", {}, 1},
      {"ab\xBA", {}, 2},      // a lead byte without its trail byte is no character
  };
  // The half counts are added, then the total is dropped to a whole number: "\x01汉" is 1.5 and is
  // reported as 1.
  for (const Case& c : cases) {
    EXPECT_EQ(FullWidthLength(c.text, c.minimum), c.expected) << c.text;
  }
}

TEST(CharCounting, CutsNeverSplitADoubleByteCharacter) {
  struct Case {
    Text text;
    int n;
    Text left;
    Text right;
  } cases[] = {
      {"abcdef", 2, "ab", "ef"},
      {"汉字ab", 3, "汉字a", "字ab"},
      {"\x01汉", 1, "\x01", "汉"},             // a control character before: half a character
      {"\x01\x01\x01汉", 2, "\x01\x01\x01", "\x01\x01汉"},
      {"a\x01汉", 2, "a\x01", "\x01汉"},
      {"\xA3\xC1" "b", 2, "Ab", "Ab"},          // full-width forms come back half-width
      {"ab\xBA", 1, "a", "b"},
      {"ab", 0, "", ""},
      {"ab", 9, "ab", "ab"},
  };
  // A left cut stops before any character that would take it past n: for "a\x01汉" and 2 the piece
  // is 1.5 characters, since 汉 would make 2.5. The right cut counts back from the end in the same
  // way.
  for (const Case& c : cases) {
    EXPECT_EQ(LeftCharacters(c.text, c.n), c.left) << c.text << " " << c.n;
    EXPECT_EQ(RightChars(c.text, c.n), c.right) << c.text << " " << c.n;
    for (const Text& cut : {LeftCharacters(c.text, c.n), RightChars(c.text, c.n)}) {
      // Every piece converts back whole: no lead byte without its trail.
      EXPECT_EQ(FromWide(ToWide(cut, 936), 936), cut) << c.text;
    }
  }
}

TEST(CharCounting, Filters) {
  struct Case {
    Text text;
    Text doubleOnly, singleOnly, lettersOnly, noLetters, digitsOnly, noDigits;
  } cases[] = {
      {"1汉a2B", "汉", "1a2B", "a", "1汉2B", "12", "汉aB"},
      {"", "", "", "", "", "", ""},
      {"x\xBA", "", "x", "x", "\xBA", "", "x\xBA"},
  };
  // The lone lead byte in "x\xBA" is dropped by both double-byte filters, but the letter and digit
  // filters keep it with the other non-matching characters.
  for (const Case& c : cases) {
    EXPECT_EQ(FilterDoubleByteChars(c.text, true), c.doubleOnly) << c.text;
    EXPECT_EQ(FilterDoubleByteChars(c.text, false), c.singleOnly) << c.text;
    // Only lowercase letters count as letters here: "B" in "1汉a2B" is kept by the dropping filter.
    EXPECT_EQ(FilterLowercaseLetters(c.text, true), c.lettersOnly) << c.text;
    EXPECT_EQ(FilterLowercaseLetters(c.text, false), c.noLetters) << c.text;
    EXPECT_EQ(FilterDigits(c.text, true), c.digitsOnly) << c.text;
    EXPECT_EQ(FilterDigits(c.text, false), c.noDigits) << c.text;
  }
}

}  // namespace
}  // namespace tovik
