// The settings file: an INI file with one section per setting, each holding the single key
// "zhi", in GBK text.
//
// Design
// - SettingsFile is the file (its wide path, so any profile folder name works) and the raw
//   access: a value that is empty or missing reads as the caller's default. The file is read
//   and edited on its bytes by ProfileDocument, with the private-profile rules, so GBK values of
//   any length come back exactly. Text values that begin or end with a blank or a quote are
//   written inside double quotes, since the profile rules strip both and would otherwise
//   change them for any other reader of the file.
// - A file that is missing and one that is there but cannot be read (held by another program,
//   too large, in a text form the reader does not take) are different: the second still holds
//   the user's values, so it is never written over. A SettingsSnapshot is one read of the
//   file: every setting's value taken in one pass, the file's text let go at once, so a reader
//   of many values reads and scans the file once.
// - No content ends the program: the size cap bounds what a read keeps, and a read or write
//   that still runs out of memory counts as a file that cannot be read.
// - A write waits for a held file through the caller's wait (the program's keeps its windows
//   answering), and only briefly once the program knows the file as unreadable. A write asked
//   for while another one waits (a handler run by that wait) goes into the one under way, after
//   its own values, so the later values win and none is dropped; the write under way then keeps
//   trying for as long as the handed one would have on its own, and tells its caller whether
//   all of it landed.
// - Every write is one whole new file put in the old one's place in one step (a kill or a
//   power loss leaves the old file or the new, never a part), and says whether it landed.
// - Settings is the set of values the settings window shows and saves; ReadSettings and
//   WriteSettings move it between the file and memory, with the defaults and value rules of
//   each section. The title lines, the preset time and the topmost flag have writers of their
//   own, as they are written at other moments.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/profile_document.h"
#include "services/bytes.h"

namespace tovik {

inline constexpr COLORREF kDefaultThemeColor = 0xF58453;
inline constexpr std::int32_t kDefaultOpacity = 200;
inline constexpr char kDefaultFirstTitle[] = "倒计时标题 可自定义编辑";
inline constexpr char kDefaultRingtoneName[] = "钢琴2.mp3";
// Shown once when the data folder cannot take the settings, and for every save that failed.
inline constexpr char kSettingsNotSavedNotice[] = "设置无法保存，请检查数据目录";
// Shown once when the settings file is there but could not be read at start.
inline constexpr char kSettingsUnreadNotice[] = "设置无法读取，暂用默认设置";
// How long a settings file that is there but cannot be read is tried again: long enough for
// the brief holds of virus scanners and sync tools, short enough for a user's action to wait.
inline constexpr DWORD kSettingsReadRetryMs = 2000;
// How long a write tries once the program's start found the file unreadable: the hold is
// likely to last, and the user waits for the answer.
inline constexpr DWORD kSettingsBriefRetryMs = 200;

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

// The preset time's texts.
struct PresetTime {
  Text hours;
  Text minutes;
  Text seconds;
};

struct SettingValue {
  const char* section;
  Text value;
};

enum class SettingsFileState { Read, Missing, Unreadable };

// Every section the program reads.
const std::vector<Text>& SettingsSections();

// One read of the settings file.
class SettingsSnapshot {
 public:
  SettingsSnapshot() = default;  // a missing file
  explicit SettingsSnapshot(SettingsFileState state) : state_(state) {}
  // The "zhi" values of the sections, as read.
  SettingsSnapshot(const ProfileDocument& document, const std::vector<Text>& sections);
  SettingsFileState State() const { return state_; }
  // The value of the section's "zhi"; `fallback` when it is empty or missing (or the file
  // could not be read, or the section was not among those read).
  Text Read(const char* section, const Text& fallback = {}) const;

