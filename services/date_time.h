// Date-times, HTTP dates and Unix timestamps.
//
// A DateTime is an OLE Automation date in local time. Local time is taken to be UTC+8 whatever
// the machine's zone: the Unix epoch is the local 1970-01-01 08:00:00 and an HTTP date gains
// eight hours. Only the millisecond path of UnixTimestampToText runs in the script engine,
// which applies the machine's own zone.
#pragma once

#include <optional>

#include "services/bytes.h"

namespace tovik {

using DateTime = double;

// "Jan" to "Dec".
extern const char* const kMonthAbbreviations[12];
// Days of a month (1-12) of the Gregorian calendar.
int DaysInMonth(int year, int month);

// Parts are clamped: year 100-9999, month 1-12, day 1 to the month's length, hour 0-23,
// minute and second 0-59.
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The machine's local time now, to the millisecond.
DateTime LocalNow();
// Whole seconds added (negative to go back).
DateTime AddSeconds(DateTime dateTime, double seconds);

// The GMT time of an HTTP date plus 8 hours; an unreadable text gives 0100-01-01 08:00:00.
DateTime ParseHttpDate(const Text& httpDate);

struct UnixTimestampOptions {
  std::optional<DateTime> at;  // now when not given
  bool secondsOnly = false;    // 10 digits instead of 13 with milliseconds
  bool zeroFill = false;       // zeros in front up to 10 digits
};
Text ToUnixTimestampText(const UnixTimestampOptions& options = {});

// 10 bytes: seconds, shown with the system's date and time pictures. Digits only (one minus
// sign allowed): milliseconds, converted by the script engine. Anything else gives "".
Text UnixTimestampToText(const Text& timestamp);

struct DateTimeLayout {
  Text dateSeparator = "-";
  Text timeSeparator = ":";
  int layout = 1;  // 1 time, 2 date, 3 date blank time, 4 date and time without a blank
};
Text FormatDateTime(DateTime dateTime, const DateTimeLayout& layout = {});

// Date text of the date picture followed by time text of the time picture; a picture shorter
// than 3 bytes, or a part longer than 49 bytes, gives no text for that part.
Text FormatSystemDateTime(DateTime dateTime, const Text& datePicture, const Text& timePicture,
                          bool force24Hours = false);
// 1 when the user's locale uses a 24-hour clock, 0 for 12 hours or when it cannot be read.
int LocaleUses24Hour();

}  // namespace tovik
