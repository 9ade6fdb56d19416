#include "app/profile_document.h"

#include <cstddef>

namespace tovik {
namespace {

constexpr char kNewLine[] = "\r\n";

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

// The last "]" that is not the second byte of a double-byte character; npos when none.
std::size_t LastClosingBracket(const Text& line) {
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

// The name of a section header line.
std::optional<Text> SectionName(const Text& line) {
  const Text trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
  const std::size_t close = LastClosingBracket(trimmed);
  if (close == Text::npos) return std::nullopt;
  return trimmed.substr(1, close - 1);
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

Text WithoutQuotes(const Text& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

ProfileDocument::ProfileDocument(const Text& bytes) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t newline = bytes.find('\n', start);
    if (newline == Text::npos) {
      lines_.push_back({bytes.substr(start), {}});
      break;
    }
    const bool crlf = newline > start && bytes[newline - 1] == '\r';
    const std::size_t textEnd = crlf ? newline - 1 : newline;
    lines_.push_back({bytes.substr(start, textEnd - start), crlf ? "\r\n" : "\n"});
    start = newline + 1;
  }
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
  const SectionLines found = FindSection(section);
  if (found.header < 0) return std::nullopt;
  for (int i = found.header + 1; i < found.end; ++i) {
    const KeyLine line = SplitKeyLine(lines_[i].text);
    if (SameName(line.name, key)) {
      return line.value ? std::optional<Text>(WithoutQuotes(*line.value)) : std::nullopt;
    }
  }
  return std::nullopt;
}

void ProfileDocument::Set(const Text& section, const Text& key, const Text& value) {
  const Text line = key + "=" + value;
  const SectionLines found = FindSection(section);
  if (found.header >= 0) {
    int last = found.header;  // the section's last line that is not blank
    for (int i = found.header + 1; i < found.end; ++i) {
      if (SameName(SplitKeyLine(lines_[i].text).name, key)) {
        lines_[i].text = line;
        return;
      }
      if (!Trimmed(lines_[i].text).empty()) last = i;
    }
    if (lines_[last].ending.empty()) lines_[last].ending = kNewLine;
    lines_.insert(lines_.begin() + last + 1, Line{line, kNewLine});
    return;
  }
  if (!lines_.empty() && lines_.back().ending.empty()) lines_.back().ending = kNewLine;
  lines_.push_back({"[" + section + "]", kNewLine});
  lines_.push_back({line, kNewLine});
}

Text ProfileDocument::Bytes() const {
  Text bytes;
  for (const Line& line : lines_) bytes += line.text + line.ending;
  return bytes;
}

}  // namespace tovik
