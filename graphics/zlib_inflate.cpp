#include "graphics/zlib_inflate.h"

#include <array>
#include <cstring>

namespace tovik {
namespace {

constexpr int kMaxBits = 15;
constexpr int kLiteralCodes = 288;
constexpr int kDistanceCodes = 30;

constexpr std::uint16_t kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A canonical Huffman code: how many codes of each length, the symbols in code order, and a
// table that decodes the codes of up to kFastBits bits in one look.
struct Huffman {
  static constexpr int kFastBits = 9;
  struct Fast {
    std::uint16_t symbol = 0;
    std::uint8_t length = 0;  // 0: a longer code, or none
  };
  std::array<std::uint16_t, kMaxBits + 1> count{};
  std::array<std::uint16_t, kLiteralCodes> symbol{};
  std::array<Fast, 1 << kFastBits> fast{};

  // False for an over-subscribed set of lengths. An incomplete set is allowed (a single
  // distance code is legal); a code that reaches a hole fails when decoded.
  bool Build(const std::uint8_t* lengths, int n) {
    count.fill(0);
    fast.fill(Fast{});
    for (int i = 0; i < n; ++i) ++count[lengths[i]];
    if (count[0] == n) return true;
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
      left = left * 2 - count[len];
      if (left < 0) return false;
    }
    std::array<std::uint16_t, kMaxBits + 1> offset{};
    for (int len = 1; len < kMaxBits; ++len) offset[len + 1] = offset[len] + count[len];
    for (int i = 0; i < n; ++i) {
      if (lengths[i] != 0) symbol[offset[lengths[i]]++] = static_cast<std::uint16_t>(i);
    }
    // The stream holds each code from its first bit on, so the table is indexed by the code
    // reversed; every index that starts with it leads to its symbol.
    int code = 0, index = 0;
    for (int len = 1; len <= kFastBits; ++len, code <<= 1) {
      for (int k = 0; k < count[len]; ++k, ++code, ++index) {
        int reversed = 0;
        for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1) << (len - 1 - b);
        for (int at = reversed; at < (1 << kFastBits); at += 1 << len) {
          fast[at] = Fast{symbol[index], static_cast<std::uint8_t>(len)};
        }
      }
    }
    return true;
  }
};

class Inflater {
 public:
  Inflater(const std::uint8_t* data, std::size_t size, std::size_t outputSize)
      : in_(data), size_(size), out_(outputSize) {}

  bool Run() {
    bool last = false;
    while (!last) {
      const int header = Bits(3);
      if (header < 0) return false;
      last = (header & 1) != 0;
      const int type = header >> 1;
      bool ok = false;
      if (type == 0) {
        ok = Stored();
      } else if (type == 1) {
        ok = Fixed();
      } else if (type == 2) {
        ok = Dynamic();
      }
      if (!ok) return false;
    }
    return written_ == out_.size();
  }

  // Whole bytes read so far; the partial byte of the last block counts as read.
  std::size_t Consumed() const { return pos_ - static_cast<std::size_t>(bitCount_ / 8); }
  Bytes Take() { return std::move(out_); }

 private:
  // Loads whole bytes until `need` bits are held or the input ends.
  void Fill(int need) {
    while (bitCount_ < need && pos_ < size_) {
      bitBuffer_ |= static_cast<std::uint64_t>(in_[pos_++]) << bitCount_;
      bitCount_ += 8;
    }
  }

  int Bits(int need) {
    Fill(need);
    if (bitCount_ < need) return -1;
    const int value = static_cast<int>(bitBuffer_ & ((std::uint64_t{1} << need) - 1));
    bitBuffer_ >>= need;
    bitCount_ -= need;
    return value;
  }

  int Decode(const Huffman& h) {
    Fill(Huffman::kFastBits);
    const Huffman::Fast& entry = h.fast[bitBuffer_ & ((1u << Huffman::kFastBits) - 1)];
    if (entry.length != 0 && entry.length <= bitCount_) {
      bitBuffer_ >>= entry.length;
      bitCount_ -= entry.length;
      return entry.symbol;
    }
    // A longer code, or the last bits of the input: the code grows one bit at a time.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
      const int bit = Bits(1);
      if (bit < 0) return -1;
      code |= bit;
      const int count = h.count[len];
      if (code - count < first) return h.symbol[index + (code - first)];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }

  bool Stored() {
    // The rest of the current byte is padding; whole bytes already loaded go back.
    pos_ -= static_cast<std::size_t>(bitCount_ / 8);
    bitBuffer_ = 0;
    bitCount_ = 0;
    if (size_ - pos_ < 4) return false;
    const unsigned length = in_[pos_] | in_[pos_ + 1] << 8;
    const unsigned complement = in_[pos_ + 2] | in_[pos_ + 3] << 8;
    pos_ += 4;
    if (length != (~complement & 0xFFFFu)) return false;
    if (size_ - pos_ < length || out_.size() - written_ < length) return false;
    std::memcpy(out_.data() + written_, in_ + pos_, length);
    written_ += length;
    pos_ += length;
    return true;
  }

