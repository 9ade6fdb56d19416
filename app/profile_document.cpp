#include "app/profile_document.h"

#include <windows.h>

#include <cstddef>
#include <string>

#include "services/encoding.h"

namespace tovik {
namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeMark[] = "\xFF\xFE";
constexpr char kUtf16BeMark[] = "\xFE\xFF";

bool StartsWith(const Text& text, const char* mark) {
  return text.compare(0, std::char_traits<char>::length(mark), mark) == 0;
}

// Strict conversions: nullopt when a byte or unit does not belong to the encoding, so that a
// text is never changed by being read and written back.
std::optional<Text> Utf16LeToUtf8(const Text& bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::wstring wide(bytes.size() / 2, L'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  if (wide.empty()) return Text();
  const int units = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), units,
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  Text utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), units, utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

Text Utf8ToUtf16Le(const Text& utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), units);
  Text bytes;
  for (wchar_t unit : wide) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
  }
  return bytes;
}

bool IsUtf8(const Text& text) {
  return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0) > 0;
}

// The profile functions also take Ctrl+Z (an old end-of-file mark) for a blank.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\x1a';
}

Text Trimmed(const Text& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool SameName(const Text& a, const Text& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The last "]" that is not the second byte of a GBK double-byte character; npos when none.
// UTF-8 never uses the byte inside a character.
std::size_t LastClosingBracket(const Text& line, bool gbk) {
  if (!gbk) return line.rfind(']');
  std::size_t found = Text::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < line.size()) {
      ++i;
    } else if (line[i] == ']') {
      found = i;
    }
  }
  return found;
}

// Blanks around a section name inside its brackets do not count ("[ a ]" is "a").
Text TrimmedName(const Text& name) {
  std::size_t begin = 0, end = name.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v'; };
  while (begin < end && blank(name[begin])) ++begin;
  while (end > begin && blank(name[end - 1])) --end;
  return name.substr(begin, end - begin);
}

struct KeyLine {
  Text name;
  std::optional<Text> value;  // none for a line without "="
};

KeyLine SplitKeyLine(const Text& line) {
  const Text trimmed = Trimmed(line);
  const std::size_t equals = trimmed.find('=');
  if (equals == Text::npos) return {trimmed, std::nullopt};
  return {Trimmed(trimmed.substr(0, equals)), Trimmed(trimmed.substr(equals + 1))};
}

// A value ends at a NUL, as the profile functions hand it over as a C string.
Text ValueText(const Text& value) {
  const Text text = value.substr(0, value.find('\0'));
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0]) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// Lines the document makes room for beyond the text's own: what one write of every setting
// adds (a header and a key each), so that adding them never moves the whole array.
constexpr std::size_t kSpareLines = 64;

const char* EndingText(unsigned char ending) {
  static constexpr const char* kTexts[] = {"", "\r\n", "\n", "\r"};
  return ending < 4 ? kTexts[ending] : "";
}

}  // namespace

ProfileDocument::ProfileDocument(const Text& bytes) {
  Text text = bytes;
  if (StartsWith(bytes, kUtf16LeMark)) {
    encoding_ = Encoding::Utf16Le;
    std::optional<Text> utf8 = Utf16LeToUtf8(bytes.substr(2));
    parsed_ = utf8.has_value();
    if (utf8) text = std::move(*utf8);
  } else if (StartsWith(bytes, kUtf16BeMark)) {
    parsed_ = false;
  } else if (StartsWith(bytes, kUtf8Mark)) {
    encoding_ = Encoding::Utf8;
    text = bytes.substr(3);
    parsed_ = IsUtf8(text);
  }
  if (!parsed_) {
    unparsed_ = bytes;
    return;
  }
  std::size_t count = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++count;
    }
  }
  lines_.reserve(count + kSpareLines);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == Text::npos) {
      lines_.push_back({text.substr(start), Ending::None});
      break;
    }
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    const Ending ending = crlf ? Ending::CrLf : text[end] == '\r' ? Ending::Cr : Ending::Lf;
    lines_.push_back({text.substr(start, end - start), ending});
    start = end + (crlf ? 2 : 1);
  }
  // Added lines end as the profile functions end theirs, unless the file has no such ending
  // at all: then as its own lines do.
  bool crlf = lines_.empty();
  for (const Line& line : lines_) crlf = crlf || line.ending == Ending::CrLf;
  if (!crlf && lines_.front().ending != Ending::None) newLine_ = lines_.front().ending;
}

