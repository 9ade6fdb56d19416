/*
 * Reads and writes the settings INI through ProfileDocument, one kKey value per section. Load
 * reads the whole file with ReadDataFile, parses it and keeps in a SettingsSnapshot only the
 * non-empty values of the sections asked for, so later reads scan no text. Write joins a shared
 * SettingsWrites when one is given: the first write marks itself under way, and writes asked for
 * during its wait are appended to it and push its give-up time later. WriteNow reads the file
 * again, sets every value and replaces the file whole. The free functions map Settings, the title
 * lines and the preset time to and from section values, each with its section's default.
 */
#include "app/settings_file.h"

#include <shlwapi.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/file_helpers.h"
#include "services/encoding.h"

namespace tovik {
namespace {

constexpr char kKey[] = "zhi";
constexpr char kOn[] = "zhen";
constexpr char kOff[] = "jia";

// Only the first and last characters are checked, since the profile rules strip blanks and quotes
// only at the ends: " a" and "'x'" are quoted, "a b" is not.
bool NeedsQuotes(const Text& value) {
  if (value.empty()) return false;
  auto special = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
  return special(value.front()) || special(value.back());
}

Text FlagText(bool on) { return on ? kOn : kOff; }
// Any text but kOff is on, an empty one included; OnOnlyWhenOn below is on only for exactly kOn,
// so an empty or unknown value there is off.
bool OnUnlessOff(const Text& value) { return value != kOff; }
bool OnOnlyWhenOn(const Text& value) { return value == kOn; }

COLORREF ColorOr(const SettingsSnapshot& file, const char* section, COLORREF fallback) {
  const Text value = file.Read(section);
  // Any non-empty text goes through ReadInteger, so "abc" gives 0, not the fallback.
  return value.empty() ? fallback : static_cast<COLORREF>(ReadInteger(value));
}

// Written as a signed 32-bit number, so a value with the top bit set comes out negative;
// ReadInteger's wrap gives back the same bits.
Text ColorText(COLORREF color) { return std::to_string(static_cast<std::int32_t>(color)); }

// Section names match without regard to ASCII case, as in the file.
bool SameSection(const Text& a, const Text& b) {
  // Lengths differ: no match. The loop then folds only A to Z, so any other byte, GBK ones
  // included, must match exactly.
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

const std::vector<Text>& SettingsSections() {
  static const std::vector<Text> kSections = {
      "cktmd",  "ysz1",   "ysz2",    "bqztys", "bqztdx", "mp3lj",   "mblxg",   "szxzk2", "szxzk3",
      "szxzk4", "wchzdtx", "ckzs",   "btwb1",  "btwb2",  kPresetHoursSection,
      kPresetMinutesSection, kPresetSecondsSection};
  return kSections;
}

SettingsFile::SettingsFile(const Text& path, const SettingsFileOptions& options)
    : path_(ToWide(path)), options_(options) {}

SettingsSnapshot::SettingsSnapshot(const ProfileDocument& document,
                                   const std::vector<Text>& sections)
    : state_(SettingsFileState::Read) {
  // One optional per section, in the same order; an absent or empty value is not stored, so Read
  // gives the fallback for it.
  const std::vector<std::optional<Text>> values = document.Values(sections, kKey);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (values[i] && !values[i]->empty()) values_.emplace_back(sections[i], *values[i]);
  }
}

Text SettingsSnapshot::Read(const char* section, const Text& fallback) const {
  for (const auto& [name, value] : values_) {
    if (SameSection(name, section)) return value;
  }
  return fallback;
}

SettingsSnapshot SettingsFile::Load(DWORD retryMs) const {
  return Load(retryMs, SettingsSections());
}

SettingsSnapshot SettingsFile::Load(DWORD retryMs, const std::vector<Text>& sections) const {
  // Outside the try: the wait runs other handlers, whose faults are not this file's.
  Bytes bytes;
  const DataFileReadOptions read = {.retryMs = retryMs, .wait = options_.wait, .now = options_.now};
  // Missing yields the default snapshot (state Missing, no values); Unreadable stays distinct so
  // callers never write over a file that still holds the user's values.
  switch (ReadDataFile(path_, bytes, read)) {
    case DataFileRead::Missing:
      return {};
    case DataFileRead::Unreadable:
      return SettingsSnapshot(SettingsFileState::Unreadable);
    case DataFileRead::Read:
      break;
  }
  try {
    Text text = ToText(bytes);
    // The raw bytes are released before parsing, so they are not held alongside the text and the
    // document.
    Bytes().swap(bytes);
    const ProfileDocument document(text);
    // A text the parser could not take apart counts as unreadable, not missing.
    if (!document.Parsed()) return SettingsSnapshot(SettingsFileState::Unreadable);
    return SettingsSnapshot(document, sections);
  } catch (const std::exception&) {
    // Out of memory (or an allocation too large to ask for) on what the file holds.
    return SettingsSnapshot(SettingsFileState::Unreadable);
  }
}

bool SettingsFile::Write(const std::vector<SettingValue>& values) const {
  if (values.empty()) return true;
  SettingsWrites* const writes = options_.writes;
  if (!writes) return WriteNow(values);
  if (writes->underway) {
    // A handler run by the wait of the write under way: that write takes these after its own,
    // and waits for the file as long as this one would have.
    writes->later.insert(writes->later.end(), values.begin(), values.end());
    // The waiting write's deadline becomes at least now plus this write's own retry time: asked
    // for at 1500 ms into a 2000 ms window that began at 0, it moves from 2000 to 3500.
    writes->giveUpAt = std::max(writes->giveUpAt, Now() + RetryMs());
    return true;
  }
  // Reset however the write ends: a handler's fault may leave through the wait.
  struct Underway {
    SettingsWrites& state;
    Underway(SettingsWrites& s, const std::vector<SettingValue>& values) : state(s) {
      state.underway = true;
      state.current = values;
    }
    ~Underway() {
      state.underway = false;
      state.current.clear();
      state.later.clear();
      state.giveUpAt = 0;
    }
    Underway(const Underway&) = delete;
    Underway& operator=(const Underway&) = delete;
  } underway(*writes, values);
  return WriteNow(values);
}

bool SettingsFile::WriteBeforeTheSessionEnds(const std::vector<SettingValue>& values) const {
  SettingsWrites* const writes = options_.writes;
  if (!writes || !writes->underway) return Write(values);
  // Handed over as well: the waiting write, should it still come, must not put its older
  // values over these.
  writes->later.insert(writes->later.end(), values.begin(), values.end());
  // The waiting write's own values first, then those handed to it, so Set applies the later ones
  // last and they win.
  std::vector<SettingValue> all = writes->current;
  all.insert(all.end(), writes->later.begin(), writes->later.end());
  // On its own: what is asked for during this one's wait stays with the waiting write.
  const SettingsFile alone(
      path_, {.wait = options_.wait, .now = options_.now, .startState = options_.startState});
  return alone.Write(all);
}

DWORD SettingsFile::RetryMs() const {
  // Only a start state that points at Unreadable gives the 200 ms retry; a null pointer or any
  // other state gives 2000 ms.
  const bool brief =
      options_.startState && *options_.startState == SettingsFileState::Unreadable;
  return brief ? kSettingsBriefRetryMs : kSettingsReadRetryMs;
}

ULONGLONG SettingsFile::Now() const { return options_.now ? options_.now() : GetTickCount64(); }

bool SettingsFile::WriteNow(std::vector<SettingValue> values) const {
  // Writes handed to this one during its wait move the end of its tries later.
  ULONGLONG ownGiveUpAt = 0;
  // With a shared SettingsWrites the deadline lives there, where writes handed over during
  // ReadDataFile's wait can move it; otherwise it is a local.
  ULONGLONG& giveUpAt = options_.writes ? options_.writes->giveUpAt : ownGiveUpAt;
  giveUpAt = Now() + RetryMs();
  Bytes bytes;
  const DataFileRead read = ReadDataFile(
      path_, bytes, {.wait = options_.wait, .now = options_.now, .giveUpAt = &giveUpAt});
  // What handlers run by that wait asked for: after this write's own values, so the later win.
  // Nothing from here on runs messages, so nothing more can be asked for during this write.
  if (options_.writes) {
    std::vector<SettingValue>& later = options_.writes->later;
    values.insert(values.end(), later.begin(), later.end());
    later.clear();
  }
  // Only Unreadable stops here; Missing goes on, so the values are set into an empty document and
  // the file is created.
  if (read == DataFileRead::Unreadable) return false;
  Bytes replacement;
  try {
    Text text = ToText(bytes);
    Bytes().swap(bytes);
    ProfileDocument document(text);
    Text().swap(text);
    // Never add to a text that could not be taken apart: the result would be no one's file.
    if (!document.Parsed()) return false;
    for (const SettingValue& v : values) {
      // NeedsQuotes values are wrapped in double quotes so the profile rules strip the quotes and
      // give back the text unchanged.
      document.Set(v.section, kKey, NeedsQuotes(v.value) ? "\"" + v.value + "\"" : v.value);
    }
    const Text written = document.Bytes();
    // A file the next start would not read is not made: the old one stays.
    if (written.size() > kDataFileMaxBytes) return false;
    replacement = ToBytes(written);
  } catch (const std::exception&) {
    return false;  // out of memory: the file stays as it was
  }
  return ReplaceDataFile(path_, replacement);
}

bool SettingsFile::Write(const char* section, const Text& value) const {
  return Write(std::vector<SettingValue>{{section, value}});
}

// Blanks are space and tab through carriage return, as C isspace takes them. Digits build up in an
// unsigned 32-bit value, so overflow wraps: "4294967296" reads as 0. A minus sign negates by 0u -
// value: "-1" becomes 0xFFFFFFFF, returned as -1.
std::int32_t ReadInteger(const Text& text, bool* isNumber) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    digits = true;
  }
  if (isNumber) *isNumber = digits;
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

std::int32_t OpacityFromText(const Text& text) {
  bool isNumber = false;
  const std::int32_t value = ReadInteger(text, &isNumber);
  // "0" or "x" gives 200, "300" gives 255, and "  12abc" gives 12.
  if (!isNumber || value < 1) return kDefaultOpacity;
  return value > 255 ? 255 : value;
}

Text FileNameOfPath(const Text& path) {
  // A trailing backslash means there is no file name, so the function returns empty before
  // PathFindFileNameA looks.
  if (!path.empty() && path.back() == '\\') return {};
  return PathFindFileNameA(path.c_str());
}

Text RingtoneDisplayName(const Text& path) { return LeftCharacters(FileNameOfPath(path), 8); }

Settings ReadSettings(const SettingsFile& file, COLORREF themeColor, const Text& dataFolder) {
  return ReadSettings(file.Load(), themeColor, dataFolder);
}

Settings ReadSettings(const SettingsSnapshot& file, COLORREF themeColor, const Text& dataFolder) {
  Settings s;
  s.backgroundColor = ColorOr(file, "ysz1", themeColor);
  s.fontColor = ColorOr(file, "ysz2", 0xFFFFFF);
  s.labelColor = ColorOr(file, "bqztys", 0x606060);
  s.opacity = OpacityFromText(file.Read("cktmd"));
  s.labelFontSize = file.Read("bqztdx", "16");
  // The data folder and the tone's name are joined as they are, with no separator added between
  // them.
  s.ringtonePath = file.Read("mp3lj", dataFolder + kDefaultRingtoneName);
  s.frostedGlass = OnUnlessOff(file.Read("mblxg"));
  s.transparentWhenMaximized = OnOnlyWhenOn(file.Read("szxzk2"));
  s.hideControlsOnLeave = OnUnlessOff(file.Read("szxzk3"));
  s.hideTitlesOnLeave = OnOnlyWhenOn(file.Read("szxzk4"));
  s.ringAtEnd = OnUnlessOff(file.Read("wchzdtx"));
  // A missing "ckzs" falls back to kOn and reads as on; a saved value other than kOn reads as off.
  s.topmost = OnOnlyWhenOn(file.Read("ckzs", kOn));
  return s;
}

std::vector<SettingValue> SavedValues(const Settings& s) {
  return {{"cktmd", std::to_string(s.opacity)},
          {"ysz1", ColorText(s.backgroundColor)},
          {"ysz2", ColorText(s.fontColor)},
          {"bqztys", ColorText(s.labelColor)},
          {"bqztdx", s.labelFontSize},
          {"mp3lj", s.ringtonePath},
          {"mblxg", FlagText(s.frostedGlass)},
          {"szxzk2", FlagText(s.transparentWhenMaximized)},
          {"szxzk3", FlagText(s.hideControlsOnLeave)},
          {"szxzk4", FlagText(s.hideTitlesOnLeave)},
          {"wchzdtx", FlagText(s.ringAtEnd)}};
}

std::vector<SettingValue> SavedValues(const TitleLines& lines) {
  return {{"btwb1", lines.first}, {"btwb2", lines.second}};
}

std::vector<SettingValue> ChangedValues(const std::vector<SettingValue>& values,
                                        const std::vector<SettingValue>& loaded) {
  std::vector<SettingValue> changed;
  for (const SettingValue& v : values) {
    bool same = false;
    for (const SettingValue& before : loaded) {
      // Converted to Text so sections compare by content, not by pointer; only the first matching
      // section in `loaded` counts, and a section it lacks leaves the value marked as changed.
      if (Text(before.section) == v.section) {
        same = before.value == v.value;
        break;
      }
    }
    if (!same) changed.push_back(v);
  }
  return changed;
}

bool WriteSettings(const SettingsFile& file, const Settings& s) {
  return file.Write(SavedValues(s));
}

bool WriteTopmost(const SettingsFile& file, bool on) { return file.Write("ckzs", FlagText(on)); }

TitleLines ReadTitleLines(const SettingsFile& file) { return ReadTitleLines(file.Load()); }

TitleLines ReadTitleLines(const SettingsSnapshot& file) {
  return {file.Read("btwb1", kDefaultFirstTitle), file.Read("btwb2")};
}

bool WriteTitleLines(const SettingsFile& file, const TitleLines& lines) {
  return file.Write(SavedValues(lines));
}

PresetTime ReadPresetTime(const SettingsFile& file, bool* saved) {
  return ReadPresetTime(file, file.Load(), saved);
}

PresetTime ReadPresetTime(const SettingsFile& file, const SettingsSnapshot& read, bool* saved) {
  PresetTime preset;
  // Each preset section with its default and the field it fills.
  const struct {
    const char* section;
    const char* fallback;
    Text* value;
  } parts[] = {{kPresetHoursSection, "00", &preset.hours},
               {kPresetMinutesSection, "00", &preset.minutes},
               {kPresetSecondsSection, "60", &preset.seconds}};
  std::vector<SettingValue> defaults;
  for (const auto& part : parts) {
    *part.value = read.Read(part.section);
    // A saved value is kept; an empty or missing one takes its default, which is queued to be
    // written.
    if (!part.value->empty()) continue;
    *part.value = part.fallback;
    defaults.push_back({part.section, part.fallback});
  }
  const bool unread = read.State() == SettingsFileState::Unreadable;
  // An unreadable file gives false and no write; nothing missing gives true without a write;
  // otherwise the result of writing the defaults. With only hours saved, "00" minutes and "60"
  // seconds are written.
  const bool ok = !unread && (defaults.empty() || file.Write(defaults));
  if (saved) *saved = ok;
  return preset;
}

bool WritePresetTime(const SettingsFile& file, const PresetTime& preset) {
  // One write, so all three sections land in the same file replacement or none does.
  return file.Write({{kPresetHoursSection, preset.hours},
                     {kPresetMinutesSection, preset.minutes},
                     {kPresetSecondsSection, preset.seconds}});
}

}  // namespace tovik
