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

// The entries of a list, each name once: a later entry replaces an earlier one of the same
// name where that one stood (a reply may set a cookie twice; the last line is the one that
// counts). Entries without a name are dropped.
Array<Text> LatestEntries(const Text& list) {
  Array<Text> entries;
  for (const Text& entry : SplitText(list, kEntrySeparator)) {
    const Text name = CookieName(entry);
    if (name.empty()) continue;
    bool replaced = false;
    for (int i = 1; i <= entries.Count() && !replaced; ++i) {
      if (CookieName(entries[i]) == name) {
        entries[i] = entry;
        replaced = true;
      }
    }
    if (!replaced) entries.Append(entry);
  }
  return entries;
}

Text JoinEntries(const Array<Text>& entries) {
  Text out;
  for (const Text& entry : entries) {
    if (!out.empty()) out += kEntrySeparator;
    out += entry;
  }
  return out;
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
  return JoinEntries(LatestEntries(gathered));
}

Text MergeCookies(Text& oldCookies, Text& newCookies) {
  oldCookies = NormalizeCookieList(oldCookies);
  newCookies = NormalizeCookieList(newCookies);

  Array<Text> merged = LatestEntries(newCookies);
  for (const Text& entry : LatestEntries(oldCookies)) {
    if (!HasCookieNamed(merged, CookieName(entry))) merged.Append(entry);
  }

  Array<Text> kept;
  for (const Text& entry : merged) {
    if (!EndsWith(entry, "=deleted")) kept.Append(entry);
  }
  Text result = JoinEntries(kept);
  // Not redundant: read back by characters, an entry ending in a lone byte of 0x80 or above takes
  // the separator's ";" as its trail byte, and the pieces read that way may repeat.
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
