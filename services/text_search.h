// Searching, trimming and splitting GBK texts the way the header, cookie and marker functions
// do it.
//
// Positions are 1-based byte positions and -1 means not found. Searches walk the text by
// characters from its first byte (a byte of 0x80 or more starts a two-byte character), so an
// occurrence never starts on the trail byte of a character, wherever the search begins.
// Ignoring case folds only the ASCII letters of single-byte characters.
#pragma once

#include <optional>

#include "services/array.h"
#include "services/bytes.h"

namespace tovik {

// First occurrence at or after `start` (below 1 means the whole text). An empty marker is
// found at the start of any non-empty region.
int FindForward(const Text& text, const Text& marker, int start = 1, bool ignoreCase = false);
// Last occurrence lying wholly within the first start-1 bytes; no start means the whole text.
int FindBackward(const Text& text, const Text& marker, std::optional<int> start = std::nullopt,
                 bool ignoreCase = false);

// Every occurrence of `from` replaced by `to`.
Text ReplaceAll(const Text& text, const Text& from, const Text& to, bool ignoreCase = false);

// Removes ASCII spaces and full-width spaces (A1 A1) at both ends; tabs, CR and LF stay.
Text TrimBlanks(const Text& text);

// The pieces between separators: empty pieces between two separators stay, an empty piece
// after the last one is dropped, and an empty text gives none.
Array<Text> SplitText(const Text& text, const Text& separator);

}  // namespace tovik
