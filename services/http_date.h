// Reading the three date forms HTTP requires readers to accept:
//   "Sun, 06 Nov 1994 08:49:37 GMT"   (the preferred form)
//   "Sunday, 06-Nov-94 08:49:37 GMT"  (the obsolete form with a two-digit year)
//   "Sun Nov  6 08:49:37 1994"        (the C library's asctime form)
// Anything else is refused rather than read as some other time.
#pragma once

#include "services/bytes.h"

namespace tovik {

struct HttpDateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // GMT
};

// False when the text is none of the three forms or names a day that does not exist. A two-digit
// year is the latest year not more than 50 years after currentYear with those last digits.
bool ReadHttpDate(const Text& text, int currentYear, HttpDateParts* parts);

}  // namespace tovik
