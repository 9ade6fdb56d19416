/*
 * Parses an HTTP date by trying the three accepted grammars in turn on the trimmed text, each with
 * a fresh Reader. Reader moves a cursor forward on each matching token and returns false or 0 on a
 * mismatch, so each grammar is a chain of && steps. A grammar succeeds only if it consumes the
 * whole text and its fields name a real calendar moment; otherwise the next one is tried, and the
 * output is written only on success.
 */
#include "services/http_date.h"

#include <cstring>

#include "services/date_time.h"

namespace tovik {
namespace {

// ASCII-only comparison ignoring case of a length-delimited run against a NUL-terminated name;
// lengths must match, so Sun does not equal Sunday.
bool EqualsIgnoringCase(const char* a, std::size_t aSize, const char* b) {
  if (std::strlen(b) != aSize) return false;
  for (std::size_t i = 0; i < aSize; ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

class Reader {
 public:
  explicit Reader(const Text& text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }

  // Exact, case-sensitive match at the cursor; the cursor moves only on success.
  bool Literal(const char* expected) {
    const std::size_t size = std::strlen(expected);
    if (text_.compare(at_, size, expected) != 0) return false;
    at_ += size;
    return true;
  }

  // Exactly `count` digits.
  bool Digits(int count, int* value) {
    *value = 0;
    // On failure the cursor is left past the digits already read; ReadHttpDate discards the Reader
    // after any failed step.
    for (int i = 0; i < count; ++i, ++at_) {
      if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9') return false;
      *value = *value * 10 + (text_[at_] - '0');
    }
    return true;
  }

  // The 1-based index of the name among `names` that the next letters spell, case aside.
  int Name(const char* const* names, int count) {
    // The whole run of letters is compared, not a prefix, so Sunday is refused by the short-day
    // table and accepted by the long one; 0 on no match fails the caller's && chain.
    std::size_t end = at_;
    while (end < text_.size() && ((text_[end] >= 'A' && text_[end] <= 'Z') ||
                                  (text_[end] >= 'a' && text_[end] <= 'z'))) {
      ++end;
    }
    for (int i = 0; i < count; ++i) {
      if (EqualsIgnoringCase(text_.data() + at_, end - at_, names[i])) {
        at_ = end;
        return i + 1;
      }
    }
    return 0;
  }

  bool TimeOfDay(HttpDateParts* parts) {
    return Digits(2, &parts->hour) && Literal(":") && Digits(2, &parts->minute) && Literal(":") &&
           Digits(2, &parts->second);
  }

 private:
  const Text& text_;
  std::size_t at_ = 0;
};

const char* const kShortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kLongDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};

bool ReadPreferred(Reader& in, HttpDateParts* parts) {
  // The month assignment sits inside the chain so that a 0 from Name stops it.
  return in.Name(kShortDays, 7) && in.Literal(", ") && in.Digits(2, &parts->day) && in.Literal(" ") &&
         (parts->month = in.Name(kMonthAbbreviations, 12)) && in.Literal(" ") &&
         in.Digits(4, &parts->year) &&
         in.Literal(" ") && in.TimeOfDay(parts) && in.Literal(" GMT");
}

bool ReadObsolete(Reader& in, HttpDateParts* parts, int currentYear) {
  int twoDigits = 0;
  if (!(in.Name(kLongDays, 7) && in.Literal(", ") && in.Digits(2, &parts->day) && in.Literal("-") &&
        (parts->month = in.Name(kMonthAbbreviations, 12)) && in.Literal("-") &&
        in.Digits(2, &twoDigits) &&
        in.Literal(" ") && in.TimeOfDay(parts) && in.Literal(" GMT"))) {
    return false;
  }
  // With currentYear 2024, 94 gives 2094, beyond 2074, so 1994; 30 gives 2030 and stays. With 2099
  // and 10, 2010 plus 100 is 2110, within 2149, so 2110.
  parts->year = currentYear - currentYear % 100 + twoDigits;
  if (parts->year > currentYear + 50) {
    parts->year -= 100;
  } else if (parts->year + 100 <= currentYear + 50) {
    parts->year += 100;
  }
  return true;
}

bool ReadAsctime(Reader& in, HttpDateParts* parts) {
  if (!(in.Name(kShortDays, 7) && in.Literal(" ") &&
        (parts->month = in.Name(kMonthAbbreviations, 12)) &&
        in.Literal(" "))) {
    return false;
  }
  // After the month and its blank, a second blank means a one-digit day (Nov  6); otherwise two
  // digits are read (Nov 16).
  const bool dayRead = in.Literal(" ") ? in.Digits(1, &parts->day) : in.Digits(2, &parts->day);
  return dayRead && in.Literal(" ") && in.TimeOfDay(parts) && in.Literal(" ") && in.Digits(4, &parts->year);
}

bool Exists(const HttpDateParts& parts) {
  // Refuses years below 100, month 0 and day 0; DaysInMonth rules out 30 February and, depending
  // on the year, 29 February.
  if (parts.year < 100 || parts.month < 1 || parts.month > 12 || parts.day < 1) return false;
  // 60 seconds is a leap second.
  return parts.day <= DaysInMonth(parts.year, parts.month) && parts.hour <= 23 &&
         parts.minute <= 59 && parts.second <= 60;
}

Text TrimmedBlanks(const Text& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == Text::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

bool ReadHttpDate(const Text& text, int currentYear, HttpDateParts* parts) {
  const Text trimmed = TrimmedBlanks(text);
  const auto attempt = [&](auto read) {
    Reader in(trimmed);
    HttpDateParts candidate;
    // Each attempt builds its own Reader and candidate, so fields filled by a failed grammar never
    // reach parts.
    if (!read(in, &candidate) || !in.AtEnd() || !Exists(candidate)) return false;
    *parts = candidate;
    return true;
  };
  // The grammars differ right after the day name (short name then comma, long name then comma,
  // short name then blank), so at most one can match.
  return attempt([](Reader& in, HttpDateParts* p) { return ReadPreferred(in, p); }) ||
         attempt([&](Reader& in, HttpDateParts* p) { return ReadObsolete(in, p, currentYear); }) ||
         attempt([](Reader& in, HttpDateParts* p) { return ReadAsctime(in, p); });
}

}  // namespace tovik
