/*
 * Tests building, formatting and converting DateTime values. A DateTime is a day count from
 * 1899-12-30, with the time of day as the fraction. HTTP dates and second-resolution Unix
 * timestamps convert with a fixed UTC+8 offset, whatever the machine's zone. Millisecond
 * timestamps go through a script engine that uses the machine's zone. The test registration puts
 * the machine five hours west of UTC, so the two paths give visibly different hours. An HTTP date
 * that cannot be parsed gives a failure value, which shows as 100-01-01 08:00:00.
 */
#include "services/date_time.h"
#include "services/http_date.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace tovik {
namespace {

// Layout 3 is the date, a space, then the time, with "-" and ":" as separators.
Text Full(DateTime value) { return FormatDateTime(value, {"-", ":", 3}); }

// The test registration sets TZ to five hours west of UTC: every conversion below but the
// script path must still take local time to be UTC+8.
TEST(DateTime, TestsRunFiveHoursWestOfUtc) {
  // Bias is UTC minus local time in minutes, so 300 means UTC-5.
  TIME_ZONE_INFORMATION zone;
  GetTimeZoneInformation(&zone);
  ASSERT_EQ(zone.Bias, 300) << "TZ of the test registration did not reach the process";
}

TEST(DateTime, PartsAreClamped) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* text;
  };
  // Each part out of range is moved to the nearest valid value. For example, 31 February 2023
  // becomes the 28th, and 1900 is not a leap year. In the last row but one, year 50 becomes 100,
  // month 13 becomes 12, day 0 becomes 1, hour 25 becomes 23, minute 61 becomes 59 and second -1
  // becomes 0.
  const Case cases[] = {
      {2024, 3, 5, 7, 8, 9, "2024-03-05 07:08:09"},
      {2023, 2, 31, 0, 0, 0, "2023-02-28 00:00:00"},
      {2024, 2, 30, 0, 0, 0, "2024-02-29 00:00:00"},
      {1900, 2, 29, 0, 0, 0, "1900-02-28 00:00:00"},
      {2000, 2, 29, 0, 0, 0, "2000-02-29 00:00:00"},
      {50, 13, 0, 25, 61, -1, "100-12-01 23:59:00"},
      {1899, 12, 29, 6, 0, 0, "1899-12-29 06:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Full(MakeDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second)), c.text);
  }
  // Noon on 1899-12-30 is half a day, and dates before that day are negative.
  EXPECT_DOUBLE_EQ(MakeDateTime(1899, 12, 30, 12), 0.5);
  EXPECT_DOUBLE_EQ(MakeDateTime(1899, 12, 29, 6), -1.25);
}

TEST(DateTime, HttpDatesGainEightHours) {
  // Midnight GMT becomes 08:00, and the eight hours can carry into the next day, as 20:30 on 31
  // December does.
  EXPECT_EQ(Full(ParseHttpDate("Mon, 01 Jan 2024 00:00:00 GMT")), "2024-01-01 08:00:00");
  EXPECT_EQ(Full(ParseHttpDate("Sun, 31 Dec 2023 20:30:15 GMT")), "2024-01-01 04:30:15");
  // Empty, unreadable or incomplete text all give the same failure value.
  EXPECT_EQ(Full(ParseHttpDate("")), "100-01-01 08:00:00");
  EXPECT_EQ(Full(ParseHttpDate("not a date")), "100-01-01 08:00:00");
  EXPECT_EQ(Full(ParseHttpDate("Mon, 01 2024")), "100-01-01 08:00:00");
}

