// An INI text read and edited on its raw bytes, following the rules of the Windows
// private-profile functions, so that the program can reach its settings file by a wide path.
//
// Design
// - The document is the file's bytes split into lines at "\n" (each line keeps its own ending).
//   Lookups follow the profile rules: names match without regard to ASCII case, the first
//   section of a name and its first key count, blanks around names and values do not, and a
//   value wrapped in one pair of matching quotes reads without them.
// - Values are GBK bytes taken as they stand: no length limit, no conversion.
// - Set changes only the key's own line, or adds lines at the end of the section or file:
//   everything else keeps its bytes, and a new file looks as the profile functions write it.
#pragma once

#include <optional>
#include <vector>

#include "services/bytes.h"

namespace tovik {

class ProfileDocument {
 public:
  explicit ProfileDocument(const Text& bytes = {});

  // The value of the key in the section; nullopt when either is missing.
  std::optional<Text> Value(const Text& section, const Text& key) const;
  // Writes "key=value", replacing the key's line or adding it (and the section) as needed.
  void Set(const Text& section, const Text& key, const Text& value);
  Text Bytes() const;

 private:
  struct Line {
    Text text;    // without its ending
    Text ending;  // "\r\n", "\n" or empty for a last line without one
  };
  struct SectionLines {
    int header = -1;  // line index of the section's header; -1 when there is none
    int end = -1;     // one past the section's last line
  };
  // The first section of that name.
  SectionLines FindSection(const Text& section) const;

  std::vector<Line> lines_;
};

}  // namespace tovik
