/*
 * Keeps an INI document as a vector of sections, each holding a vector of key/value pairs, in the
 * order they were first written. Parse splits bytes on CRLF, trims each line and feeds key lines
 * through Write, which escapes line breaks and merges repeated sections and keys. The readers find
 * a pair with FindPair and unescape its value. Text renders the still-escaped values, and Save
 * writes that rendering to the remembered file, as the destructor also does.
 */
#include "ui/core/ini_document.h"

#include <windows.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "services/file_bytes.h"
#include "services/message_pump.h"

namespace tovik {
namespace {

const char kStoredLineBreak[] = "{\\r\\n}";

Text ReplaceAll(Text text, const Text& from, const Text& to) {
  std::size_t at = 0;
  // Scanning resumes after the inserted text, so a replacement is never matched again. The loop
  // needs a non-empty pattern to end, and both callers pass one.
  while ((at = text.find(from, at)) != Text::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

bool IsLeadByte(unsigned char byte) { return byte >= 0x81; }

// Trims spaces and full-width spaces (A1 A1) at both ends, walking whole characters so that a
// trail byte is never mistaken for the start of a pair.
Text TrimSpaces(const Text& text) {
  std::size_t first = text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Bytes B0 A1 A1 B0 hold two characters, so the A1 A1 straddling them is not taken for a
    // space.
    const std::size_t length = IsLeadByte(byte) && i + 1 < text.size() ? 2 : 1;
    const bool space = byte == 0x20 || (length == 2 && byte == 0xA1 &&
                                        static_cast<unsigned char>(text[i + 1]) == 0xA1);
    if (!space) {
      if (first == text.size()) first = i;
      end = i + length;
    }
    i += length;
  }
  return first < end ? text.substr(first, end - first) : Text();
}

}  // namespace

int LeadingNumber(const Text& text) {
  // Full-width forms (A3 xx) and the full-width space read as their ASCII twins.
  std::string ascii;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(byte) && i + 1 < text.size()) {
      const auto trail = static_cast<unsigned char>(text[i + 1]);
      if (byte == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
        // A3 B5 becomes 0x35, the digit 5; A3 AD becomes 0x2D, a minus sign.
        ascii += static_cast<char>(trail & 0x7F);
      } else if (byte == 0xA1 && trail == 0xA1) {
        ascii += ' ';
      } else {
        break;  // no number goes on past another double-byte character
      }
      ++i;
    } else {
      ascii += static_cast<char>(byte);
    }
  }
  const char* start = ascii.c_str();
  while (*start == ' ') ++start;
  // strtod would skip tabs and line breaks as well; this check keeps leading spaces the only thing
  // passed over.
  if (*start == '\t' || *start == '\n' || *start == '\r') return 0;  // only spaces are skipped
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  // strtod also accepts forms such as "inf" and hexadecimal. Infinity is clamped below, and NaN
  // gives 0.
  if (end == start || std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  // " -2.7x" gives -2, and "3e9" gives INT_MAX.
  return static_cast<int>(value);  // truncates toward zero
}

// Saves to the remembered name, if there is one. Copies carry that name as well, so each copy
// writes on destruction.
IniDocument::~IniDocument() { Save(); }

tovik::Text IniDocument::EscapeLineBreaks(const tovik::Text& text) {
  return ReplaceAll(text, "\r\n", kStoredLineBreak);
}

tovik::Text IniDocument::UnescapeLineBreaks(const tovik::Text& text) {
  return ReplaceAll(text, kStoredLineBreak, "\r\n");
}

const IniSection* IniDocument::FindSection(const tovik::Text& name) const {
  for (const IniSection& section : sections_) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

IniSection* IniDocument::FindSection(const tovik::Text& name) {
  return const_cast<IniSection*>(std::as_const(*this).FindSection(name));
}

const IniPair* IniDocument::FindPair(const tovik::Text& section, const tovik::Text& key) const {
  // Empty names never match, since Write refuses them, so the readers return their fallback.
  if (section.empty() || key.empty()) return nullptr;
  const IniSection* found = FindSection(section);
  if (!found) return nullptr;
  for (const IniPair& pair : found->pairs) {
    if (pair.key == key) return &pair;
  }
  return nullptr;
}

int IniDocument::Write(const tovik::Text& section, const tovik::Text& key, const tovik::Text& value) {
  if (section.empty() || key.empty()) return 0;
  // Values are kept escaped. An existing key is overwritten in place and keeps its position.
  const tovik::Text stored = EscapeLineBreaks(value);
  IniSection* target = FindSection(section);
  if (!target) {
    sections_.push_back({section, {}});
    target = &sections_.back();
  }
  for (IniPair& pair : target->pairs) {
    if (pair.key == key) {
      pair.value = stored;
      return 1;
    }
  }
  target->pairs.push_back({key, stored});
  return 1;
}

int IniDocument::WriteBytesToFile(const tovik::Text& section, const tovik::Text& key, const Bytes& bytes,
                                  const tovik::Text& fileName) {
  if (section.empty() || key.empty()) return 0;
  if (!WriteFileBytes(fileName, bytes)) return 0;  // a failed write is not reported as success
  Write(section, key, fileName);
  return 1;
}

tovik::Text IniDocument::ReadText(const tovik::Text& section, const tovik::Text& key, const tovik::Text& fallback) const {
  const IniPair* pair = FindPair(section, key);
  return pair ? UnescapeLineBreaks(pair->value) : fallback;
}

int IniDocument::ReadNumber(const tovik::Text& section, const tovik::Text& key, int fallback) {
  // The key's number is recorded before the lookup, so it changes even when the pair is missing:
  // key "12px" sets 12.
  lastKeyNumber_ = LeadingNumber(key);
  const IniPair* pair = FindPair(section, key);
  return pair ? LeadingNumber(UnescapeLineBreaks(pair->value)) : fallback;
}

int IniDocument::ReadBool(const tovik::Text& section, const tovik::Text& key, int fallback) {
  lastKeyNumber_ = LeadingNumber(key);
  const IniPair* pair = FindPair(section, key);
  if (!pair) return fallback;
  const tovik::Text value = UnescapeLineBreaks(pair->value);
  // The comparison happens after unescaping, so only "真" or "1" give 1; "true" or " 1" give 0.
  return value == "真" || value == "1" ? 1 : 0;
}

Bytes IniDocument::ReadFileOfValue(const tovik::Text& section, const tovik::Text& key, const Bytes& fallback) {
  lastKeyNumber_ = LeadingNumber(key);
  const IniPair* pair = FindPair(section, key);
  Bytes content;
  // The file is read from the name the value holds. A missing pair or an unreadable file gives the
  // fallback.
  if (pair && ReadFileBytes(UnescapeLineBreaks(pair->value), content)) return content;
  return fallback;
}

int IniDocument::Delete(const tovik::Text& section) {
  if (section.empty()) return 0;
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (it->name == section) {
      sections_.erase(it);
      break;
    }
  }
  return 1;
}

int IniDocument::Delete(const tovik::Text& section, const tovik::Text& key) {
  if (section.empty()) return 0;
  if (IniSection* found = FindSection(section)) {
    for (auto it = found->pairs.begin(); it != found->pairs.end(); ++it) {
      if (it->key == key) {
        found->pairs.erase(it);
        break;
      }
    }
  }
  return 1;
}

void IniDocument::Clear() { sections_.clear(); }

int IniDocument::SectionEntries() const { return static_cast<int>(sections_.size()); }

int IniDocument::SectionEntries(const tovik::Text& name) const { return FindSection(name) ? 1 : 0; }

int IniDocument::SectionEntries(const tovik::Text& name, Array<IniPair>& pairs) const {
  pairs.Clear();
  if (const IniSection* found = FindSection(name)) {
    for (const IniPair& pair : found->pairs) pairs.Append(pair);
  }
  return pairs.Count();
}

int IniDocument::KeyNames(const tovik::Text& section, Array<tovik::Text>& keys) const {
  // An empty section name returns 0 before the array is cleared, so the array keeps its old
  // content.
  if (section.empty()) return 0;
  keys.Clear();
  if (const IniSection* found = FindSection(section)) {
    for (const IniPair& pair : found->pairs) keys.Append(pair.key);
  }
  return keys.Count();
}

int IniDocument::KeyNumbers(const tovik::Text& section, Array<int>& numbers) const {
  if (section.empty()) return 0;
  numbers.Clear();
  if (const IniSection* found = FindSection(section)) {
    for (const IniPair& pair : found->pairs) numbers.Append(LeadingNumber(pair.key));
  }
  return numbers.Count();
}

int IniDocument::SectionNames() const { return static_cast<int>(sections_.size()); }

int IniDocument::SectionNames(Array<tovik::Text>& names) const {
  names.Clear();
  for (const IniSection& section : sections_) names.Append(section.name);
  return names.Count();
}

int IniDocument::HasSection(const tovik::Text& name) const { return FindSection(name) ? 1 : 0; }

// Compares against the stored form, so a value with a line break must be escaped first to match.
tovik::Text IniDocument::FindKeyByValue(const tovik::Text& section, const tovik::Text& value) const {
  if (const IniSection* found = FindSection(section)) {
    for (const IniPair& pair : found->pairs) {
      if (pair.value == value) return pair.key;
    }
  }
  return {};
}

int IniDocument::Load(const tovik::Text& fileName, bool remember) {
  // The name is set or forgotten before the file is checked, so even a failed load changes where
  // Save and the destructor write.
  fileName_ = remember ? fileName : tovik::Text();
  Bytes content;
  if (!IsExistingFile(fileName) || !ReadFileBytes(fileName, content)) return 0;
  return Parse(content);
}

int IniDocument::Parse(const Bytes& bytes) {
  if (bytes.empty()) return 0;
  sections_.clear();
  tovik::Text current;
  const tovik::Text all(bytes.begin(), bytes.end());
  std::size_t start = 0;
  // A final CRLF leaves an empty last line, which is skipped. The break below ends the loop after
  // the last line.
  while (start <= all.size()) {
    std::size_t end = all.find("\r\n", start);
    if (end == Text::npos) end = all.size();
    const tovik::Text line = TrimSpaces(all.substr(start, end - start));
    if (!line.empty()) {
      if (line[0] == '[') {
        // "[Fonts]" gives "Fonts" by dropping the first and last characters. Pairs that come
        // before any header have an empty section name, and Write drops them.
        current = line.size() >= 2 ? line.substr(1, line.size() - 2) : tovik::Text();
      } else if (const std::size_t equals = line.find('='); equals != Text::npos) {
        // Only the key is trimmed again, so "a = 1" stores key "a" with value " 1". A repeated
        // section or key merges into the first one, and later values win.
        Write(current, TrimSpaces(line.substr(0, equals)), line.substr(equals + 1));
      }
    }
    // Messages handled here may see a half-rebuilt document, because the old sections were cleared
    // first.
    PumpPendingMessages();
    if (end == all.size()) break;
    start = end + 2;
  }
  return 1;
}

Bytes IniDocument::Text() const {
  tovik::Text out;
  for (const IniSection& section : sections_) {
    out += "[" + section.name + "]\r\n";
    for (const IniPair& pair : section.pairs) out += pair.key + "=" + pair.value + "\r\n";
  }
  return ToBytes(out);
}

int IniDocument::Save() { return Save(fileName_); }

int IniDocument::Save(const tovik::Text& fileName) {
  if (fileName.empty()) return 0;
  return WriteFileBytes(fileName, Text()) ? 1 : 0;
}

IniDocument& UiFontTable() {
  // One shared instance is created on first use. It is never loaded with remember, so its
  // destructor writes nothing.
  static IniDocument table;
  return table;
}

}  // namespace tovik
