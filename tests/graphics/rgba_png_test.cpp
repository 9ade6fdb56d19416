#include "graphics/rgba_png.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/decoded_image_cache.h"
#include "graphics/zlib_inflate.h"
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
      {"more than 512 x 512", EncodeRgbaPng(ArgbBitmap(513, 512).image())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeRgbaPng(c.png));
  }
  EXPECT_TRUE(DecodeRgbaPng(EncodeRgbaPng(ArgbBitmap(512, 512).image())));
  // One the system reads still comes out of the cache.
  DecodedImageCache cache;
  const Bytes gamma = WithChunkBefore(good, "IDAT", "gAMA", {0, 0, 0xB1, 0x8F});
  ImageHolder loaded;
  EXPECT_EQ(cache.Load(gamma, loaded), Gdiplus::Ok);
  EXPECT_EQ(Describe(loaded.Image()), FreshDescription(gamma));
}

TEST(ZlibInflate, FixedCodesAndTheChecksWithoutWhichDataWouldPass) {
  // zlib's fixed-code output for three copies of the text: literals and back references.
  const Bytes fixed = {0x78, 0x01, 0x2b, 0xc9, 0x2f, 0xcb, 0xcc, 0x56, 0x28, 0x41, 0x22, 0x93, 0xf3,
                       0x4b, 0xf3, 0x4a, 0x52, 0xf2, 0xcb, 0xf3, 0x14, 0x0c, 0x0c, 0xac, 0x80, 0xc8,
                       0xcc, 0x00, 0x45, 0x9a, 0x32, 0x45, 0x00, 0x9d, 0x81, 0x25, 0xe7};
  std::string text;
  for (int i = 0; i < 3; ++i) text += "tovik tovik tovik countdown 00:00:60 ";
  const Bytes expected(text.begin(), text.end());
  const std::optional<Bytes> out = InflateZlib(fixed.data(), fixed.size(), expected.size());
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, expected);
  EXPECT_FALSE(InflateZlib(fixed.data(), fixed.size(), expected.size() - 1));  // more than asked
  EXPECT_FALSE(InflateZlib(fixed.data(), fixed.size(), expected.size() + 1));  // less than asked
  Bytes badAdler = fixed;
  badAdler.back() ^= 1;
  EXPECT_FALSE(InflateZlib(badAdler.data(), badAdler.size(), expected.size()));
  Bytes dictionary = fixed;
  dictionary[1] = 0x20;  // the preset-dictionary flag, with a valid header check
  EXPECT_FALSE(InflateZlib(dictionary.data(), dictionary.size(), expected.size()));
  // A stored block whose length check does not match, and a reference before the start.
  const Bytes badStored = {0x78, 0x01, 0x01, 0x03, 0x00, 0xFC, 0xF0,
                           'a',  'b',  'c',  0x02, 0x4D, 0x01, 0x27};
  EXPECT_FALSE(InflateZlib(badStored.data(), badStored.size(), 3));
  // Fixed block: literal 'a', then length 3 at distance 1 ("aaaa"); at distance 2 the
  // reference starts before the data does.
  const Bytes back1 = {0x78, 0x01, 0x4B, 0x04, 0x02, 0x00, 0x03, 0xCE, 0x01, 0x85};
  const Bytes back2 = {0x78, 0x01, 0x4B, 0x04, 0x42, 0x00, 0x03, 0xCE, 0x01, 0x85};
  EXPECT_EQ(InflateZlib(back1.data(), back1.size(), 4), Bytes({'a', 'a', 'a', 'a'}));
  EXPECT_FALSE(InflateZlib(back2.data(), back2.size(), 4));
  EXPECT_EQ(Adler32(expected.data(), expected.size()), 0x9D8125E7u);
}

}  // namespace
}  // namespace tovik::test