Text ProfileDocument::Inner(const Text& gbk) const {
  return encoding_ == Encoding::Gbk ? gbk : GbkToUtf8(gbk);
}

Text ProfileDocument::Outer(const Text& inner) const {
  return encoding_ == Encoding::Gbk ? inner : Utf8ToGbk(inner);
}

std::optional<Text> ProfileDocument::SectionName(const Text& line) const {
  const Text trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
  const std::size_t close = LastClosingBracket(trimmed, encoding_ == Encoding::Gbk);
  if (close == Text::npos) return std::nullopt;
  return TrimmedName(trimmed.substr(1, close - 1));
}

ProfileDocument::SectionLines ProfileDocument::FindSection(const Text& section) const {
  SectionLines found;
  const int count = static_cast<int>(lines_.size());
  for (int i = 0; i < count; ++i) {
    const std::optional<Text> name = SectionName(lines_[i].text);
    if (!name) continue;
    if (found.header >= 0) {
      found.end = i;
      return found;
    }
    if (SameName(*name, section)) found.header = i;
  }
  if (found.header >= 0) found.end = count;
  return found;
}

std::optional<Text> ProfileDocument::Value(const Text& section, const Text& key) const {
  return Values({section}, key).front();
}

std::vector<std::optional<Text>> ProfileDocument::Values(const std::vector<Text>& sections,
                                                         const Text& key) const {
  std::vector<std::optional<Text>> values(sections.size());
  if (!parsed_) return values;
  std::vector<Text> names;
  for (const Text& section : sections) names.push_back(Inner(section));
  const Text keyName = Inner(key);
  // Only the first section of a name counts, and in it only the first line of the key.
  std::vector<bool> sectionSeen(sections.size(), false);
  std::vector<std::size_t> reading;  // the sections the current one is, unless its key was met
  for (const Line& line : lines_) {
    if (const std::optional<Text> name = SectionName(line.text)) {
      reading.clear();
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (sectionSeen[i] || !SameName(*name, names[i])) continue;
        sectionSeen[i] = true;
        reading.push_back(i);
      }
      continue;
    }
    if (reading.empty()) continue;
    const KeyLine keyLine = SplitKeyLine(line.text);
    if (!SameName(keyLine.name, keyName)) continue;
    if (keyLine.value) {
      const Text value = Outer(ValueText(*keyLine.value));
      for (std::size_t i : reading) values[i] = value;
    }
    reading.clear();
  }
  return values;
}

void ProfileDocument::Set(const Text& section, const Text& key, const Text& value) {
  if (!parsed_) return;
  const Text name = Inner(key);
  const Text line = name + "=" + Inner(value);
  const SectionLines found = FindSection(Inner(section));
  if (found.header >= 0) {
    int last = found.header;  // the section's last line that is not blank
    for (int i = found.header + 1; i < found.end; ++i) {
      if (SameName(SplitKeyLine(lines_[i].text).name, name)) {
        lines_[i].text = line;
        return;
      }
      if (!Trimmed(lines_[i].text).empty()) last = i;
    }
    if (lines_[last].ending == Ending::None) lines_[last].ending = newLine_;
    lines_.insert(lines_.begin() + last + 1, Line{line, newLine_});
    return;
  }
  if (!lines_.empty() && lines_.back().ending == Ending::None) lines_.back().ending = newLine_;
  lines_.push_back({"[" + Inner(section) + "]", newLine_});
  lines_.push_back({line, newLine_});
}

Text ProfileDocument::Bytes() const {
  if (!parsed_) return unparsed_;
  std::size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + 2;
  Text text;
  text.reserve(size);
  for (const Line& line : lines_) {
    text += line.text;
    text += EndingText(static_cast<unsigned char>(line.ending));
  }
  switch (encoding_) {
    case Encoding::Utf16Le:
      return kUtf16LeMark + Utf8ToUtf16Le(text);
    case Encoding::Utf8:
      return kUtf8Mark + text;
    case Encoding::Gbk:
      break;
  }
  return text;
}

}  // namespace tovik
