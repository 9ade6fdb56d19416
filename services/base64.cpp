/*
 * Encodes bytes as Base64, turning each group of three input bytes into four characters and
 * padding a short final group with "=".
 */
#include "services/base64.h"

namespace tovik {

Text Base64Encode(const Bytes& data) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Text out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::size_t left = data.size() - i;
    // Missing bytes of a short final group count as zero; for example, two bytes left give three
    // characters and one "=".
    const unsigned group = (data[i] << 16) | ((left > 1 ? data[i + 1] : 0) << 8) |
                           (left > 2 ? data[i + 2] : 0);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

}  // namespace tovik
