// The countdown's texts: the duration text, the three digit boxes' texts and the rules for what
// the user types into the boxes.
//
// Design
// - Durations are whole seconds; every rule here is a plain function, so the engine and the
//   boxes' handlers share them and tests state them without a window.
// - The hour box shows the total hours: a day or more reads "25" or "100", never a day count
//   glued to the hours, so the boxes always read as one time.
#pragma once

#include <cstdint>

#include "services/bytes.h"

namespace tovik {

// What the three digit boxes show, hours first.
struct DigitTexts {
  Text hours;
  Text minutes;
  Text seconds;

  bool operator==(const DigitTexts& other) const {
    return hours == other.hours && minutes == other.minutes && seconds == other.seconds;
  }
};

// The digit boxes' limits: above one of them a typed time is refused.
inline constexpr std::int32_t kMaxPresetHours = 24;
inline constexpr std::int32_t kMaxPresetMinutes = 60;
inline constexpr std::int32_t kMaxPresetSeconds = 60;

// The absolute duration as days, hours, minutes and seconds, each with its sign ("天", "时",
// "分", "秒") and left out when 0: 3725 gives "1时2分5秒"; 0 gives "".
Text FormatDuration(std::int64_t seconds);

// The boxes' texts for a duration (its absolute value): two digits each, the hours as many
// as they take.
DigitTexts DigitTextsFor(std::int64_t seconds);

// The font size that fits the text in a box made for two digits at `twoDigitSize`: smaller in
// proportion for three digits or more.
int DigitFontSizeForText(int twoDigitSize, const Text& text);

// Seconds in a time given as hours, minutes and seconds texts, each read as an integer (a sign
// and leading digits; anything else counts as 0).
std::int64_t SecondsOf(const DigitTexts& time);

// A box of exactly one byte gets a "0" in front; any other text stays as it is.
Text PadDigit(const Text& text);

// Whether each part of the typed time stays within its limit (a negative part does).
bool HoursInRange(const Text& text);
bool MinutesInRange(const Text& text);
bool SecondsInRange(const Text& text);
bool TimeInRange(const DigitTexts& time);

}  // namespace tovik
