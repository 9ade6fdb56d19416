// An INI-format document held in memory: ordered sections of ordered key/value pairs.
//
// It parses and renders the text itself rather than going through the private-profile API, so
// it works on bytes that never touch a file (the library's table of pending control fonts is one
// of these). Texts are GBK and compare byte for byte. A line break inside a value is stored as
// the six characters "{\r\n}" so that every stored value fits on one line.
//
// A document loaded with `remember` writes itself back to that file when it is destroyed.
#pragma once

#include <vector>

#include "services/array.h"
#include "services/bytes.h"

namespace tovik {

struct IniPair {
  Text key;
  Text value;  // stored form: line breaks escaped
  bool operator==(const IniPair&) const = default;
};

struct IniSection {
  Text name;
  std::vector<IniPair> pairs;
};

class IniDocument {
 public:
  IniDocument() = default;
  IniDocument(const IniDocument&) = default;
  IniDocument& operator=(const IniDocument&) = default;
  ~IniDocument();

  // 0 when section or key is empty; otherwise stores (creating the section at the end) and 1.
  int Write(const tovik::Text& section, const tovik::Text& key, const tovik::Text& value);
  // Writes the bytes to the file, then stores the file name as the value. 0 for an empty
  // section or key, or when the file could not be written (nothing is stored then).
  int WriteBytesToFile(const tovik::Text& section, const tovik::Text& key, const Bytes& bytes,
                       const tovik::Text& fileName);

  tovik::Text ReadText(const tovik::Text& section, const tovik::Text& key, const tovik::Text& fallback = {}) const;
  // The value's leading number, truncated toward zero. Also sets LastKeyNumber from the key.
  int ReadNumber(const tovik::Text& section, const tovik::Text& key, int fallback = 0);
  // 1 for "真" or "1", else 0. Also sets LastKeyNumber.
  int ReadBool(const tovik::Text& section, const tovik::Text& key, int fallback = 0);
  // The content of the file the value names. Also sets LastKeyNumber.
  Bytes ReadFileOfValue(const tovik::Text& section, const tovik::Text& key, const Bytes& fallback = {});

  // Removes the first pair with the key, or the whole section without a key. 0 for an empty
  // section name, else 1 whether or not anything was found.
  int Delete(const tovik::Text& section);
  int Delete(const tovik::Text& section, const tovik::Text& key);
  void Clear();

  int SectionEntries() const;                   // number of sections
  int SectionEntries(const tovik::Text& name) const;   // 0 or 1
  int SectionEntries(const tovik::Text& name, Array<IniPair>& pairs) const;
  int KeyNames(const tovik::Text& section, Array<tovik::Text>& keys) const;
  int KeyNumbers(const tovik::Text& section, Array<int>& numbers) const;
  int SectionNames() const;
  int SectionNames(Array<tovik::Text>& names) const;
  int HasSection(const tovik::Text& name) const;
  tovik::Text FindKeyByValue(const tovik::Text& section, const tovik::Text& value) const;

  // 0 when the file does not exist (the document is kept).
  int Load(const tovik::Text& fileName, bool remember = false);
  // 0 for empty input (the document is kept). Runs pending window messages between lines.
  int Parse(const Bytes& bytes);
  int LoadBytes(const Bytes& bytes) { return Parse(bytes); }
  Bytes Text() const;
  // Without a name, the remembered one; 0 when there is none or the write failed.
  int Save();
  int Save(const tovik::Text& fileName);

  int HasSections() const { return sections_.empty() ? 0 : 1; }
  int LastKeyNumber() const { return lastKeyNumber_; }

  static tovik::Text EscapeLineBreaks(const tovik::Text& text);
  static tovik::Text UnescapeLineBreaks(const tovik::Text& text);

 private:
  const IniPair* FindPair(const tovik::Text& section, const tovik::Text& key) const;
  const IniSection* FindSection(const tovik::Text& name) const;
  IniSection* FindSection(const tovik::Text& name);

  std::vector<IniSection> sections_;
  tovik::Text fileName_;
  int lastKeyNumber_ = 0;
};

// The leading decimal number of a text as a real (spaces skipped, sign, decimals and exponent
// accepted, full-width digits and signs read as ASCII) truncated toward zero; 0 without one.
int LeadingNumber(const Text& text);

// The library's table of pending control fonts; never loaded from or saved to a file.
IniDocument& UiFontTable();

}  // namespace tovik
