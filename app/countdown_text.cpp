/*
 * Turns whole-second durations into the countdown's texts and back. FormatDuration and
 * DigitTextsFor split the absolute value by fixed divisors, SecondsOf rebuilds the seconds from
 * the three box texts through ReadInteger, and the range checks test each box against its preset
 * limit.
 */
#include "app/countdown_text.h"

#include <string>

#include "app/settings_file.h"

namespace tovik {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerMinute = 60;

std::int64_t Magnitude(std::int64_t seconds) { return seconds < 0 ? -seconds : seconds; }

// Only a one-character result gets a leading "0": 7 gives "07", while 125 stays "125", so the
// hours of a long duration keep all their digits.
Text TwoDigits(std::int64_t value) {
  Text text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

Text FormatDuration(std::int64_t seconds) {
  const std::int64_t d = Magnitude(seconds);
  const struct {
    std::int64_t value;
    const char* sign;
  } parts[] = {
      {d / kSecondsPerDay, "天"},
      {d % kSecondsPerDay / kSecondsPerHour, "时"},
      {d % kSecondsPerHour / kSecondsPerMinute, "分"},
      {d % kSecondsPerMinute, "秒"},
  };
  Text text;
  for (const auto& part : parts) {
    // A zero part is skipped even when it sits between non-zero ones: 3605 gives "1时5秒".
    if (part.value != 0) text += std::to_string(part.value) + part.sign;
  }
  return text;
}

DigitTexts DigitTextsFor(std::int64_t seconds) {
  const std::int64_t d = Magnitude(seconds);
  // The hours are total hours and do not wrap at a day: 90061 seconds gives "25", "01", "01".
  return {TwoDigits(d / kSecondsPerHour), TwoDigits(d % kSecondsPerHour / kSecondsPerMinute),
          TwoDigits(d % kSecondsPerMinute)};
}

int DigitFontSizeForText(int twoDigitSize, const Text& text) {
  const int digits = static_cast<int>(text.size());
  // The digit count is the text's byte count, and the division is integer: a size of 100 for "100"
  // gives 200 / 3 = 66.
  return digits <= 2 ? twoDigitSize : twoDigitSize * 2 / digits;
}

std::int64_t SecondsOf(const DigitTexts& time) {
  // Each part is widened to 64 bits before it is multiplied.
  return std::int64_t{ReadInteger(time.hours)} * kSecondsPerHour +
         std::int64_t{ReadInteger(time.minutes)} * kSecondsPerMinute +
         ReadInteger(time.seconds);
}

Text PadDigit(const Text& text) { return text.size() == 1 ? "0" + text : text; }

// The limits are inclusive and only bound the value from above, so "60" minutes passes.
bool HoursInRange(const Text& text) { return ReadInteger(text) <= kMaxPresetHours; }
bool MinutesInRange(const Text& text) { return ReadInteger(text) <= kMaxPresetMinutes; }
bool SecondsInRange(const Text& text) { return ReadInteger(text) <= kMaxPresetSeconds; }

bool TimeInRange(const DigitTexts& time) {
  return HoursInRange(time.hours) && MinutesInRange(time.minutes) &&
         SecondsInRange(time.seconds);
}

}  // namespace tovik
