#include "services/cookies.h"

#include "services/text_markers.h"
#include "services/text_search.h"

namespace tovik {
namespace {

constexpr char kEntrySeparator[] = "; ";

// Trimmed, with a blank after a final ";" so that splitting at "; " leaves no stray piece.
Text NormalizeCookieList(const Text& list) {
  Text out = TrimBlanks(list);
  if (!out.empty() && out.back() == ';') out += ' ';
  return out;
}

bool EndsWith(const Text& text, const Text& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void AddReceivedCookie(const Text& headerLine, Text& gathered) {
  if (TextLeftOf(headerLine, ": ") != "Set-Cookie") return;
  Text cookie;
  if (FindForward(headerLine, ";") > 0) {
    cookie = TextBetween(headerLine, "Set-Cookie:", ";");
  } else {
    cookie = ReplaceAll(headerLine, "Set-Cookie:", "", true);
  }
  gathered += TrimBlanks(cookie) + kEntrySeparator;
}

Text FinishReceivedCookies(const Text& gathered) {
  if (!EndsWith(gathered, kEntrySeparator)) return gathered;
  return gathered.substr(0, gathered.size() - 2);
}

Text MergeCookies(Text& oldCookies, Text& newCookies) {
  oldCookies = NormalizeCookieList(oldCookies);
  newCookies = NormalizeCookieList(newCookies);

  Array<Text> merged = SplitText(newCookies, kEntrySeparator);
  for (const Text& entry : SplitText(oldCookies, kEntrySeparator)) {
    if (!HasCookieNamed(merged, CookieName(entry))) merged.Append(entry);
  }

  Text result;
  for (const Text& entry : merged) {
    if (EndsWith(entry, "=deleted")) continue;
    result += entry + kEntrySeparator;
  }
  result = FinishReceivedCookies(result);
  result = RemoveDuplicateItems(result, kEntrySeparator, true);
  oldCookies = result;
  return result;
}

Text CookieName(const Text& entry) {
  const int equals = FindForward(entry, "=");
  return TrimBlanks(equals < 0 ? entry : entry.substr(0, static_cast<std::size_t>(equals - 1)));
}

bool HasCookieNamed(const Array<Text>& entries, const Text& name) {
  for (const Text& entry : entries) {
    if (CookieName(entry) == name) return true;
  }
  return false;
}

Text RemoveDuplicateItems(const Text& text, const Text& separator, bool splitAtSeparator) {
  if (text.empty()) return {};
  Array<Text> items;
  if (splitAtSeparator) {
    items = SplitText(text, separator);
  } else {
    SplitCharacters(text, items);
  }
  Array<Text> taken;
  Text out;
  for (const Text& item : items) {
    if (FindInTextArray(taken, item) > 0) continue;
    taken.Append(item);
    out += item + separator;
  }
  out.resize(out.size() >= separator.size() ? out.size() - separator.size() : 0);
  return out;
}

int SplitCharacters(const Text& text, Array<Text>& characters) {
  characters.Clear();
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t size = 1;
    if (byte >= 0x81 && i + 1 < text.size()) {
      size = 2;
    } else if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      size = 2;
    }
    characters.Append(text.substr(i, size));
    i += size;
  }
  return characters.Count();
}

int FindInTextArray(const Array<Text>& items, const Text& text) {
  int index = 1;
  for (const Text& item : items) {
    if (item == text) return index;
    ++index;
  }
  return -1;
}

}  // namespace tovik