TEST(DateTime, HttpDatesInAllThreeFormsOrTheFailureValue) {
  struct Case {
    const char* text;
    const char* local;  // GMT plus 8 hours
  };
  // Three forms are accepted. The first has a short weekday and a four-digit year with GMT. The
  // second has a full weekday and a two-digit year with dashes. The third has a day padded with a
  // space and the year last. Leading spaces and a trailing "\r" are trimmed, and names match in
  // any case. The rows marked as malformed fail: a wrong year width, no GMT, text after the date,
  // a day the month lacks, hour 24, a form mixed with another, an ISO-style date, and year 0050.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", "1994-11-06 16:49:37"},
      {"Sunday, 06-Nov-94 08:49:37 GMT", "1994-11-06 16:49:37"},
      {"Sun Nov  6 08:49:37 1994", "1994-11-06 16:49:37"},
      {"Thu Feb 29 23:59:59 2024", "2024-03-01 07:59:59"},
      {"  Mon, 01 Jan 2024 00:00:00 GMT\r", "2024-01-01 08:00:00"},
      {"mon, 01 jan 2024 00:00:00 GMT", "2024-01-01 08:00:00"},
      // Malformed or impossible: never some other time.
      {"Sun, 06 Nov 94 08:49:37 GMT", "100-01-01 08:00:00"},
      {"Sun, 06 Nov 1994 08:49:37", "100-01-01 08:00:00"},
      {"Sun, 06 Nov 1994 08:49:37 GMT junk", "100-01-01 08:00:00"},
      {"Sun, 31 Nov 1994 08:49:37 GMT", "100-01-01 08:00:00"},
      {"Sat, 29 Feb 2023 08:49:37 GMT", "100-01-01 08:00:00"},
      {"Sun, 06 Nov 1994 24:00:00 GMT", "100-01-01 08:00:00"},
      {"Sun, 06-Nov-94 08:49:37 GMT", "100-01-01 08:00:00"},
      {"Sunday, 06-Nov-1994 08:49:37 GMT", "100-01-01 08:00:00"},
      {"Sun Nov 6 08:49:37 1994", "100-01-01 08:00:00"},
      {"Sun Nov  6 08:49:37 94", "100-01-01 08:00:00"},
      {"1994-11-06T08:49:37Z", "100-01-01 08:00:00"},
      {"Sun, 06 Nov 0050 08:49:37 GMT", "100-01-01 08:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Full(ParseHttpDate(c.text)), c.local) << c.text;
}

TEST(DateTime, TwoDigitYearsAreNeverMoreThanFiftyYearsAhead) {
  struct Case {
    int currentYear;
    const char* year;
    int expected;
  };
  // Of the century's choices, the year picked is at most 50 years after the current one. In 2026,
  // "76" gives 2076, exactly 50 ahead, but "77" gives 1977, since 2077 would be 51 ahead. In 2099,
  // "00" gives 2100.
  const Case cases[] = {
      {2026, "94", 1994}, {2026, "26", 2026}, {2026, "76", 2076}, {2026, "77", 1977},
      {2099, "00", 2100}, {2099, "50", 2050},
  };
  for (const Case& c : cases) {
    HttpDateParts parts;
    // The current year is passed in, so the cases never depend on the clock.
    ASSERT_TRUE(ReadHttpDate(Text("Monday, 01-Jan-") + c.year + " 00:00:00 GMT", c.currentYear, &parts));
    EXPECT_EQ(parts.year, c.expected) << c.currentYear << " " << c.year;
  }
}

TEST(DateTime, UnixTimestampTexts) {
  const DateTime newYear = MakeDateTime(2024, 1, 1, 8, 0, 0);
  // With the seconds flag the count is in seconds, and without it in milliseconds. 08:00 in UTC+8
  // is midnight UTC, so the count is 1704067200.
  EXPECT_EQ(ToUnixTimestampText({newYear, true}), "1704067200");
  EXPECT_EQ(ToUnixTimestampText({newYear}), "1704067200000");
  // The third flag pads the seconds count to ten digits.
  EXPECT_EQ(ToUnixTimestampText({MakeDateTime(1970, 1, 1, 8, 0, 1), true, true}), "0000000001");
  EXPECT_EQ(ToUnixTimestampText({MakeDateTime(1970, 1, 1, 8, 0, 1), true}), "1");
  // 07:59:59 in UTC+8 is one second before the epoch.
  EXPECT_EQ(ToUnixTimestampText({MakeDateTime(1970, 1, 1, 7, 59, 59), true}), "-1");
  // A date stored a hair below its second still counts that second.
  EXPECT_EQ(ToUnixTimestampText({newYear - 1e-11, true}), "1704067200");
  // With no value given, the text has thirteen characters, the width of a millisecond count.
  EXPECT_EQ(ToUnixTimestampText({}).size(), 13u);
}

TEST(DateTime, SecondTimestampsReadBackInUtcPlusEight) {
  // The second-resolution output uses the locale's clock, so on a 12-hour locale 12:00 UTC plus
  // eight hours shows as 08:00.
  const bool clock24 = LocaleUses24Hour() == 1;
  EXPECT_EQ(UnixTimestampToText("1704110400"),
            clock24 ? "2024-01-01 20:00:00" : "2024-01-01 08:00:00");
  EXPECT_EQ(UnixTimestampToText("0000000001"), "1970-01-01 08:00:01");
  // Leading spaces are accepted: 12345678 seconds is 1970-05-23 21:21:18 UTC, which is 05:21:18 on
  // the 24th in UTC+8.
  EXPECT_EQ(UnixTimestampToText("  12345678"), "1970-05-24 05:21:18");
  // Past 2038 the count still reads as the date it names.
  EXPECT_EQ(UnixTimestampToText("2147483648"), "2038-01-19 11:14:08");
  EXPECT_EQ(UnixTimestampToText("abcdefghij"), "");

  for (const DateTime at : {MakeDateTime(2001, 9, 9, 9, 46, 40), MakeDateTime(2024, 2, 29, 23, 59, 59)}) {
    const Text text = UnixTimestampToText(ToUnixTimestampText({at, true}));
    // A round trip through seconds matches the system picture with the locale's hour style, and
    // matches Full only on a 24-hour locale.
    EXPECT_EQ(text, FormatSystemDateTime(at, "yyyy-MM-dd ", clock24 ? "HH:mm:ss" : "hh:mm:ss"));
    if (clock24) {
      EXPECT_EQ(text, Full(at));
    }
  }
}

TEST(DateTime, MillisecondTimestampsGoThroughTheScriptEngineInTheMachinesZone) {
  // 1704067200000 is midnight UTC on 2024-01-01, read here at UTC-5. The engine's text does not
  // pad the month, as "2024-2-29" shows.
  EXPECT_EQ(UnixTimestampToText("1704067200000"), "2023-12-31 19:00:00");
  EXPECT_EQ(UnixTimestampToText("1709251199000"), "2024-2-29 18:59:59");
  EXPECT_EQ(UnixTimestampToText("-1000"), "1969-12-31 18:59:59");
  // A count with trailing letters, a doubled sign, or nothing at all gives empty text.
  EXPECT_EQ(UnixTimestampToText("17040672000ab"), "");
  EXPECT_EQ(UnixTimestampToText("--1"), "");
  EXPECT_EQ(UnixTimestampToText(""), "");
}

TEST(DateTime, FixedLayouts) {
  const DateTime at = MakeDateTime(2024, 3, 5, 7, 8, 9);
  // The default layout gives only the time.
  EXPECT_EQ(FormatDateTime(at), "07:08:09");
  EXPECT_EQ(FormatDateTime(at, {"-", ":", 2}), "2024-03-05");
  EXPECT_EQ(FormatDateTime(at, {"-", ":", 3}), "2024-03-05 07:08:09");
  EXPECT_EQ(FormatDateTime(at, {"-", ":", 4}), "2024-03-0507:08:09");
  EXPECT_EQ(FormatDateTime(at, {"/", ".", 3}), "2024/03/05 07.08.09");
  // Only the first separator appears in a date-only layout, even when it is double-byte.
  EXPECT_EQ(FormatDateTime(at, {"年", "时", 2}), "2024年03年05");
  EXPECT_EQ(FormatDateTime(at, {"-", ":", 5}), "");
}

TEST(DateTime, SystemPictures) {
  const DateTime at = MakeDateTime(2024, 3, 5, 17, 8, 9);
  EXPECT_EQ(FormatSystemDateTime(at, "yy", "HH:mm:ss"), "17:08:09");
  EXPECT_EQ(FormatSystemDateTime(at, "yyyy/MM/dd ", "hh"), "2024/03/05 ");
  // With the fourth argument set, the "hh" picture gives 17 rather than a 12-hour value.
  EXPECT_EQ(FormatSystemDateTime(at, "yyyy-MM-dd ", "hh:mm:ss", true), "2024-03-05 17:08:09");
  // A part that does not fit its 50-byte buffer is left out.
  EXPECT_EQ(FormatSystemDateTime(at, "yyyy-MM-dd yyyy-MM-dd yyyy-MM-dd yyyy-MM-dd yyyy-MM-dd ", "HH:mm"), "17:08");
}

}  // namespace
}  // namespace tovik
