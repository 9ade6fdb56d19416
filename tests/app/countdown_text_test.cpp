/*
 * Checks the countdown's text helpers as plain functions with no window: seconds turned into
 * readable text and into three digit-box strings, the digit font fitted to its text, typed boxes
 * read back into seconds, one digit padded, and the upper-limit check. Most tests walk a table of
 * inputs and expected results and stream the input on failure.
 */
#include "app/countdown_text.h"

#include <gtest/gtest.h>

namespace tovik::test {
namespace {

TEST(CountdownText, FormatDurationLeavesOutZeroPartsAndIgnoresTheSign) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {3725, "1时2分5秒"},  {3605, "1时5秒"},   {60, "1分"},
      {90061, "1天1时1分1秒"}, {0, ""},           {-3725, "1时2分5秒"},
      {86400, "1天"},       {59, "59秒"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
  }
}

// Hours are not capped at 24 or at two digits: 90061 is 25 hours, 1 minute and 1 second, and
// 360000 gives "100". The sign is dropped, so -61 shows 00 01 01.
TEST(CountdownText, DigitBoxesShowTwoDigitsAndTheHoursInFull) {
  const struct {
    std::int64_t seconds;
    DigitTexts digits;
  } cases[] = {
      {3605, {"01", "00", "05"}},   {3725, {"01", "02", "05"}}, {0, {"00", "00", "00"}},
      {59, {"00", "00", "59"}},     {-61, {"00", "01", "01"}},  {86399, {"23", "59", "59"}},
      {90061, {"25", "01", "01"}},  {360000, {"100", "00", "00"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DigitTextsFor(c.seconds), c.digits) << c.seconds;
  }
}

TEST(CountdownText, AThirdDigitShrinksTheFontToFitTheBox) {
  // The expected sizes match size × 2 / length, truncated, once the text passes two characters:
  // 100 × 2 / 3 = 66 and 200 × 2 / 4 = 100.
  EXPECT_EQ(DigitFontSizeForText(100, "25"), 100);
  EXPECT_EQ(DigitFontSizeForText(100, "7"), 100);
  EXPECT_EQ(DigitFontSizeForText(100, "100"), 66);
  EXPECT_EQ(DigitFontSizeForText(200, "1000"), 100);
}

TEST(CountdownText, TypedTimesReadAsLeadingIntegers) {
  EXPECT_EQ(SecondsOf({"01", "02", "03"}), 3723);
  // Each box is read up to its first non-digit: "" and "x" count as 0, "5.9" as 5, and a leading
  // minus is kept, so "-5" minutes take off 300 seconds.
  EXPECT_EQ(SecondsOf({"", "x", "5.9"}), 5);
  EXPECT_EQ(SecondsOf({"0", "-5", "0"}), -300);
  EXPECT_EQ(SecondsOf({"100", "0", "0"}), 360000);
}

TEST(CountdownText, OnlyASingleByteIsPadded) {
  EXPECT_EQ(PadDigit("7"), "07");
  // Any single byte gets a leading "0"; empty and two-byte texts come back unchanged.
  EXPECT_EQ(PadDigit("-"), "0-");
  EXPECT_EQ(PadDigit(""), "");
  EXPECT_EQ(PadDigit("07"), "07");
  EXPECT_EQ(PadDigit("一"), "一") << "one GBK character is two bytes";
}

TEST(CountdownText, LimitsAreUpperLimitsOnly) {
  // The limits are 24 hours, 60 minutes and 60 seconds inclusive; negative or non-numeric parts
  // pass because only the upper bound is checked.
  EXPECT_TRUE(TimeInRange({"24", "60", "60"}));
  EXPECT_FALSE(TimeInRange({"25", "00", "00"}));
  EXPECT_FALSE(TimeInRange({"00", "61", "00"}));
  EXPECT_FALSE(TimeInRange({"00", "00", "61"}));
  EXPECT_TRUE(TimeInRange({"-99", "-5", "abc"}));
}

}  // namespace
}  // namespace tovik::test
