#include "app/settings_file.h"

#include <shlwapi.h>

#include <string>

#include "app/file_helpers.h"
#include "app/profile_document.h"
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

COLORREF ColorOr(const SettingsFile& file, const char* section, COLORREF fallback) {
  const Text value = file.Read(section);
  return value.empty() ? fallback : static_cast<COLORREF>(ReadInteger(value));
}

Text ColorText(COLORREF color) { return std::to_string(static_cast<std::int32_t>(color)); }

}  // namespace

SettingsFile::SettingsFile(const Text& path) : path_(ToWide(path)) {}

Text SettingsFile::Read(const char* section, const Text& fallback) const {
  Bytes bytes;
  if (!ReadDataFile(path_, bytes)) return fallback;
  const Text value = ProfileDocument(ToText(bytes)).Value(section, kKey).value_or(Text());
  return value.empty() ? fallback : value;
}

bool SettingsFile::Write(const std::vector<SettingValue>& values) const {
  Bytes bytes;
  bool missing = false;
  if (!ReadDataFile(path_, bytes, &missing) && !missing) return false;
  ProfileDocument document(ToText(bytes));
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

bool WriteSettings(const SettingsFile& file, const Settings& s) {
  return file.Write(SavedValues(s));
}

bool WriteTopmost(const SettingsFile& file, bool on) { return file.Write("ckzs", FlagText(on)); }

TitleLines ReadTitleLines(const SettingsFile& file) {
  return {file.Read("btwb1", kDefaultFirstTitle), file.Read("btwb2")};
}

bool WriteTitleLines(const SettingsFile& file, const TitleLines& lines) {
  return file.Write(SavedValues(lines));
}

PresetTime ReadPresetTime(const SettingsFile& file, bool* saved) {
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
    *part.value = file.Read(part.section);
    if (!part.value->empty()) continue;
    *part.value = part.fallback;
    defaults.push_back({part.section, part.fallback});
  }
  const bool ok = defaults.empty() || file.Write(defaults);
  if (saved) *saved = ok;
  return preset;
}

bool WritePresetTime(const SettingsFile& file, const PresetTime& preset) {
  return file.Write({{kPresetHoursSection, preset.hours},
                     {kPresetMinutesSection, preset.minutes},
                     {kPresetSecondsSection, preset.seconds}});
}

}  // namespace tovik
