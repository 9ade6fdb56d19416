#include "graphics/rgba_png.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/decoded_image_cache.h"
#include "services/resource_bytes.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/graphics/image_description.h"

namespace tovik::test {
namespace {

class RgbaPngTest : public GraphicsTest {};

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::string>*>(list)->push_back(name);
  return TRUE;
}

// Every built-in picture: the PNG resources embedded in this executable.
std::vector<std::string> BuiltInPictures() {
  std::vector<std::string> names, pictures;
  EnumResourceNamesA(nullptr, MAKEINTRESOURCEA(10), &CollectName,
                     reinterpret_cast<LONG_PTR>(&names));  // RT_RCDATA
  for (const std::string& name : names) {
    const Bytes bytes = ResourceBytes(name.c_str());
    if (bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG", 4) == 0) pictures.push_back(name);
  }
  return pictures;
}

std::uint32_t Big32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// Where the chunk of that type starts (its length field); npos when there is none.
std::size_t FindChunk(const Bytes& png, const char* type) {
  for (std::size_t at = 8; at + 12 <= png.size(); at += 12 + Big32(png, at)) {
    if (std::memcmp(png.data() + at + 4, type, 4) == 0) return at;
  }
  return std::string::npos;
}

void FixCrc(Bytes& png, std::size_t chunk) {
  const std::uint32_t length = Big32(png, chunk);
  const std::uint32_t crc = Crc32(png.data() + chunk + 4, length + 4);
  for (int i = 0; i < 4; ++i)
    png[chunk + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

Bytes WithChunkBefore(const Bytes& png, const char* before, const char* type, const Bytes& data) {
  Bytes chunk = {
      static_cast<std::uint8_t>(data.size() >> 24), static_cast<std::uint8_t>(data.size() >> 16),
      static_cast<std::uint8_t>(data.size() >> 8), static_cast<std::uint8_t>(data.size())};
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  chunk.insert(chunk.end(), 4, 0);
  Bytes out = png;
  const std::size_t at = FindChunk(png, before);
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
  FixCrc(out, at);
  return out;
}

// The PNG with its one data chunk holding the stream instead.
Bytes WithPixelData(Bytes png, const Bytes& stream) {
  const std::size_t data = FindChunk(png, "IDAT");
  const std::size_t length = Big32(png, data);
  png.erase(png.begin() + static_cast<std::ptrdiff_t>(data + 8),
            png.begin() + static_cast<std::ptrdiff_t>(data + 8 + length));
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(data + 8), stream.begin(), stream.end());
  for (int i = 0; i < 4; ++i)
    png[data + i] = static_cast<std::uint8_t>(stream.size() >> (24 - 8 * i));
  FixCrc(png, data);
  return png;
}

Bytes PartialAlphaPng(int width, int height, REAL dpi) {
  ArgbBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(
          x, y,
          static_cast<ARGB>((x * 37 + y * 11) % 256) << 24 | (x * 2654435761u + y) % 0xFFFFFF);
  gdip::GdipBitmapSetResolution(bitmap.bitmap(), dpi, dpi);
  return EncodeRgbaPng(bitmap.image());
}

TEST_F(RgbaPngTest, EveryBuiltInPictureReadsAsTheSystemDecoderReadsIt) {
  const std::vector<std::string> pictures = BuiltInPictures();
  ASSERT_GE(pictures.size(), 20u);
  for (const std::string& name : pictures) {
    SCOPED_TRACE(name);
    const Bytes png = ResourceBytes(name.c_str());
    GdiplusPtr<GpImage> own = DecodeRgbaPng(png);
    ASSERT_TRUE(own);
    EXPECT_EQ(Describe(own.get()), FreshDescription(png));
  }
}

// Sizes from one pixel to more than one stored block (64 KiB), and two resolutions.
TEST_F(RgbaPngTest, ItsOwnPngsReadBackAsTheSystemDecoderReadsThem) {
  const struct {
    int width, height;
    REAL dpi;
  } cases[] = {{1, 1, 96}, {7, 3, 96}, {40, 30, 144}, {200, 100, 96}, {129, 127, 72}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ArgbBitmap source(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        source.SetPixel(
            x, y,
            static_cast<ARGB>((x * 37 + y * 11) % 256) << 24 | (x * 40503u + y * 977u) % 0xFFFFFF);
    gdip::GdipBitmapSetResolution(source.bitmap(), c.dpi, c.dpi);
    const Bytes png = EncodeRgbaPng(source.image());
    ASSERT_FALSE(png.empty());
    const std::string system = FreshDescription(png);
    ASSERT_NE(system, "none");
    GdiplusPtr<GpImage> own = DecodeRgbaPng(png);
    EXPECT_EQ(Describe(own.get()), system);
    // And both are the source's pixels.
    GdiplusPtr<GpImage> copy;
    gdip::GdipCloneImage(source.image(), copy.Receive());
    const std::string pixels = Describe(copy.get());
    EXPECT_EQ(system.substr(system.find(" pixels")), pixels.substr(pixels.find(" pixels")));
  }
}

TEST_F(RgbaPngTest, OnlyARgba32BitmapIsWrittenHere) {
  GpBitmap* rgb = nullptr;
  gdip::GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat24bppRGB, nullptr, &rgb);
  GdiplusPtr<GpImage> holder(rgb);
  EXPECT_TRUE(EncodeRgbaPng(holder.get()).empty());
  EXPECT_TRUE(EncodeRgbaPng(nullptr).empty());
  // The cache's encoder still makes a PNG of it, through the system.
  EXPECT_FALSE(EncodeArgbPng(holder.get()).empty());
}

// The pixel data may be cut into several chunks anywhere, empty ones among them; a byte after
// the checksum in a later chunk is still one too many.
TEST_F(RgbaPngTest, PixelDataCutIntoSeveralChunksReadsTheSame) {
  const Bytes whole = PartialAlphaPng(40, 30, 144);
  const std::size_t data = FindChunk(whole, "IDAT");
  const Bytes stream(whole.begin() + static_cast<std::ptrdiff_t>(data + 8),
                     whole.begin() + static_cast<std::ptrdiff_t>(data + 8 + Big32(whole, data)));
  // Inside the zlib header, nowhere (an empty chunk), inside the first stored block.
  const std::size_t cuts[] = {1, 1, stream.size() / 3, stream.size()};
  Bytes png = WithPixelData(whole, Bytes(stream.begin(), stream.begin() + 1));
  for (std::size_t i = 1; i < std::size(cuts); ++i) {
    png = WithChunkBefore(png, "IEND", "IDAT",
                          Bytes(stream.begin() + static_cast<std::ptrdiff_t>(cuts[i - 1]),
                                stream.begin() + static_cast<std::ptrdiff_t>(cuts[i])));
  }
  GdiplusPtr<GpImage> own = DecodeRgbaPng(png);
  ASSERT_TRUE(own);
  EXPECT_EQ(Describe(own.get()), FreshDescription(whole));
  EXPECT_FALSE(DecodeRgbaPng(WithChunkBefore(png, "IEND", "IDAT", {0x00})));
}

// A picture of transparent pixels, its data compressed by zlib: small at any size.
Bytes ClearPng(std::uint32_t width, std::uint32_t height) {
  Bytes png = PartialAlphaPng(1, 1, 96);
  const std::size_t header = FindChunk(png, "IHDR");
  for (int i = 0; i < 4; ++i) {
    png[header + 8 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[header + 12 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  FixCrc(png, header);
  z_stream z = {};
  EXPECT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
  Bytes row(std::size_t{width} * 4 + 1), stream(1 << 16), out;
  for (std::uint32_t y = 0; y <= height; ++y) {
    z.next_in = row.data();
    z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
    do {
      z.next_out = stream.data();
      z.avail_out = static_cast<uInt>(stream.size());
      deflate(&z, y < height ? Z_NO_FLUSH : Z_FINISH);
      out.insert(out.end(), stream.data(), z.next_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return WithPixelData(png, out);
}

// Anything unlike what this reader knows goes to the system decoder, which decides.
TEST_F(RgbaPngTest, AnyOtherPngIsLeftToTheSystem) {
  const Bytes good = PartialAlphaPng(9, 5, 96);
  ASSERT_TRUE(DecodeRgbaPng(good));
  const std::size_t header = FindChunk(good, "IHDR");
  const std::size_t data = FindChunk(good, "IDAT");
  const auto changed = [&](std::size_t at, std::uint8_t value, bool fixCrcOf = true,
                           std::size_t chunk = 0) {
    Bytes png = good;
    png[at] = value;
    if (fixCrcOf) FixCrc(png, chunk);
    return png;
  };
  const std::size_t adler = data + 8 + Big32(good, data) - 1;
  const struct {
    const char* name;
    Bytes png;
  } cases[] = {
      {"truncated", Bytes(good.begin(), good.end() - 20)},
      {"bad chunk checksum", changed(data + 9, good[data + 9] ^ 1, false)},
      {"bad data checksum", changed(adler, good[adler] ^ 1, true, data)},
      {"colour type RGB", changed(header + 8 + 9, 2, true, header)},
      {"16 bits", changed(header + 8 + 8, 16, true, header)},
      {"interlaced", changed(header + 8 + 12, 1, true, header)},
      {"zero width", changed(header + 8 + 3, 0, true, header)},
      {"gamma chunk", WithChunkBefore(good, "IDAT", "gAMA", {0, 0, 0xB1, 0x8F})},
      {"text chunk", WithChunkBefore(good, "IDAT", "tEXt", {'a', 0, 'b'})},
      {"bytes after the end",
       [&] {
         Bytes b = good;
         b.push_back(0);
         return b;
       }()},
      {"no signature", Bytes(good.begin() + 8, good.end())},
      {"more than 4096 x 4096 pixels", ClearPng(4097, 4096)},
      {"a side over 16384", ClearPng(16385, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeRgbaPng(c.png));
  }
  EXPECT_TRUE(DecodeRgbaPng(ClearPng(4096, 4096)));
  EXPECT_TRUE(DecodeRgbaPng(ClearPng(16384, 1)));
  // One the system reads still comes out of the cache.
  DecodedImageCache cache;
  const Bytes gamma = WithChunkBefore(good, "IDAT", "gAMA", {0, 0, 0xB1, 0x8F});
  ImageHolder loaded;
  EXPECT_EQ(cache.Load(gamma, loaded), Gdiplus::Ok);
  EXPECT_EQ(Describe(loaded.Image()), FreshDescription(gamma));
}

// Deflate data as inflate reads it: fields low bit first, each Huffman code from its first bit.
class DeflateBits {
 public:
  DeflateBits& Field(unsigned value, int bits) {
    for (int i = 0; i < bits; ++i) Put((value >> i) & 1);
    return *this;
  }
  DeflateBits& Code(const char* bits) {
    for (; *bits; ++bits) Put(*bits == '1');
    return *this;
  }
  Bytes Done() const { return bytes_; }

 private:
  void Put(unsigned bit) {
    if (used_ % 8 == 0) bytes_.push_back(0);
    bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | bit << (used_ % 8));
    ++used_;
  }
  Bytes bytes_;
  int used_ = 0;
};

// The pixel data of a 1 x 1 picture: filter byte 0, then red 255, green 0, blue 255, alpha 255.
const Bytes kMagentaRow = {0x00, 0xFF, 0x00, 0xFF, 0xFF};

// One dynamic block holding kMagentaRow. Two of its codes take the lengths given; by default
// those of the sound stream, each a complete code of three symbols, 1, 2 and 2 bits long
// (codes 0, 10 and 11):
// - the code-length code: symbols 1, 2 and 18 (a run of zeros);
// - the literal/length code: symbols 0, 255 and 256 (end of block).
// The bits after the lengths are always the sound stream's.
struct DynamicCodes {
  int codeLength1 = 1, codeLength2 = 2, codeLength18 = 2;
  int literal0 = 1, literal255 = 2, literal256 = 2;
};

Bytes DynamicBlock(const DynamicCodes& c) {
  DeflateBits bits;
  bits.Field(1, 1).Field(2, 2);               // the last block; dynamic codes
  bits.Field(0, 5).Field(0, 5).Field(15, 4);  // 257 literal/length codes, 1 distance code, 19
  // The code-length code's lengths, in the order the format gives its symbols.
  for (int symbol : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15}) {
    int bitCount = 0;
    if (symbol == 1) bitCount = c.codeLength1;
    if (symbol == 2) bitCount = c.codeLength2;
    if (symbol == 18) bitCount = c.codeLength18;
    bits.Field(static_cast<unsigned>(bitCount), 3);
  }
  const auto length = [](int n) { return n == 1 ? "0" : "10"; };  // the symbols 1 and 2
  bits.Code(length(c.literal0));
  bits.Code("11").Field(138 - 11, 7).Code("11").Field(116 - 11, 7);  // 254 zeros: 1 to 254
  bits.Code(length(c.literal255)).Code(length(c.literal256));
  bits.Code("0");  // the one distance code has 1 bit; nothing refers back
  bits.Code("0").Code("10").Code("0").Code("10").Code("10").Code("11");  // 00 FF 00 FF FF, end
  return bits.Done();
}

// One fixed-code block: literal 00, then three bytes copied from the distance the 5-bit code
// names (00000: 1 back), then literal FF; with 1 back, the pixel data of kBlackRow.
const Bytes kBlackRow = {0x00, 0x00, 0x00, 0x00, 0xFF};
Bytes FixedBlock(const char* distanceCode) {
  DeflateBits bits;
  bits.Field(1, 1).Field(1, 2);  // the last block; fixed codes
  bits.Code("00110000").Code("0000001").Code(distanceCode).Code("111111111").Code("0000000");
  return bits.Done();
}

// One stored block.
Bytes StoredBlock(const Bytes& content) {
  const auto n = static_cast<std::uint8_t>(content.size());
  Bytes block = {1, n, 0, static_cast<std::uint8_t>(~n), 0xFF};
  block.insert(block.end(), content.begin(), content.end());
  return block;
}

// The zlib stream around a deflate block: its header, and the checksum of `content` (changed by
// `checksumFlip`), then `after`.
Bytes Zlib(const Bytes& deflate, const Bytes& content, std::uint32_t checksumFlip = 0,
           const Bytes& after = {}) {
  Bytes stream = {0x78, 0x01};
  stream.insert(stream.end(), deflate.begin(), deflate.end());
  const auto checksum = static_cast<std::uint32_t>(
      adler32(1, content.data(), static_cast<uInt>(content.size())) ^ checksumFlip);
  for (int shift = 24; shift >= 0; shift -= 8)
    stream.push_back(static_cast<std::uint8_t>(checksum >> shift));
  stream.insert(stream.end(), after.begin(), after.end());
  return stream;
}

// A 1 x 1 picture whose pixel data is the stream.
Bytes OnePixelPng(const Bytes& stream) { return WithPixelData(PartialAlphaPng(1, 1, 96), stream); }

// Sound streams of every block kind read as GDI+ reads them; every damaged one is refused and
// left to GDI+, which decides.
TEST_F(RgbaPngTest, ADamagedPixelStreamIsLeftToTheSystem) {
  const struct {
    const char* name;
    Bytes stream;
    bool sound;
  } cases[] = {
      {"dynamic codes", Zlib(DynamicBlock({}), kMagentaRow), true},
      {"fixed codes, a copy from 1 back", Zlib(FixedBlock("00000"), kBlackRow), true},
      {"stored", Zlib(StoredBlock(kMagentaRow), kMagentaRow), true},
      // Three 2-bit literal/length codes fill three quarters of the code space.
      {"incomplete literal/length code", Zlib(DynamicBlock({.literal0 = 2}), kMagentaRow), false},
      {"incomplete code-length code", Zlib(DynamicBlock({.codeLength1 = 2}), kMagentaRow), false},
      // Two 1-bit codes and a 2-bit one: a quarter more than the code space.
      {"over-subscribed literal/length code", Zlib(DynamicBlock({.literal255 = 1}), kMagentaRow),
       false},
      {"over-subscribed code-length code", Zlib(DynamicBlock({.codeLength2 = 1}), kMagentaRow),
       false},
      {"a copy from before the start (2 back, after 1 byte)", Zlib(FixedBlock("00001"), kBlackRow),
       false},
      {"wrong checksum", Zlib(StoredBlock(kMagentaRow), kMagentaRow, 1), false},
      {"short output", Zlib(StoredBlock({0x00, 0xFF, 0x00, 0xFF}), {0x00, 0xFF, 0x00, 0xFF}),
       false},
      {"no output at all", Zlib(StoredBlock({}), {}), false},
      {"long output",
       Zlib(StoredBlock({0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}),
            {0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}),
       false},
      {"a byte after the checksum", Zlib(StoredBlock(kMagentaRow), kMagentaRow, 0, {0x00}), false},
      {"a preset dictionary",
       [] {
         Bytes stream = Zlib(StoredBlock(kMagentaRow), kMagentaRow);
         stream[1] = 0x20;  // the dictionary flag, with a valid header check
         return stream;
       }(),
       false},
  };
  DecodedImageCache cache;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = OnePixelPng(c.stream);
    const std::string system = FreshDescription(png);
    GdiplusPtr<GpImage> own = DecodeRgbaPng(png);
    if (c.sound) {
      ASSERT_TRUE(own);
      EXPECT_EQ(Describe(own.get()), system);
    } else {
      EXPECT_FALSE(own);
    }
    ImageHolder loaded;
    cache.Load(png, loaded);
    EXPECT_EQ(Describe(loaded.Image()), system);
  }
}

}  // namespace
}  // namespace tovik::test
