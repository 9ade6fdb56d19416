#include "app/settings_file.h"

#include <shlwapi.h>

#include <string>

#include "services/encoding.h"

namespace tovik {
namespace {

constexpr char kKey[] = "zhi";
constexpr DWORD kValueBufferSize = 10240;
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

Text SettingsFile::Read(const char* section, const Text& fallback) const {
  Text buffer(kValueBufferSize, '\0');
  const DWORD length = GetPrivateProfileStringA(section, kKey, "", buffer.data(),
                                                kValueBufferSize, path_.c_str());
  buffer.resize(length);
  return buffer.empty() ? fallback : buffer;
}

void SettingsFile::Write(const char* section, const Text& value) const {
  const Text stored = NeedsQuotes(value) ? "\"" + value + "\"" : value;
  WritePrivateProfileStringA(section, kKey, stored.c_str(), path_.c_str());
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

void WriteSettings(const SettingsFile& file, const Settings& s) {
  file.Write("cktmd", std::to_string(s.opacity));
  file.Write("ysz1", ColorText(s.backgroundColor));
  file.Write("ysz2", ColorText(s.fontColor));
  file.Write("bqztys", ColorText(s.labelColor));
  file.Write("bqztdx", s.labelFontSize);
  file.Write("mp3lj", s.ringtonePath);
  file.Write("mblxg", FlagText(s.frostedGlass));
  file.Write("szxzk2", FlagText(s.transparentWhenMaximized));
  file.Write("szxzk3", FlagText(s.hideControlsOnLeave));
  file.Write("szxzk4", FlagText(s.hideTitlesOnLeave));
  file.Write("wchzdtx", FlagText(s.ringAtEnd));
}

void WriteTopmost(const SettingsFile& file, bool on) { file.Write("ckzs", FlagText(on)); }

TitleLines ReadTitleLines(const SettingsFile& file) {
  return {file.Read("btwb1", kDefaultFirstTitle), file.Read("btwb2")};
}

void WriteTitleLines(const SettingsFile& file, const TitleLines& lines) {
  file.Write("btwb1", lines.first);
  file.Write("btwb2", lines.second);
}

PresetTime ReadPresetTime(const SettingsFile& file) {
  PresetTime preset;
  const struct {
    const char* section;
    const char* fallback;
    Text* value;
  } parts[] = {{kPresetHoursSection, "00", &preset.hours},
               {kPresetMinutesSection, "00", &preset.minutes},
               {kPresetSecondsSection, "60", &preset.seconds}};
  for (const auto& part : parts) {
    *part.value = file.Read(part.section);
    if (part.value->empty()) file.Write(part.section, part.fallback);
  }
  return preset;
}

}  // namespace tovik