 private:
  SettingsFileState state_ = SettingsFileState::Missing;
  std::vector<std::pair<Text, Text>> values_;  // section, non-empty value
};

// The writes of one program: whether one is under way, and what was asked for while it waits.
struct SettingsWrites {
  bool underway = false;
  std::vector<SettingValue> current;  // the values of the write under way
  std::vector<SettingValue> later;
  // When the write under way stops trying a held file: the latest end of its own retry time and
  // of each handed to it, that one counted from when it was asked for.
  ULONGLONG giveUpAt = 0;
};

struct SettingsFileOptions {
  // Waits between two tries of a file that cannot be read; null: a plain Sleep.
  void (*wait)(DWORD milliseconds) = nullptr;
  // The clock those tries are timed by, in milliseconds; null: GetTickCount64.
  ULONGLONG (*now)() = nullptr;
  // When it points at Unreadable, writes try only kSettingsBriefRetryMs: the program's start
  // found the file that way.
  const SettingsFileState* startState = nullptr;
  // Shared by every write whose wait runs handlers: a write asked for while another waits is
  // taken into that one. Null: each write on its own, for a caller whose wait runs nothing else.
  SettingsWrites* writes = nullptr;
};

class SettingsFile {
 public:
  explicit SettingsFile(std::wstring path, const SettingsFileOptions& options = {})
      : path_(std::move(path)), options_(options) {}
  // A path in GBK text.
  explicit SettingsFile(const Text& path, const SettingsFileOptions& options = {});
  const std::wstring& Path() const { return path_; }

  // One read of every setting (or of the sections given); a file that is there but cannot be
  // read is tried again for `retryMs`.
  SettingsSnapshot Load(DWORD retryMs = kSettingsReadRetryMs) const;
  SettingsSnapshot Load(DWORD retryMs, const std::vector<Text>& sections) const;
  Text Read(const char* section, const Text& fallback = {}) const {
    return Load(kSettingsReadRetryMs, {section}).Read(section, fallback);
  }
  // Sets every value in one replacement of the file, creating it, the sections and keys as
  // needed; false when the file stays as it was: a file that is there but cannot be read (it
  // is not written over), a read-only one, or one that cannot be replaced. No values: true,
  // and the file is not touched. Asked for while another write waits: true at once, the values
  // handed to that write, whose result then stands for them too.
  [[nodiscard]] bool Write(const std::vector<SettingValue>& values) const;
  [[nodiscard]] bool Write(const char* section, const Text& value) const;
  // As Write, for the end of the session: the system may end the program as soon as its
  // messages are answered, before a write that waits is done. Asked for while one waits, the
  // values go to it and are also written at once, with everything that write holds.
  [[nodiscard]] bool WriteBeforeTheSessionEnds(const std::vector<SettingValue>& values) const;

 private:
  bool WriteNow(std::vector<SettingValue> values) const;
  // How long a write tries a held file on its own, and the clock that times it.
  DWORD RetryMs() const;
  ULONGLONG Now() const;

  std::wstring path_;
  SettingsFileOptions options_;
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
Settings ReadSettings(const SettingsSnapshot& file, COLORREF themeColor, const Text& dataFolder);
Settings ReadSettings(const SettingsFile& file, COLORREF themeColor, const Text& dataFolder);
// What the program saves at exit: every setting but "ckzs", in the order of the file.
std::vector<SettingValue> SavedValues(const Settings& settings);
std::vector<SettingValue> SavedValues(const TitleLines& lines);
// The values that differ from those of the same section in `loaded` (or that it lacks): what
// the user changed since.
std::vector<SettingValue> ChangedValues(const std::vector<SettingValue>& values,
                                        const std::vector<SettingValue>& loaded);
// Writes SavedValues in one replacement; false when it failed.
[[nodiscard]] bool WriteSettings(const SettingsFile& file, const Settings& settings);
[[nodiscard]] bool WriteTopmost(const SettingsFile& file, bool on);

// The two lines are read independently: an empty first line takes the default title, and the
// second line is whatever was saved.
TitleLines ReadTitleLines(const SettingsSnapshot& file);
TitleLines ReadTitleLines(const SettingsFile& file);
[[nodiscard]] bool WriteTitleLines(const SettingsFile& file, const TitleLines& lines);

// Reads the three preset sections; a missing one comes back as its default ("00", "00",
// "60"), which is written into the file, unless the file could not be read (then its values
// are unknown, not missing). `saved` is false when that write failed or was not made.
PresetTime ReadPresetTime(const SettingsFile& file, const SettingsSnapshot& read,
                          bool* saved = nullptr);
PresetTime ReadPresetTime(const SettingsFile& file, bool* saved = nullptr);
[[nodiscard]] bool WritePresetTime(const SettingsFile& file, const PresetTime& preset);

}  // namespace tovik
