/*
 * Converts between OLE dates (days since 1899-12-30), calendar fields, Unix timestamp texts and
 * formatted strings. Internally a date becomes linear seconds from the OLE epoch, so arithmetic
 * and splitting avoid the OLE form of earlier dates, where the fraction of a negative day counts
 * forward. DaysFromCivil and its inverse in Split move between day counts and calendar fields.
 * Unix timestamps count from kUnixEpoch, and millisecond timestamps are rendered through the
 * script host's Date object. Formatting uses either fixed two-digit fields or the user locale's
 * date and time pictures.
 */
#include "services/date_time.h"

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services/encoding.h"
#include "services/http_date.h"
#include "services/script_host.h"
#include "services/text_search.h"

namespace tovik {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// Days since 1970-01-01 in the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, long long month, long long day) {
  // Counts years from March, so the leap day falls at a year's end; January and February count
  // with the previous year.
  year -= month <= 2;
  // Eras of 400 years hold 146097 days each; subtracting 399 makes the division floor for negative
  // years.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yoe = year - era * 400;
  // Day within the March-based year: (153 * m + 2) / 5 gives the days before month m, counted from
  // March.
  const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The shift makes 1970-01-01 day 0: DaysFromCivil(1970, 1, 1) gives era 4, yoe 369, doy 306, doe
  // 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// Negative, because 1899 lies before 1970; subtracting it turns a day count since 1970 into an OLE
// day number.
const long long kOleEpochDay = DaysFromCivil(1899, 12, 30);

// OLE dates before 1899-12-30 keep the time of day as a positive fraction of a negative day.
double ToLinearSeconds(DateTime value) {
  // Example: -1.25 gives day -1 and fraction 0.25, so -86400 + 21600 = -64800 seconds, which is
  // 06:00 of the day before the epoch.
  const double day = value >= 0 ? std::floor(value) : std::ceil(value);
  const double fraction = std::fabs(value - day);
  return day * kSecondsPerDay + fraction * kSecondsPerDay;
}

DateTime FromLinearSeconds(double seconds) {
  const double day = std::floor(seconds / kSecondsPerDay);
  const double fraction = (seconds - day * kSecondsPerDay) / kSecondsPerDay;
  // Inverse of ToLinearSeconds: -64800 gives day -1 and fraction 0.25, and with the day negative
  // the result is -1.25 again.
  return day >= 0 ? day + fraction : day - fraction;
}

struct DateParts {
  int year, month, day, hour, minute, second, millisecond;
};

DateParts Split(DateTime value) {
  // Rounds to whole milliseconds first, so a date stored a hair below a second shows that second
  // rather than the one before.
  const long long totalMs = std::llround(ToLinearSeconds(value) * 1000.0);
  long long days = totalMs / 86400000;
  long long msOfDay = totalMs % 86400000;
  // Division truncates toward zero, so a negative remainder is moved into the previous day to keep
  // msOfDay within 0..86399999.
  if (msOfDay < 0) {
    msOfDay += 86400000;
    days -= 1;
  }
  // Civil date from the day count, counted from 0000-03-01.
  const long long z = days + kOleEpochDay + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  // In a March-based year, January and February belong to the next calendar year.
  if (m <= 2) y += 1;
  DateParts parts;
  parts.year = static_cast<int>(y);
  parts.month = static_cast<int>(m);
  parts.day = static_cast<int>(d);
  parts.hour = static_cast<int>(msOfDay / 3600000);
  parts.minute = static_cast<int>(msOfDay / 60000 % 60);
  parts.second = static_cast<int>(msOfDay / 1000 % 60);
  parts.millisecond = static_cast<int>(msOfDay % 1000);
  return parts;
}

Text TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// Timestamps count from 08:00 on 1970-01-01 as a local DateTime, not from midnight.
const DateTime kUnixEpoch = MakeDateTime(1970, 1, 1, 8, 0, 0);

// Leading blanks, a sign, then ASCII or full-width digits up to the first other character.
bool ReadSecondsText(const Text& text, long long* seconds) {
  // Decoded to UTF-16 so that full-width digits and the ideographic space, two bytes each in GBK,
  // become single code units.
  const std::wstring wide = ToWide(text, kCodePageGbk);
  std::size_t i = 0;
  while (i < wide.size() && (wide[i] == L' ' || wide[i] == L'\t' || wide[i] == 0x3000)) ++i;
  bool negative = false;
  if (i < wide.size() && (wide[i] == L'-' || wide[i] == L'+')) negative = wide[i++] == L'-';
  long long value = 0;
  bool any = false;
  for (; i < wide.size(); ++i) {
    int digit;
    if (wide[i] >= L'0' && wide[i] <= L'9') {
      digit = wide[i] - L'0';
    } else if (wide[i] >= 0xFF10 && wide[i] <= 0xFF19) {
      digit = wide[i] - 0xFF10;
    } else {
      break;
    }
    value = value * 10 + digit;
    any = true;
  }
  *seconds = negative ? -value : value;
  return any;
}

// Passes only an optional leading "-" followed by at least one ASCII digit; "" and "-" both fail.
bool IsMillisecondText(const Text& text) {
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// An unknown name comes back unchanged, so the result still holds a field.
Text MonthNumber(const Text& name) {
  for (int i = 0; i < 12; ++i) {
    if (name == kMonthAbbreviations[i]) return std::to_string(i + 1);
  }
  return name;
}

Text MillisecondTimestampToText(const Text& timestamp) {
  if (!IsMillisecondText(timestamp)) return {};
  ScriptHost host;
  if (!host.ScriptObject()) return {};
  // Defines a helper that builds a Date at the given milliseconds; its text form is then split at
  // blanks.
  host.ExecuteStatement(
      "function timea(ms) { var d = new Date(); d.setTime(ms); return d; }");
  const Text dateText = host.Run("timea", {Variant(std::strtod(timestamp.c_str(), nullptr))});
  // weekday, month name, day, time, zone, year
  Array<Text> fields;
  for (const Text& field : SplitText(dateText, " ")) {
    if (!field.empty()) fields.Append(field);
  }
  // Array indices start at 1, so fields[6] is the year and fields[2] the month name.
  if (fields.Count() < 6) return {};
  return fields[6] + "-" + MonthNumber(fields[2]) + "-" + fields[3] + " " + fields[4];
}

bool ToSystemTime(DateTime value, SYSTEMTIME* time) {
  return VariantTimeToSystemTime(value, time) != FALSE;
}

}  // namespace

const char* const kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Gregorian leap rule: 1900 gives February 28 days, 2000 gives 29.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Out-of-range fields are clamped, not rejected: day 31 of month 4 becomes 30, and hour 25
  // becomes 23.
  year = std::clamp(year, 100, 9999);
  month = std::clamp(month, 1, 12);
  day = std::clamp(day, 1, DaysInMonth(year, month));
  hour = std::clamp(hour, 0, 23);
  minute = std::clamp(minute, 0, 59);
  second = std::clamp(second, 0, 59);
  const double days = static_cast<double>(DaysFromCivil(year, month, day) - kOleEpochDay);
  return FromLinearSeconds(days * kSecondsPerDay + hour * 3600.0 + minute * 60.0 + second);
}

