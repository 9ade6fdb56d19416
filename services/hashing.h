// Digests through the system's CryptoAPI, and conversions between bytes, hex texts and numbers.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <cstdint>

#include "services/bytes.h"

namespace tovik {

// Upper-case hex of the digest; an empty text when the provider refuses anything.
Text HashHex(const Bytes& data, ALG_ID algorithm, DWORD digestLength);

struct Md5Options {
  bool upperCase = false;
  bool shortForm = false;  // the 16 middle characters (9th to 24th)
  bool asUtf8 = false;     // TextMd5 only: hash the UTF-8 form of the GBK text
};

Text Md5Hex(const Bytes& data, const Md5Options& options = {});
Text TextMd5(const Text& text, const Md5Options& options = {});

// These two dispatch the thread's pending window messages between bytes, so long inputs keep
// the UI alive; handlers of this thread may run inside them.
Text BytesToHex(const Bytes& data);
Bytes HexPairsToBytes(const Text& hex);

// "%X", with a "0" in front when the digit count is odd (10 gives 0A, 256 gives 0100).
Text ByteToPaddedHex(std::uint64_t value);
// Non-hex characters are skipped; only the last 16 digits count.
std::uint64_t HexToInt64(const Text& hex);

}  // namespace tovik
