#include "services/char_counting.h"

#include <vector>

#include "services/encoding.h"

namespace tovik {
namespace {

bool IsLeadByte(unsigned char byte) { return byte >= 0x81; }

// Half-character units of each character, in order, with where each starts: 2 for a
// double-byte character or a printable byte, 1 for any other byte. A lead byte without its trail
// byte is left out.
struct CharacterRun {
  std::size_t start = 0;
  std::size_t length = 0;  // bytes
  int halves = 0;
};

std::vector<CharacterRun> Characters(const Text& text) {
  std::vector<CharacterRun> runs;
  runs.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(byte)) {
      if (i + 1 >= text.size()) break;
      runs.push_back({i, 2, 2});
      i += 2;
    } else {
      runs.push_back({i, 1, byte >= 0x20 && byte <= 0x7E ? 2 : 1});
      ++i;
    }
  }
  return runs;
}

template <typename Keep>
Text KeepBytes(const Text& text, Keep keep) {
  Text out;
  out.reserve(text.size());
  for (char c : text) {
    if (keep(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

}  // namespace

int FullWidthLength(const Text& text, std::optional<int> minimum) {
  int halves = 0;
  for (const CharacterRun& run : Characters(text)) halves += run.halves;
  const int count = halves / 2;
  return minimum && count < *minimum ? *minimum : count;
}

Text RightChars(const Text& text, int n) {
  if (n <= 0) return {};
  const std::vector<CharacterRun> runs = Characters(text);
  // Walk back while whole characters still fit in 2n halves; a character that would need the
  // half that is left over is not split.
  int budget = n * 2;
  std::size_t first = runs.size();
  while (first > 0 && runs[first - 1].halves <= budget) {
    budget -= runs[first - 1].halves;
    --first;
  }
  if (first == runs.size()) return {};
  const std::size_t from = runs[first].start;
  const std::size_t to = runs.back().start + runs.back().length;
  const Text tail = text.substr(from, to - from);
  // Back to half-width forms the way LeftCharacters gives them.
  return LeftCharacters(tail, n);
}

Text FilterDoubleByteChars(const Text& text, bool keep) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      // A lead byte without a trail byte is no character: dropped either way.
      if (keep && i + 1 < text.size()) out.append(text, i, 2);
      ++i;
    } else if (!keep) {
      out += text[i];
    }
  }
  return out;
}

Text FilterLowercaseLetters(const Text& text, bool keep) {
  return KeepBytes(text, [keep](unsigned char b) { return (b >= 'a' && b <= 'z') == keep; });
}

Text FilterDigits(const Text& text, bool keep) {
  return KeepBytes(text, [keep](unsigned char b) { return (b >= '0' && b <= '9') == keep; });
}

}  // namespace tovik