DateTime LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The milliseconds, which MakeDateTime cannot take, are added as a fraction of a second.
  return AddSeconds(MakeDateTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                                 now.wSecond),
                    now.wMilliseconds / 1000.0);
}

DateTime AddSeconds(DateTime dateTime, double seconds) {
  return FromLinearSeconds(ToLinearSeconds(dateTime) + seconds);
}

DateTime ParseHttpDate(const Text& httpDate) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  HttpDateParts parts;
  // On a failed read the default parts are used, and MakeDateTime clamps them into range.
  if (!ReadHttpDate(httpDate, now.wYear, &parts)) parts = HttpDateParts{};
  // The parsed fields are shifted eight hours later.
  return AddSeconds(MakeDateTime(parts.year, parts.month, parts.day, parts.hour, parts.minute,
                                 parts.second),
                    8 * 3600.0);
}

Text ToUnixTimestampText(const UnixTimestampOptions& options) {
  const DateTime at = options.at ? *options.at : LocalNow();
  SYSTEMTIME time = {};
  ToSystemTime(at, &time);
  char milliseconds[8];
  std::snprintf(milliseconds, sizeof milliseconds, "%03u", static_cast<unsigned>(time.wMilliseconds % 1000));

  // The tolerance absorbs the rounding of a date stored as a fraction of a day; it works
  // toward zero, so that a whole second before the epoch is not cut to the one after it.
  const double elapsed = ToLinearSeconds(at) - ToLinearSeconds(kUnixEpoch);
  // Example: an elapsed time of 4.9999999 becomes 5.0000057 and truncates to 5; -5.0000001 gives
  // -5, not -6.
  const double whole = std::trunc(std::fabs(elapsed) + 0.0000058);
  Text seconds = std::to_string(static_cast<long long>(elapsed < 0 ? -whole : whole));
  // zeroFill pads to ten digits, so 12345 becomes 0000012345; secondsOnly then keeps at most ten
  // characters.
  if (options.zeroFill && seconds.size() < 10) seconds.insert(0, 10 - seconds.size(), '0');
  if (options.secondsOnly) return seconds.substr(0, 10);
  // Three millisecond digits follow, so a ten-digit second count gives a 13-digit text.
  return seconds + milliseconds;
}

