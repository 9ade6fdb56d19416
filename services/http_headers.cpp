/*
 * Text operations on CR LF header blocks shared by the HTTP clients: splitting lines at their
 * first colon, capitalising names, looking up a value and filling in default lines. FindForward
 * positions are used 1-based here, so a colon at position p leaves p - 1 bytes of name before it.
 */
#include "services/http_headers.h"

#include "services/text_markers.h"
#include "services/text_search.h"

namespace tovik {

Text CapitalizeFirst(const Text& text) {
  Text out = text;
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

Text NormalizeHeaderNames(const Text& block) {
  Text out;
  for (const Text& line : SplitText(block, "\r\n")) {
    const int colon = FindForward(line, ":");
    if (colon < 0) continue;
    const Text oldName = line.substr(0, static_cast<std::size_t>(colon - 1));
    Text newName;
    if (FindForward(oldName, "-") < 0) {
      newName = CapitalizeFirst(oldName);
    } else {
      const Array<Text> words = SplitText(oldName, "-");
      // The words are indexed from 1 to Count; each gets its first letter raised and dashes are
      // put back between them, so x-forwarded-for becomes X-Forwarded-For.
      for (int i = 1; i <= words.Count(); ++i) {
        if (i > 1) newName += '-';
        newName += CapitalizeFirst(words[i]);
      }
    }
    // The rest of the old line keeps its colon and value, and any trailing dash of the name
    // that the split dropped.
    out += newName + line.substr(newName.size()) + "\r\n";
  }
  // Drops the CR LF after the last kept line; a block with no colon line at all comes back empty.
  if (!out.empty()) out.resize(out.size() - 2);
  return out;
}

Text HeaderName(const Text& line) {
  const int colon = FindForward(line, ":");
  if (colon < 0) return {};
  return TrimBlanks(line.substr(0, static_cast<std::size_t>(colon - 1)));
}

Text HeaderValue(const Text& line) {
  const int colon = FindForward(line, ":");
  if (colon < 0) return {};
  // substr(colon) starts at the byte after the colon because colon is 1-based, so Host: a:b gives
  // a:b.
  return TrimBlanks(line.substr(static_cast<std::size_t>(colon)));
}

Text HeaderValueOf(const Text& block, const Text& name) {
  for (const Text& line : SplitText(block, "\r\n")) {
    // The value is whatever follows the name, a colon and a blank in that line.
    if (line.compare(0, name.size(), name) == 0) return TextRightOf(line, name + ": ");
  }
  return {};
}

Text AddDefaultHeaders(Text block, std::span<const DefaultHeader> defaults, bool post,
                       HeaderBreak lineBreak) {
  for (const DefaultHeader& entry : defaults) {
    if (entry.postOnly && !post) continue;
    // The test is searched case-insensitively anywhere in the block, values included, so any line
    // containing Referer: suppresses that default.
    if (FindForward(block, entry.test, 1, true) >= 0) continue;
    block += lineBreak == HeaderBreak::Before ? "\r\n" + entry.line : entry.line + "\r\n";
  }
  return block;
}

}  // namespace tovik
