// Re-decoding a page body that declares its own charset.
#pragma once

#include "services/bytes.h"

namespace tovik {

// The charset an HTML page declares in a meta tag within its first 1,024 bytes; "" if none.
Text DeclaredCharset(const Text& pageText);

// The body read in the charset, as GBK text (up to its first zero character). Tries the
// system's stream object first; where it cannot decode, a charset with a Windows code page
// is converted directly. False when neither knows the charset.
bool DecodeInCharset(const Bytes& body, const Text& charset, Text* gbk);

}  // namespace tovik
