/*
 * Every search first builds a map of which bytes begin a character, and only tests positions the
 * map marks, so a match never starts on a trail byte. MatchesAt uses the same map to fold case on
 * single-byte characters only. ReplaceAll and SplitText call FindForward in a loop, carrying a
 * 1-based position past each match. TrimBlanks uses the map to recognise blanks only at character
 * starts.
 */
#include "services/text_search.h"

#include <algorithm>
#include <vector>

namespace tovik {
namespace {

bool IsLeadByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

// starts[i] is true when byte i begins a character.
std::vector<bool> CharacterStarts(const Text& text) {
  // A lead byte on the last byte counts as one character; a lead byte, its second byte and "A"
  // give true, false, true.
  std::vector<bool> starts(text.size(), false);
  for (std::size_t i = 0; i < text.size();) {
    starts[i] = true;
    i += (IsLeadByte(text[i]) && i + 1 < text.size()) ? 2 : 1;
  }
  return starts;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchesAt(const Text& text, const std::vector<bool>& starts, std::size_t at,
               const Text& marker, bool ignoreCase) {
  for (std::size_t k = 0; k < marker.size(); ++k) {
    const char a = text[at + k];
    const char b = marker[k];
    if (a == b) continue;
    // A trail byte may look like a letter; only single-byte characters fold.
    if (!ignoreCase || !starts[at + k] || IsLeadByte(a)) return false;
    // Only reached for a single-byte character in case-blind mode; non-letters are left unchanged
    // by FoldAscii and must still be equal.
    if (FoldAscii(a) != FoldAscii(b)) return false;
  }
  return true;
}

}  // namespace

int FindForward(const Text& text, const Text& marker, int start, bool ignoreCase) {
  // A start of 0 or below means the first byte; a start past the end gives -1 even for an empty
  // marker, so an empty text never matches.
  const std::size_t first = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (first >= text.size()) return -1;
  if (marker.empty()) return static_cast<int>(first) + 1;
  if (marker.size() > text.size() - first) return -1;
  const std::vector<bool> starts = CharacterStarts(text);
  for (std::size_t i = first; i + marker.size() <= text.size(); ++i) {
    if (starts[i] && MatchesAt(text, starts, i, marker, ignoreCase)) return static_cast<int>(i) + 1;
  }
  return -1;
}

int FindBackward(const Text& text, const Text& marker, std::optional<int> start, bool ignoreCase) {
  // 64-bit, so start-1 cannot overflow. The limit is how many leading bytes the match must fit in:
  // start 5 on "a=b=c" gives 4, and "=" is found at 4.
  long long limit = static_cast<long long>(text.size());
  if (start) limit = std::min<long long>(limit, static_cast<long long>(*start) - 1);
  if (limit <= 0) return -1;
  if (marker.empty()) return 1;
  if (static_cast<long long>(marker.size()) > limit) return -1;
  const std::vector<bool> starts = CharacterStarts(text);
  for (long long i = limit - static_cast<long long>(marker.size()); i >= 0; --i) {
    const auto at = static_cast<std::size_t>(i);
    if (starts[at] && MatchesAt(text, starts, at, marker, ignoreCase)) return static_cast<int>(i) + 1;
  }
  return -1;
}

Text ReplaceAll(const Text& text, const Text& from, const Text& to, bool ignoreCase) {
  // An empty `from` would be found at the same position on every round, so the loop would never
  // advance.
  if (from.empty()) return text;
  Text out;
  int position = 1;
  for (;;) {
    const int found = FindForward(text, from, position, ignoreCase);
    if (found < 0) break;
    out.append(text, static_cast<std::size_t>(position - 1), static_cast<std::size_t>(found - position));
    out += to;
    // Searching resumes after the match in the original text: "aaa" with "aa" gives `to` followed
    // by "a".
    position = found + static_cast<int>(from.size());
  }
  if (static_cast<std::size_t>(position - 1) < text.size()) out.append(text, position - 1);
  return out;
}

Text TrimBlanks(const Text& text) {
  const std::vector<bool> starts = CharacterStarts(text);
  auto blankAt = [&](std::size_t i, std::size_t* length) {
    if (!starts[i]) return false;
    if (text[i] == ' ') {
      *length = 1;
      return true;
    }
    if (i + 1 < text.size() && text[i] == '\xA1' && text[i + 1] == '\xA1') {
      *length = 2;
      return true;
    }
    return false;
  };
  std::size_t begin = 0;
  std::size_t length = 0;
  while (begin < text.size() && blankAt(begin, &length)) begin += length;
  // Walk the remaining characters, remembering where the last non-blank one ends.
  std::size_t end = begin;
  for (std::size_t i = begin; i < text.size();) {
    if (blankAt(i, &length)) {
      i += length;
      continue;
    }
    const std::size_t size = (IsLeadByte(text[i]) && i + 1 < text.size()) ? 2 : 1;
    i += size;
    end = i;
  }
  return text.substr(begin, end - begin);
}

Array<Text> SplitText(const Text& text, const Text& separator) {
  Array<Text> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.Append(text);
    return pieces;
  }
  // Each separator closes the piece before it: "a,,b," gives "a", "", "b", and a tail is added
  // only when bytes remain after the last separator.
  int position = 1;
  for (;;) {
    const int found = FindForward(text, separator, position);
    if (found < 0) break;
    pieces.Append(text.substr(position - 1, found - position));
    position = found + static_cast<int>(separator.size());
  }
  if (static_cast<std::size_t>(position - 1) < text.size()) pieces.Append(text.substr(position - 1));
  return pieces;
}

}  // namespace tovik
