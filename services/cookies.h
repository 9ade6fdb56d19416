// Cookie lists: entries of a name, "=" and a value, joined by "; ".
//
// The HTTP clients gather the cookies of a reply's Set-Cookie lines in order ("=deleted"
// entries included) and merge them into the cookies they already hold. A name stands once in
// every list: a later entry replaces an earlier one, and entries without a name are dropped.
#pragma once

#include "services/array.h"
#include "services/bytes.h"

namespace tovik {

// Appends the cookie of a "Set-Cookie" line and "; " to `gathered`; other lines are skipped.
// Attributes after the first ";" (path, expiry...) never enter the list. The caller removes
// the final "; " once all lines are gathered.
void AddReceivedCookie(const Text& headerLine, Text& gathered);
// The gathered list without the "; " that AddReceivedCookie leaves after the last cookie, a
// later cookie of a name in place of an earlier one, and without nameless entries.
Text FinishReceivedCookies(const Text& gathered);

// New cookies first, then the old ones the new list does not name; entries ending in
// "=deleted" are dropped and repeated entries removed. Both lists receive their trimmed forms
// and the old list receives the result, which is also returned.
Text MergeCookies(Text& oldCookies, Text& newCookies);

// The text before the first "=" (the whole entry without one), trimmed.
Text CookieName(const Text& entry);
bool HasCookieNamed(const Array<Text>& entries, const Text& name);

// The distinct items in first-seen order, joined by the separator. Items are the pieces
// between separators, or the characters when splitAtSeparator is false.
Text RemoveDuplicateItems(const Text& text, const Text& separator, bool splitAtSeparator);
// A two-byte character, a CR LF pair and every other byte are one item each; returns the count.
int SplitCharacters(const Text& text, Array<Text>& characters);
// 1-based index of the first item equal to the text; -1 when none.
int FindInTextArray(const Array<Text>& items, const Text& text);

}  // namespace tovik
