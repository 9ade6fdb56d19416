/*
 * Hashes bytes through the Windows CryptoAPI and converts between bytes, hex text and integers.
 * HashHex gets a provider context and a hash object from two owning wrappers, released in reverse
 * order as it returns, and turns the digest into uppercase hex; Md5Hex and TextMd5 build on it.
 * The two hex loops pump pending messages after each byte.
 */
#include "services/hashing.h"

#include <cctype>
#include <cstdio>

#include "services/encoding.h"
#include "services/message_pump.h"

namespace tovik {
namespace {

class CryptContext {
 public:
  CryptContext() {
    // The verify context needs no key container; only when it fails is the default container
    // tried.
    if (!CryptAcquireContextA(&handle_, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
        !CryptAcquireContextA(&handle_, nullptr, nullptr, PROV_RSA_FULL, 0)) {
      handle_ = 0;
    }
  }
  ~CryptContext() {
    if (handle_) CryptReleaseContext(handle_, 0);
  }
  CryptContext(const CryptContext&) = delete;
  CryptContext& operator=(const CryptContext&) = delete;
  HCRYPTPROV get() const { return handle_; }

 private:
  HCRYPTPROV handle_ = 0;
};

class CryptHash {
 public:
  CryptHash(HCRYPTPROV provider, ALG_ID algorithm) {
    if (!CryptCreateHash(provider, algorithm, 0, 0, &handle_)) handle_ = 0;
  }
  ~CryptHash() {
    if (handle_) CryptDestroyHash(handle_);
  }
  CryptHash(const CryptHash&) = delete;
  CryptHash& operator=(const CryptHash&) = delete;
  HCRYPTHASH get() const { return handle_; }

 private:
  HCRYPTHASH handle_ = 0;
};

int HexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

Text HashHex(const Bytes& data, ALG_ID algorithm, DWORD digestLength) {
  CryptContext context;
  if (!context.get()) return {};
  CryptHash hash(context.get(), algorithm);
  if (!hash.get()) return {};
  if (!CryptHashData(hash.get(), BytesPointer(data), static_cast<DWORD>(data.size()), 0)) return {};
  Bytes digest(digestLength);
  DWORD length = digestLength;
  if (!CryptGetHashParam(hash.get(), HP_HASHVAL, BytesPointer(digest), &length, 0)) return {};

  static const char kDigits[] = "0123456789ABCDEF";
  Text out;
  // Both bounds keep the loop inside digest even if the provider reports a longer length.
  for (DWORD i = 0; i < length && i < digestLength; ++i) {
    out += kDigits[digest[i] >> 4];
    out += kDigits[digest[i] & 0x0F];
  }
  return out;
}

Text Md5Hex(const Bytes& data, const Md5Options& options) {
  Text hex = HashHex(data, CALG_MD5, 16);
  // Any failure inside HashHex gives an empty text, which ends here as the same empty result.
  if (hex.size() != 32) return {};
  if (!options.upperCase) {
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // The short form is the middle 16 digits, characters 9 to 24 of the 32.
  return options.shortForm ? hex.substr(8, 16) : hex;
}

Text TextMd5(const Text& text, const Md5Options& options) {
  return Md5Hex(ToBytes(options.asUtf8 ? GbkToUtf8(text) : text), options);
}

Text ByteToPaddedHex(std::uint64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
  Text out = buffer;
  // An odd digit count gets a leading zero: 0xA gives "0A", 0x123 gives "0123".
  if (out.size() % 2 != 0) out.insert(out.begin(), '0');
  return out;
}

Text BytesToHex(const Bytes& data) {
  Text out;
  out.reserve(data.size() * 2);
  for (std::uint8_t byte : data) {
    out += ByteToPaddedHex(byte);
    PumpPendingMessages();
  }
  return out;
}

Bytes HexPairsToBytes(const Text& hex) {
  Bytes out;
  out.reserve(hex.size() / 2 + 1);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    // Each pair goes through HexToInt64, so a non-hex character is skipped ("G1" gives 0x01), and
    // an odd length leaves a last single digit.
    out.push_back(static_cast<std::uint8_t>(HexToInt64(hex.substr(i, 2)) & 0xFF));
    PumpPendingMessages();
  }
  return out;
}

std::uint64_t HexToInt64(const Text& hex) {
  std::uint64_t value = 0;
  int filled = 0;
  // Reads from the right and keeps only the last 16 hex digits, skipping anything that is not one:
  // "0x1F" reads F, 1, skips x, then 0, giving 0x1F.
  for (auto it = hex.rbegin(); it != hex.rend() && filled < 16; ++it) {
    const int digit = HexDigitValue(static_cast<unsigned char>(*it));
    if (digit < 0) continue;
    value |= static_cast<std::uint64_t>(digit) << (4 * filled);
    ++filled;
  }
  return value;
}

}  // namespace tovik
