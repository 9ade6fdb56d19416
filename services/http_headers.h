// Request header blocks: lines of a name, a colon, a blank and a value, joined by CR LF.
#pragma once

#include <span>

#include "services/bytes.h"

namespace tovik {

// Capitalises the first letter of every dash-separated word of each name (accept-language
// becomes Accept-Language); values and blanks stay as they were. Lines without a colon are
// dropped; the block has no CR LF after its last line.
Text NormalizeHeaderNames(const Text& block);
// Upper-cases the first byte when it is a-z.
Text CapitalizeFirst(const Text& text);
// The trimmed text before / after the line's first colon; empty without a colon.
Text HeaderName(const Text& line);
Text HeaderValue(const Text& line);
// The value of the first line that begins with the name (exact bytes); empty when none.
Text HeaderValueOf(const Text& block, const Text& name);

// A line the clients add unless the caller's block already has `test` (any case).
struct DefaultHeader {
  const char* test;
  Text line;
  bool postOnly = false;  // only for a POST
};
enum class HeaderBreak { Before, After };  // where each added line gets its CR LF
// The block with every default it lacks, in the table's order.
Text AddDefaultHeaders(Text block, std::span<const DefaultHeader> defaults, bool post,
                       HeaderBreak lineBreak);

}  // namespace tovik