Text UnixTimestampToText(const Text& timestamp) {
  // Only a text of exactly ten bytes is read as seconds; any other length takes the millisecond
  // path.
  if (timestamp.size() != 10) return MillisecondTimestampToText(timestamp);
  long long seconds = 0;
  if (!ReadSecondsText(timestamp, &seconds)) return {};
  const DateTime at = AddSeconds(kUnixEpoch, static_cast<double>(seconds));
  // The locale's ITIME value 1 selects the 24-hour HH picture; any other value selects the 12-hour
  // hh picture.
  return FormatSystemDateTime(at, "yyyy-MM-dd ", LocaleUses24Hour() == 1 ? "HH:mm:ss" : "hh:mm:ss");
}

Text FormatDateTime(DateTime dateTime, const DateTimeLayout& layout) {
  const DateParts parts = Split(dateTime);
  const Text date = std::to_string(parts.year) + layout.dateSeparator + TwoDigits(parts.month) +
                    layout.dateSeparator + TwoDigits(parts.day);
  const Text time = TwoDigits(parts.hour) + layout.timeSeparator + TwoDigits(parts.minute) +
                    layout.timeSeparator + TwoDigits(parts.second);
  // Layout 1 gives the time only, 2 the date only, 3 the date and time with a blank between them,
  // 4 both with nothing between; any other value gives "".
  switch (layout.layout) {
    case 1: return time;
    case 2: return date;
    case 3: return date + " " + time;
    case 4: return date + time;
    default: return {};
  }
}

Text FormatSystemDateTime(DateTime dateTime, const Text& datePicture, const Text& timePicture,
                          bool force24Hours) {
  SYSTEMTIME time = {};
  if (!ToSystemTime(dateTime, &time)) return {};
  char buffer[50];
  Text out;
  // A picture shorter than three bytes is skipped, as is a part whose formatting fails, for
  // example by overflowing the 50-byte buffer.
  if (datePicture.size() >= 3 &&
      GetDateFormatA(LOCALE_USER_DEFAULT, 0, &time, datePicture.c_str(), buffer, sizeof buffer) > 0) {
    out += buffer;
  }
  if (timePicture.size() >= 3 &&
      GetTimeFormatA(LOCALE_USER_DEFAULT, force24Hours ? TIME_FORCE24HOURFORMAT : 0, &time,
                     timePicture.c_str(), buffer, sizeof buffer) > 0) {
    out += buffer;
  }
  return out;
}

int LocaleUses24Hour() {
  char buffer[4] = {};
  // Returns 0 when the query fails, as for a 12-hour locale.
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ITIME, buffer, sizeof buffer) <= 0) return 0;
  return std::atoi(buffer);
}

}  // namespace tovik
