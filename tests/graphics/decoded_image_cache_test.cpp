/*
 * Tests DecodedImageCache, which keeps decoded images under their encoded bytes and hands each
 * Load its own copy of the image. Each check compares the copy's Describe output with
 * FreshDescription of the same bytes, on a miss and on a hit alike. Failed loads must report the
 * status a fresh decode gives, animations must not be kept, copies must not share pixels, entry
 * and byte limits must hold, and two threads must get correct copies. The helpers build BMP and
 * GIF bytes by hand and PNG bytes through ArgbBitmap. One test uses SharedDecodedImages, where
 * pictures encoded by EncodeArgbPng or TintImagePng are expected to load without a new entry being
 * added.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "graphics/color_matrix.h"
#include "graphics/decoded_image_cache.h"
#include "graphics/image_holder.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/graphics/image_description.h"

namespace tovik::test {
namespace {

class DecodedImageCacheTest : public GraphicsTest {};

// Appends the low size bytes of value, low byte first; PutWord(out, 0x1234, 2) pushes 0x34 then
// 0x12.
void PutWord(Bytes& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A bottom-up BMP of 24 bits (pixel(x, y) gives 0xRRGGBB) or of 8 bits over a four-colour
// palette (pixel(x, y) gives the index).
template <typename Pixel>
Bytes MakeBmp(int width, int height, int bits, Pixel pixel) {
  const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x3366CC};
  // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits needs 15 bytes and gets 16, width
  // 7 at 8 bits needs 7 and gets 8.
  const int stride = ((width * bits / 8) + 3) / 4 * 4;
  const int paletteBytes = bits == 8 ? static_cast<int>(palette.size()) * 4 : 0;
  // Pixels start after the 14-byte file header, the 40-byte info header and, at 8 bits, the
  // 16-byte palette: 54 at 24 bits, 70 at 8.
  const int offset = 14 + 40 + paletteBytes;
  Bytes out = {'B', 'M'};
  // The file size; a 5 x 3 24-bit image gives 54 + 16 * 3 = 102 bytes, whatever its pixels, which
  // is why the two 5 x 3 samples have equal lengths.
  PutWord(out, static_cast<std::uint32_t>(offset + stride * height), 4);
  PutWord(out, 0, 4);
  PutWord(out, static_cast<std::uint32_t>(offset), 4);
  PutWord(out, 40, 4);
  PutWord(out, static_cast<std::uint32_t>(width), 4);
  // A positive height marks the rows as bottom-up, which is why they are written from the last y
  // down.
  PutWord(out, static_cast<std::uint32_t>(height), 4);
  PutWord(out, 1, 2);
  PutWord(out, static_cast<std::uint32_t>(bits), 2);
  PutWord(out, 0, 4);  // BI_RGB
  PutWord(out, static_cast<std::uint32_t>(stride * height), 4);
  PutWord(out, 2835, 4);
  PutWord(out, 2835, 4);
  // The colours-used field counts the palette only at 8 bits.
  PutWord(out, bits == 8 ? static_cast<std::uint32_t>(palette.size()) : 0, 4);
  PutWord(out, 0, 4);
  if (bits == 8) {
    for (std::uint32_t c : palette) PutWord(out, c, 4);  // blue, green, red, 0
  }
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = pixel(x, y);
      if (bits == 8) {
        out.push_back(static_cast<std::uint8_t>(value));
      } else {
        // Three bytes low first, so 0xRRGGBB is stored blue, green, red.
        PutWord(out, value, 3);
      }
    }
    while (out.size() - rowStart < static_cast<std::size_t>(stride)) out.push_back(0);
  }
  return out;
}

// A 1 x 1 GIF with one frame per colour index (0 or 1) given.
Bytes MakeGif(const std::vector<int>& frames) {
  Bytes out = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 0, 0};
  for (int index : frames) {
    out.insert(out.end(), {0x21, 0xF9, 4, 0x04, 10, 0, 0, 0});
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2});
    // Three-bit codes: clear (4), the index, end (5).
    const int codes = 4 | (index << 3) | (5 << 6);
    // The three 3-bit codes are packed low bits first into two bytes: for index 1, 4 | 8 | 320 =
    // 332 gives 0x4C then 0x01; for index 0, 324 gives 0x44 then 0x01.
    out.insert(out.end(), {2, static_cast<std::uint8_t>(codes & 0xFF),
                           static_cast<std::uint8_t>(codes >> 8), 0});
  }
  out.push_back(0x3B);
  return out;
}

// A 6 x 4 PNG with one partly see-through pixel and the given resolution, so both alpha and dpi
// must survive the cache.
Bytes PngWithResolution(REAL dpi) {
  ArgbBitmap bitmap(6, 4);
  bitmap.Fill(0xFF204060);
  bitmap.SetPixel(5, 3, 0x40FFFFFF);
  gdip::GdipBitmapSetResolution(bitmap.bitmap(), dpi, dpi);
  return bitmap.Png();
}

Bytes GradientPng(int width, int height, std::uint32_t seed) {
  ArgbBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = seed * 2654435761u + static_cast<std::uint32_t>(x * 31 + y * 17);
      // Alpha comes from v's low byte and the colour from the low 24 bits of v * 7919, so the
      // pixels mix many alpha levels and each seed gives a different image.
      bitmap.SetPixel(x, y, (v & 0xFF) << 24 | (v * 7919u & 0xFFFFFF));
    }
  }
  return bitmap.Png();
}

struct Sample {
  const char* name;
  Bytes bytes;
};

std::vector<Sample> Samples() {
  const auto checks = [](int x, int y) { return (x + y) % 2 ? 0x3366CCu : 0xF0E0D0u; };
  const auto stripes = [](int x, int) { return x % 3 == 0 ? 0x102030u : 0xC0B0A0u; };
  // A 5 x 5 blue picture with a red centre, saved as the jpeg sample through the encoder
  // identifier below.
  ArgbBitmap gifSource(5, 5);
  gifSource.Fill(0xFF0000FF);
  gifSource.SetPixel(2, 2, 0xFFFF0000);
  return {
      {"png with alpha", GradientPng(9, 7, 1)},
      {"png at 144 dpi", PngWithResolution(144)},
      // Equal length, different pixels: only the full compare tells them apart.
      {"bmp 24-bit checks", MakeBmp(5, 3, 24, checks)},
      {"bmp 24-bit stripes", MakeBmp(5, 3, 24, stripes)},
      {"bmp 8-bit palette", MakeBmp(7, 2, 8, [](int x, int y) { return (x + y) % 4u; })},
      {"gif one frame", MakeGif({1})},
      {"jpeg", SaveImageToBytes(gifSource.image(), "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}")},
  };
}

TEST_F(DecodedImageCacheTest, HandsOutWhatAFreshDecodeGivesOnMissAndOnHit) {
  const std::vector<Sample> samples = Samples();
  // The two BMPs have equal length but different bytes, so a cache that compared only sizes or
  // part of the bytes would hand one out for the other.
  ASSERT_EQ(samples[2].bytes.size(), samples[3].bytes.size());
  ASSERT_NE(samples[2].bytes, samples[3].bytes);
  DecodedImageCache cache;
  // Round 0 loads every sample as a miss, round 1 as a hit; both must match a fresh decode, and
  // lastGdiplusStatus must be Ok too.
  for (int round = 0; round < 2; ++round) {
    for (const Sample& sample : samples) {
      SCOPED_TRACE(std::string(sample.name) + (round ? " (hit)" : " (miss)"));
      ASSERT_FALSE(sample.bytes.empty());
      const std::string fresh = FreshDescription(sample.bytes);
      ASSERT_NE(fresh, "none");
      ImageHolder cached;
      EXPECT_EQ(cache.Load(sample.bytes, cached), Gdiplus::Ok);
      EXPECT_EQ(lastGdiplusStatus, Gdiplus::Ok);
      EXPECT_EQ(Describe(cached.Image()), fresh);
    }
  }
  // Every sample, the one-frame GIF included, is kept as an entry.
  EXPECT_EQ(cache.EntryCount(), samples.size());
}

// Frames and tints are drawn from the copy kept when they were encoded, never decoded: that
// copy must be exactly what decoding their PNG gives.
TEST_F(DecodedImageCacheTest, AnEncodedPictureComesBackAsItsPngDecodes) {
  const auto opaque = [](ArgbBitmap& b) {
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) b.SetPixel(x, y, 0xFF000000u | (x * 40u << 8) | y * 50u);
  };
  const auto seeThrough = [](ArgbBitmap& b) { b.Fill(0); };
  const auto partial = [](ArgbBitmap& b) {
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x)
        b.SetPixel(x, y, static_cast<ARGB>((x * 37 + y * 11) % 256) << 24 | 0x00FF00FFu);
  };
  const auto at144dpi = [&](ArgbBitmap& b) {
    partial(b);
    // The resolution is set after painting, so the remembered copy must keep the dpi as well as
    // the pixels.
    gdip::GdipBitmapSetResolution(b.bitmap(), 144, 144);
  };
  const struct {
    const char* name;
    std::function<void(ArgbBitmap&)> paint;
  } cases[] = {{"opaque", opaque}, {"see-through", seeThrough}, {"partial alpha", partial},
               {"144 dpi", at144dpi}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ArgbBitmap bitmap(6, 5);
    c.paint(bitmap);
    const Bytes png = EncodeArgbPng(bitmap.image());
    ASSERT_FALSE(png.empty());
    // An unchanged entry count after the load shows the PNG was already kept from its encoding.
    const std::size_t entries = SharedDecodedImages().EntryCount();
    ImageHolder remembered;
    ASSERT_EQ(LoadCachedImage(png, remembered), Gdiplus::Ok);
    EXPECT_EQ(SharedDecodedImages().EntryCount(), entries);  // a hit: nothing decoded
    EXPECT_EQ(Describe(remembered.Image()), FreshDescription(png));
  }
  const Bytes tint = TintImagePng(12, 12, GradientPng(9, 7, 5), 0x3344FF, 1.0f);
  ImageHolder tinted;
  ASSERT_EQ(LoadCachedImage(tint, tinted), Gdiplus::Ok);
  EXPECT_EQ(Describe(tinted.Image()), FreshDescription(tint));
}

TEST_F(DecodedImageCacheTest, BytesThatDoNotDecodeFailAsAFreshDecodeDoes) {
  const Bytes png = GradientPng(8, 8, 3);
  const std::vector<Sample> corrupt = {
      {"empty", {}},
      {"three bytes", {0x89, 'P', 'N'}},
      {"truncated png", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))},
      {"text", ToBytes(std::string(200, 'x'))},
  };
  DecodedImageCache cache;
  for (const Sample& sample : corrupt) {
    SCOPED_TRACE(sample.name);
    ImageHolder fresh;
    // The status a fresh holder gets for these bytes, which the cache must give back too.
    const GpStatus expected = fresh.LoadBytes(sample.bytes);
    for (int attempt = 0; attempt < 2; ++attempt) {
      ImageHolder cached;
      // Loading the good PNG first leaves the holder holding an image, so the next check sees
      // whether a failed load keeps it or clears it as a fresh holder would.
      ASSERT_EQ(cache.Load(png, cached), Gdiplus::Ok);  // a holder that had an image
      EXPECT_EQ(cache.Load(sample.bytes, cached), expected);
      EXPECT_EQ(lastGdiplusStatus, expected);
      EXPECT_EQ(cached.Image() != nullptr, fresh.Image() != nullptr);
      EXPECT_EQ(Describe(cached.Image()), Describe(fresh.Image()));
    }
  }
  // Only the good PNG was kept; no failed load added an entry, even when retried.
  EXPECT_EQ(cache.EntryCount(), 1u);
}

TEST_F(DecodedImageCacheTest, AnimationIsDecodedAfreshWithAllItsFrames) {
  const Bytes gif = MakeGif({0, 1});
  DecodedImageCache cache;
  for (int attempt = 0; attempt < 2; ++attempt) {
    ImageHolder cached;
    // Each attempt must give both frames, with frame 1 red, and the count below shows the
    // animation was never kept.
    ASSERT_EQ(cache.Load(gif, cached), Gdiplus::Ok);
    GUID time = Gdiplus::FrameDimensionTime;
    UINT frames = 0;
    EXPECT_EQ(gdip::GdipImageGetFrameCount(cached.Image(), &time, &frames), Gdiplus::Ok);
    EXPECT_EQ(frames, 2u);
    ASSERT_EQ(gdip::GdipImageSelectActiveFrame(cached.Image(), &time, 1), Gdiplus::Ok);
    ARGB colour = 0;
    gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(cached.Image()), 0, 0, &colour);
    EXPECT_EQ(colour, 0xFFFF0000u);
  }
  EXPECT_EQ(cache.EntryCount(), 0u);
}

TEST_F(DecodedImageCacheTest, DrawingOnOneCopyReachesNoOther) {
  const Bytes png = GradientPng(6, 6, 7);
  const std::string original = FreshDescription(png);
  DecodedImageCache cache;
  ImageHolder first, second;
  // The first load is a miss and the second a hit; they must be separate images, and drawing a
  // green row on each must not reach the kept entry.
  ASSERT_EQ(cache.Load(png, first), Gdiplus::Ok);   // the miss's copy
  ASSERT_EQ(cache.Load(png, second), Gdiplus::Ok);  // a hit's copy
  ASSERT_NE(first.Image(), second.Image());
  for (GpImage* image : {first.Image(), second.Image()}) {
    for (int x = 0; x < 6; ++x) gdip::GdipBitmapSetPixel(static_cast<GpBitmap*>(image), x, 2, 0xFF00FF00);
  }
  EXPECT_NE(Describe(first.Image()), original);
  ImageHolder third;
  ASSERT_EQ(cache.Load(png, third), Gdiplus::Ok);
  EXPECT_EQ(Describe(third.Image()), original);
  // Disposing the handed-out copies must leave the kept entry intact for the fourth load.
  first.Dispose();
  second.Dispose();
  ImageHolder fourth;
  ASSERT_EQ(cache.Load(png, fourth), Gdiplus::Ok);
  EXPECT_EQ(Describe(fourth.Image()), original);
}

TEST_F(DecodedImageCacheTest, EntryCountAndByteBudgetHold) {
  // Same-sized BMPs: every entry costs the same.
  std::vector<Bytes> images;
  for (std::uint32_t i = 0; i < 6; ++i) {
    // i * 0x0F0F0F moves every channel, so the six images differ while their encoded and decoded
    // sizes stay equal.
    images.push_back(MakeBmp(10, 10, 24, [i](int x, int y) { return i * 0x0F0F0Fu + x * 16u + y; }));
  }
  std::size_t cost = 0;
  {
    DecodedImageCache probe;
    ImageHolder holder;
    ASSERT_EQ(probe.Load(images[0], holder), Gdiplus::Ok);
    // The cost of one kept entry, measured in a cache holding only images[0]; it exceeds the
    // encoded size.
    cost = probe.ByteCount();
    ASSERT_GT(cost, images[0].size());
  }
  struct Case {
    DecodedImageCacheLimits limits;
    std::size_t entries;
  };
  // 3 entries under a large budget keep 3; 2.5 entries' worth of bytes keeps 2; a budget below one
  // entry keeps none; a limit of 0 entries keeps none.
  const std::vector<Case> cases = {
      {{3, 1u << 20}, 3},
      {{10, cost * 2 + cost / 2}, 2},
      {{10, cost - 1}, 0},  // larger than the whole budget: never kept
      {{0, 1u << 20}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.limits.maxEntries) + " entries, " +
                 std::to_string(c.limits.maxBytes) + " bytes");
    DecodedImageCache cache(c.limits);
    for (int round = 0; round < 2; ++round) {
      for (const Bytes& image : images) {
        ImageHolder holder;
        ASSERT_EQ(cache.Load(image, holder), Gdiplus::Ok);
        EXPECT_EQ(Describe(holder.Image()), FreshDescription(image));
        // The limits must hold after every single load, not only at the end.
        EXPECT_LE(cache.EntryCount(), c.limits.maxEntries);
        EXPECT_LE(cache.ByteCount(), c.limits.maxBytes);
      }
    }
    EXPECT_EQ(cache.EntryCount(), c.entries);
    // Clear must leave neither entries nor bytes counted.
    cache.Clear();
    EXPECT_EQ(cache.EntryCount(), 0u);
    EXPECT_EQ(cache.ByteCount(), 0u);
  }
}

TEST_F(DecodedImageCacheTest, TwoThreadsGetCorrectCopies) {
  std::vector<Bytes> images;
  std::vector<std::string> expected;
  for (std::uint32_t i = 0; i < 5; ++i) {
    images.push_back(GradientPng(8, 5, i + 20));
    expected.push_back(FreshDescription(images.back()));
  }
  // With 3 entries for 5 images, one thread's load can evict what the other is loading.
  DecodedImageCache cache({3, 1u << 20});  // fewer entries than images: eviction races too
  // One counter per thread, each written only by its own thread and read after join.
  std::vector<int> wrong(2, 0);
  const auto work = [&](int thread) {
    for (int i = 0; i < 150; ++i) {
      // Thread 0 steps by 2 (0, 2, 4, 1, 3) and thread 1 by 3 (0, 3, 1, 4, 2), so both visit all
      // five images in different orders.
      const std::size_t k = static_cast<std::size_t>((i * (thread + 2)) % 5);
      ImageHolder holder;
      if (cache.Load(images[k], holder) != Gdiplus::Ok || Describe(holder.Image()) != expected[k]) {
        ++wrong[static_cast<std::size_t>(thread)];
      }
    }
  };
  std::thread other(work, 1);
  work(0);
  other.join();
  EXPECT_EQ(wrong[0], 0);
  EXPECT_EQ(wrong[1], 0);
  EXPECT_LE(cache.EntryCount(), 3u);
}

}  // namespace
}  // namespace tovik::test