  bool Codes(const Huffman& literals, const Huffman& distances) {
    for (;;) {
      const int symbol = Decode(literals);
      if (symbol < 0) return false;
      if (symbol < 256) {
        if (written_ >= out_.size()) return false;
        out_[written_++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      if (symbol == 256) return true;
      const int lengthCode = symbol - 257;
      if (lengthCode >= 29) return false;
      const int lengthExtra = Bits(kLengthExtra[lengthCode]);
      if (lengthExtra < 0) return false;
      const std::size_t length = kLengthBase[lengthCode] + static_cast<std::size_t>(lengthExtra);
      const int distanceCode = Decode(distances);
      if (distanceCode < 0 || distanceCode >= kDistanceCodes) return false;
      const int distanceExtra = Bits(kDistanceExtra[distanceCode]);
      if (distanceExtra < 0) return false;
      const std::size_t distance =
          kDistanceBase[distanceCode] + static_cast<std::size_t>(distanceExtra);
      if (distance > written_ || out_.size() - written_ < length) return false;
      std::uint8_t* to = out_.data() + written_;
      const std::uint8_t* from = to - distance;
      if (distance >= length) {
        std::memcpy(to, from, length);
      } else {
        // The copy overlaps what it writes: a run repeats its last `distance` bytes.
        for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
      }
      written_ += length;
    }
  }

  bool Fixed() {
    static const std::array<Huffman, 2> codes = [] {
      std::array<std::uint8_t, kLiteralCodes> lengths{};
      int i = 0;
      for (; i < 144; ++i) lengths[i] = 8;
      for (; i < 256; ++i) lengths[i] = 9;
      for (; i < 280; ++i) lengths[i] = 7;
      for (; i < kLiteralCodes; ++i) lengths[i] = 8;
      std::array<Huffman, 2> built;
      built[0].Build(lengths.data(), kLiteralCodes);
      lengths.fill(5);
      built[1].Build(lengths.data(), kDistanceCodes);
      return built;
    }();
    return Codes(codes[0], codes[1]);
  }

  bool Dynamic() {
    static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                11, 4,  12, 3, 13, 2, 14, 1, 15};
    const int literalCount = Bits(5);
    const int distanceCount = Bits(5);
    const int codeLengthCount = Bits(4);
    if (literalCount < 0 || distanceCount < 0 || codeLengthCount < 0) return false;
    const int nlen = literalCount + 257, ndist = distanceCount + 1, ncode = codeLengthCount + 4;
    if (nlen > 286 || ndist > kDistanceCodes) return false;
    std::array<std::uint8_t, 19> codeLengths{};
    for (int i = 0; i < ncode; ++i) {
      const int len = Bits(3);
      if (len < 0) return false;
      codeLengths[kOrder[i]] = static_cast<std::uint8_t>(len);
    }
    Huffman lengthCode;
    if (!lengthCode.Build(codeLengths.data(), 19)) return false;
    std::array<std::uint8_t, 286 + kDistanceCodes> lengths{};
    for (int i = 0; i < nlen + ndist;) {
      const int symbol = Decode(lengthCode);
      if (symbol < 0) return false;
      if (symbol < 16) {
        lengths[i++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      int repeat = 0;
      std::uint8_t value = 0;
      if (symbol == 16) {
        if (i == 0) return false;
        value = lengths[i - 1];
        repeat = Bits(2);
        if (repeat < 0) return false;
        repeat += 3;
      } else if (symbol == 17) {
        repeat = Bits(3);
        if (repeat < 0) return false;
        repeat += 3;
      } else {
        repeat = Bits(7);
        if (repeat < 0) return false;
        repeat += 11;
      }
      if (i + repeat > nlen + ndist) return false;
      while (repeat-- > 0) lengths[i++] = value;
    }
    if (lengths[256] == 0) return false;  // no end-of-block code
    Huffman literals, distances;
    if (!literals.Build(lengths.data(), nlen)) return false;
    if (!distances.Build(lengths.data() + nlen, ndist)) return false;
    return Codes(literals, distances);
  }

  const std::uint8_t* in_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::uint64_t bitBuffer_ = 0;
  int bitCount_ = 0;
  Bytes out_;  // sized to what the data must unpack to
  std::size_t written_ = 0;
};

}  // namespace

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler) {
  constexpr std::uint32_t kBase = 65521;
  std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
  while (size > 0) {
    // 5552 bytes is the most that cannot overflow 32 bits before the reduction.
    const std::size_t run = size < 5552 ? size : 5552;
    for (std::size_t i = 0; i < run; ++i) {
      a += data[i];
      b += a;
    }
    a %= kBase;
    b %= kBase;
    data += run;
    size -= run;
  }
  return b << 16 | a;
}

std::optional<Bytes> InflateZlib(const std::uint8_t* data, std::size_t size,
                                 std::size_t outputSize) {
  if (size < 6) return std::nullopt;
  const unsigned cmf = data[0], flags = data[1];
  // Deflate with a window of at most 32 KiB, a valid header check, no preset dictionary.
  if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf << 8 | flags) % 31 != 0 || (flags & 0x20)) {
    return std::nullopt;
  }
  Inflater inflater(data + 2, size - 6, outputSize);
  if (!inflater.Run() || inflater.Consumed() != size - 6) return std::nullopt;
  Bytes out = inflater.Take();
  const std::uint8_t* tail = data + size - 4;
  const std::uint32_t expected = static_cast<std::uint32_t>(tail[0]) << 24 |
                                 static_cast<std::uint32_t>(tail[1]) << 16 |
                                 static_cast<std::uint32_t>(tail[2]) << 8 | tail[3];
  if (Adler32(out.data(), out.size()) != expected) return std::nullopt;
  return out;
}

}  // namespace tovik
