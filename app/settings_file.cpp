#include "app/settings_file.h"

#include <shlwapi.h>

#include <string>

#include "app/file_helpers.h"
#include "services/encoding.h"

namespace tovik {
namespace {

constexpr char kKey[] = "zhi";
constexpr char kOn[] = "zhen";
constexpr char kOff[] = "jia";

bool NeedsQuotes(const Text& value) {
  if (value.empty()) return false;
  auto special = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
  return special(value.front()) || special(value.back());
}

Text FlagText(bool on) { return on ? kOn : kOff; }
bool OnUnlessOff(const Text& value) { return value != kOff; }
bool OnOnlyWhenOn(const Text& value) { return value == kOn; }

COLORREF ColorOr(const SettingsSnapshot& file, const char* section, COLORREF fallback) {
  const Text value = file.Read(section);
  return value.empty() ? fallback : static_cast<COLORREF>(ReadInteger(value));
}

Text ColorText(COLORREF color) { return std::to_string(static_cast<std::int32_t>(color)); }

}  // namespace

SettingsFile::SettingsFile(const Text& path) : path_(ToWide(path)) {}

Text SettingsSnapshot::Read(const char* section, const Text& fallback) const {
  const Text value = document_.Value(section, kKey).value_or(Text());
  return value.empty() ? fallback : value;
}

SettingsSnapshot SettingsFile::Load(DWORD retryMs) const {
  Bytes bytes;
  switch (ReadDataFile(path_, bytes, {.retryMs = retryMs})) {
    case DataFileRead::Missing:
      return {};
    case DataFileRead::Unreadable:
      return {SettingsFileState::Unreadable, ProfileDocument()};
    case DataFileRead::Read:
      break;
  }
  ProfileDocument document(ToText(bytes));
  if (!document.Parsed()) return {SettingsFileState::Unreadable, ProfileDocument()};
  return {SettingsFileState::Read, std::move(document)};
}

bool SettingsFile::Write(const std::vector<SettingValue>& values) const {
  if (values.empty()) return true;
  Bytes bytes;
  const DataFileRead read = ReadDataFile(path_, bytes, {.retryMs = kSettingsReadRetryMs});
  if (read == DataFileRead::Unreadable) return false;
  ProfileDocument document(ToText(bytes));
  // Never add to a text that could not be taken apart: the result would be no one's file.
  if (!document.Parsed()) return false;
  for (const SettingValue& v : values) {
    document.Set(v.section, kKey, NeedsQuotes(v.value) ? "\"" + v.value + "\"" : v.value);
  }
  return ReplaceDataFile(path_, ToBytes(document.Bytes()));
}

bool SettingsFile::Write(const char* section, const Text& value) const {
  return Write(std::vector<SettingValue>{{section, value}});
}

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
  if (!isNumber || value < 1) return kDefaultOpacity;
  return value > 255 ? 255 : value;
}

Text FileNameOfPath(const Text& path) {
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
  s.ringtonePath = file.Read("mp3lj", dataFolder + kDefaultRingtoneName);
  s.frostedGlass = OnUnlessOff(file.Read("mblxg"));
  s.transparentWhenMaximized = OnOnlyWhenOn(file.Read("szxzk2"));
  s.hideControlsOnLeave = OnUnlessOff(file.Read("szxzk3"));
  s.hideTitlesOnLeave = OnOnlyWhenOn(file.Read("szxzk4"));
  s.ringAtEnd = OnUnlessOff(file.Read("wchzdtx"));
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
    if (!part.value->empty()) continue;
    *part.value = part.fallback;
    defaults.push_back({part.section, part.fallback});
  }
  const bool unread = read.State() == SettingsFileState::Unreadable;
  const bool ok = !unread && (defaults.empty() || file.Write(defaults));
  if (saved) *saved = ok;
  return preset;
}

bool WritePresetTime(const SettingsFile& file, const PresetTime& preset) {
  return file.Write({{kPresetHoursSection, preset.hours},
                     {kPresetMinutesSection, preset.minutes},
                     {kPresetSecondsSection, preset.seconds}});
}

}  // namespace tovik
