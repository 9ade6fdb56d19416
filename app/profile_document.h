// An INI text read and edited on its raw bytes, following the rules of the Windows
// private-profile functions, so that the program can reach its settings file by a wide path.
//
// Design
// - The document is the file's text split into lines at CR, LF or CRLF (each line keeps its own
//   ending). Lookups follow the profile rules: names match without regard to ASCII case, the
//   first section of a name and its first key count, blanks around names and values do not
//   (inside the brackets too), a value ends at a NUL, and a value wrapped in one pair of
//   matching quotes reads without them.
// - A file that begins with the UTF-16LE mark is a Unicode profile: read as UTF-16 and written
//   back in it. One that begins with the UTF-8 mark is read and written as UTF-8. Any other is
//   GBK bytes, taken as they stand. Values and names cross the interface as GBK text.
// - A text this reader cannot take apart without loss (UTF-16 big-endian, broken UTF-16 or
//   UTF-8 after its mark) is not parsed: it has no values, and it must not be written over.
// - Set changes only the key's own line, or adds lines at the end of the section or file:
//   everything else keeps its bytes, and a new file looks as the profile functions write it.
// - Memory is a fixed cost per line (a text and a one-byte ending), reserved once for the lines
//   the text has, so a file of nothing but line breaks costs a known multiple of its size and
//   never the doubling of a growing array. Values reads any number of sections in one pass.
#pragma once

#include <optional>
#include <vector>

#include "services/bytes.h"

namespace tovik {

class ProfileDocument {
 public:
  explicit ProfileDocument(const Text& bytes = {});

  // False for a text in a form this reader does not take; see above.
  bool Parsed() const { return parsed_; }
  // The value of the key in the section; nullopt when either is missing.
  std::optional<Text> Value(const Text& section, const Text& key) const;
  // Value for each section, in one pass over the text.
  std::vector<std::optional<Text>> Values(const std::vector<Text>& sections,
                                          const Text& key) const;
  // Writes "key=value", replacing the key's line or adding it (and the section) as needed.
  // Does nothing to a text that was not parsed.
  void Set(const Text& section, const Text& key, const Text& value);
  // The whole file in its own encoding (the bytes it was made from when not parsed).
  Text Bytes() const;

 private:
  enum class Encoding { Gbk, Utf8, Utf16Le };
  enum class Ending : unsigned char { None, CrLf, Lf, Cr };  // None: a last line without one
  struct Line {
    Text text;  // without its ending
    Ending ending = Ending::None;
  };
  struct SectionLines {
    int header = -1;  // line index of the section's header; -1 when there is none
    int end = -1;     // one past the section's last line
  };
  // The first section of that name (in the document's own encoding).
  SectionLines FindSection(const Text& section) const;
  std::optional<Text> SectionName(const Text& line) const;
  // GBK text into the document's encoding and back.
  Text Inner(const Text& gbk) const;
  Text Outer(const Text& inner) const;

  Encoding encoding_ = Encoding::Gbk;
  bool parsed_ = true;
  Text unparsed_;            // the bytes of a text that was not parsed
  Ending newLine_ = Ending::CrLf;  // what added lines end with
  std::vector<Line> lines_;
};

}  // namespace tovik
