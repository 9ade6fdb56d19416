// The settings file: an INI file with one section per setting, each holding the single key
// "zhi", read and written only through the private-profile functions.
//
// Design
// - SettingsFile is the file (its path) and the raw access: a value that is empty or missing
//   reads as the caller's default. Text values that begin or end with a blank or a quote are
//   written inside double quotes, since the reader strips both and would otherwise change them.
// - Settings is the set of values the settings window shows and saves; ReadSettings and
//   WriteSettings move it between the file and memory, with the defaults and value rules of
//   each section. The title lines, the preset time and the topmost flag have writers of their
//   own, as they are written at other moments.
#pragma once

#include <windows.h>

#include <cstdint>

#include "services/bytes.h"

namespace tovik {

inline constexpr COLORREF kDefaultThemeColor = 0xF58453;
inline constexpr std::int32_t kDefaultOpacity = 200;
inline constexpr char kDefaultFirstTitle[] = "倒计时标题 可自定义编辑";
inline constexpr char kDefaultRingtoneName[] = "钢琴2.mp3";

struct Settings {
  std::int32_t opacity = kDefaultOpacity;            // "cktmd", 1..255
  COLORREF backgroundColor = kDefaultThemeColor;     // "ysz1"
  COLORREF fontColor = 0xFFFFFF;                     // "ysz2"
  COLORREF labelColor = 0x606060;                    // "bqztys", carried through only
  Text labelFontSize = "16";                         // "bqztdx", carried through only
  Text ringtonePath;                                 // "mp3lj"
  bool frostedGlass = true;                          // "mblxg"
  bool transparentWhenMaximized = false;             // "szxzk2"
  bool hideControlsOnLeave = true;                   // "szxzk3"
  bool hideTitlesOnLeave = false;                    // "szxzk4"
  bool ringAtEnd = true;                             // "wchzdtx"
  bool topmost = true;                               // "ckzs"
};

struct TitleLines {
  Text first;
  Text second;
};

// The preset time's sections in the settings file.
inline constexpr char kPresetHoursSection[] = "yszsjxs";
inline constexpr char kPresetMinutesSection[] = "yszsjfz";
inline constexpr char kPresetSecondsSection[] = "yszsjm";

// The preset time's texts; an empty text is a value that was missing (and has been written).
struct PresetTime {
  Text hours;
  Text minutes;
  Text seconds;
};

class SettingsFile {
 public:
  explicit SettingsFile(Text path) : path_(std::move(path)) {}
  const Text& Path() const { return path_; }

  // The value of the section's "zhi"; `fallback` when it is empty or missing.
  Text Read(const char* section, const Text& fallback = {}) const;
  // Creates the file, section and key as needed; a failure is not reported.
  void Write(const char* section, const Text& value) const;

 private:
  Text path_;
};

// The value as C atoi reads it: leading blanks, a sign and digits; `isNumber` tells whether any
// digit was found. Values beyond 32 bits wrap as a 32-bit COLORREF does.
std::int32_t ReadInteger(const Text& text, bool* isNumber = nullptr);
// 1..255: above 255 reads as 255; below 1 or not a number reads as the default 200.
std::int32_t OpacityFromText(const Text& text);
// The file name of a path, extension included; empty when the path ends in a backslash.
Text FileNameOfPath(const Text& path);
// What the ringtone box shows: the first 8 characters of the path's file name.
Text RingtoneDisplayName(const Text& path);

// Reads every setting of Settings; "ysz1" falls back to `themeColor` and "mp3lj" to the
// built-in piano tone in `dataFolder`.
Settings ReadSettings(const SettingsFile& file, COLORREF themeColor, const Text& dataFolder);
// Writes what the program saves at exit: every setting but "ckzs".
void WriteSettings(const SettingsFile& file, const Settings& settings);
void WriteTopmost(const SettingsFile& file, bool on);

// The two lines are read independently: an empty first line takes the default title, and the
// second line is whatever was saved.
TitleLines ReadTitleLines(const SettingsFile& file);
void WriteTitleLines(const SettingsFile& file, const TitleLines& lines);

// Reads the three preset sections; each missing one gets its default ("00", "00", "60")
// written into the file and comes back empty.
PresetTime ReadPresetTime(const SettingsFile& file);

}  // namespace tovik
