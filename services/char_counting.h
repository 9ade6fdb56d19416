// Character counts, cuts and filters of GBK texts, where a double-byte character is one
// character and no result ever holds half of one.
//
// A byte of 0x81 or more leads a double-byte character together with the byte after it; a lead
// byte at the very end of a text has lost its trail byte and is dropped wherever a text is cut.
#pragma once

#include <optional>

#include "services/bytes.h"

namespace tovik {

// The number of characters, each double-byte character and each printable single byte (0x20 to
// 0x7E, which have full-width forms) counting one and any other byte (control characters) half;
// the total is truncated. Never below `minimum` when one is given.
int FullWidthLength(const Text& text, std::optional<int> minimum = std::nullopt);

// The last n characters, counted as FullWidthLength counts them: the mirror of LeftCharacters.
// Full-width ASCII forms come back as their single-byte forms, as LeftCharacters gives them.
Text RightChars(const Text& text, int n);

// keep: only the double-byte characters, each whole; otherwise only the single bytes.
Text FilterDoubleByteChars(const Text& text, bool keep);
// Byte-wise: keep only "a".."z", or drop them and keep the rest. Meant for texts already cleared
// of double-byte characters, whose trail bytes may look like letters.
Text FilterLowercaseLetters(const Text& text, bool keep);
// Byte-wise, as FilterLowercaseLetters, for "0".."9".
Text FilterDigits(const Text& text, bool keep);

}  // namespace tovik
