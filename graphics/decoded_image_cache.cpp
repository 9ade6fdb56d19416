/*
 * Decodes image bytes into GDI+ images and keeps decoded single-frame bitmaps in a list ordered
 * most recent first, bounded by entry and byte limits and guarded by one mutex. Load tries CopyOut
 * first. On a miss it decodes and, when the image qualifies, hands the caller a copy while Insert
 * stores the decoded original. Remember stores an image the caller already has. EncodeArgbPng
 * seeds the cache so that loading the PNG it returns can be a hit.
 */
#include "graphics/decoded_image_cache.h"

#include <cstring>
#include <utility>

#include "graphics/gdiplus_session.h"
#include "graphics/image_encoding.h"
#include "graphics/rgba_png.h"

namespace tovik {

namespace {

// FNV-1a over 64-bit words: cheap next to the full compare a hit needs anyway.
std::uint64_t HashOf(const Bytes& bytes) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  // The byte length is folded into the seed, and each step multiplies by the FNV prime.
  std::uint64_t hash = 14695981039346656037ull ^ bytes.size();
  const std::size_t words = bytes.size() / 8;
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t word = 0;
    // memcpy reads each word without the bytes needing to be aligned.
    std::memcpy(&word, bytes.data() + i * 8, 8);
    hash = (hash ^ word) * kPrime;
  }
  // The remaining 0 to 7 bytes are hashed one at a time: 20 bytes hash as two words, then bytes 16
  // to 19.
  for (std::size_t i = words * 8; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * kPrime;
  return hash;
}

// The bytes a decoded image keeps in memory; 0 when it is not a bitmap of exactly one frame
// (a copy would lose the other frames).
std::size_t CacheableSize(GpImage* image) {
  Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
  if (gdip::GdipGetImageType(image, &type) != Gdiplus::Ok || type != Gdiplus::ImageTypeBitmap) {
    return 0;
  }
  UINT dimensionCount = 0;
  // More than eight dimensions would not fit the fixed list below, so such images are not cached.
  if (gdip::GdipImageGetFrameDimensionsCount(image, &dimensionCount) != Gdiplus::Ok ||
      dimensionCount > 8) {
    return 0;
  }
  GUID dimensions[8] = {};
  if (dimensionCount > 0 &&
      gdip::GdipImageGetFrameDimensionsList(image, dimensions, dimensionCount) != Gdiplus::Ok) {
    return 0;
  }
  for (UINT i = 0; i < dimensionCount; ++i) {
    UINT frames = 0;
    if (gdip::GdipImageGetFrameCount(image, &dimensions[i], &frames) != Gdiplus::Ok ||
        frames != 1) {
      return 0;
    }
  }
  UINT width = 0, height = 0;
  Gdiplus::PixelFormat format = 0;
  gdip::GdipGetImageWidth(image, &width);
  gdip::GdipGetImageHeight(image, &height);
  gdip::GdipGetImagePixelFormat(image, &format);
  // Bits 8 to 15 of a GDI+ pixel format hold the bits per pixel. A 100 x 50 32-bit image costs
  // 20000 bytes, and a 3 x 3 1-bit image rounds 9 bits up to 2 bytes.
  const std::size_t bitsPerPixel = (format >> 8) & 0xFF;
  return (static_cast<std::size_t>(width) * height * bitsPerPixel + 7) / 8;
}

// A pixel copy in the image's own format, palette and resolution; empty when GDI+ refuses.
GdiplusPtr<GpImage> CopyOf(GpImage* image) {
  GdiplusPtr<GpImage> copy;
  if (gdip::GdipCloneImage(image, copy.Receive()) != Gdiplus::Ok) return {};
  REAL dpiX = 0, dpiY = 0;
  if (gdip::GdipGetImageHorizontalResolution(image, &dpiX) == Gdiplus::Ok &&
      gdip::GdipGetImageVerticalResolution(image, &dpiY) == Gdiplus::Ok) {
    // The copy is given the source's resolution only when both reads succeed.
    gdip::GdipBitmapSetResolution(static_cast<GpBitmap*>(copy.get()), dpiX, dpiY);
  }
  return copy;
}

void HandOut(GdiplusPtr<GpImage> copy, ImageHolder& out) {
  // Whatever out held is disposed of first; out then takes sole ownership of the copy.
  out.Dispose();
  out.SetImage(copy.release());
}

}  // namespace

GpStatus DecodedImageCache::Load(const Bytes& bytes, ImageHolder& out) {
  const std::uint64_t hash = HashOf(bytes);
  if (CopyOut(bytes, hash, out)) return lastGdiplusStatus = Gdiplus::Ok;
  Entry entry;
  GpStatus status = Gdiplus::Ok;
  // DecodeRgbaPng is tried first; bytes it does not take go to the holder's general loader.
  if (GdiplusPtr<GpImage> own = DecodeRgbaPng(bytes)) {
    entry.decoded.SetImage(own.release());
  } else {
    status = entry.decoded.LoadBytes(bytes);
  }
  if (status != Gdiplus::Ok) {
    // On failure out is emptied, so no earlier image is left in it.
    out.Dispose();
    return lastGdiplusStatus = status;
  }
  const std::size_t pixelBytes = CacheableSize(entry.decoded.Image());
  // The cost includes the encoded bytes, because the entry keeps them for comparison: 20000 pixel
  // bytes from a 3000-byte file cost 23000.
  entry.cost = pixelBytes + bytes.size();
  GdiplusPtr<GpImage> copy;
  if (pixelBytes > 0 && entry.cost <= limits_.maxBytes && limits_.maxEntries > 0) {
    copy = CopyOf(entry.decoded.Image());
  }
  // When the image cannot be cached or the copy failed, the caller takes the decoded image itself
  // and nothing is stored.
  if (!copy) {
    out = std::move(entry.decoded);
    return lastGdiplusStatus = Gdiplus::Ok;
  }
  HandOut(std::move(copy), out);
  entry.bytes = bytes;
  entry.hash = hash;
  Insert(std::move(entry));
  return lastGdiplusStatus = Gdiplus::Ok;
}

void DecodedImageCache::Remember(const Bytes& bytes, GpImage* image) {
  if (bytes.empty() || !image) return;
  Entry entry;
  const std::size_t pixelBytes = CacheableSize(image);
  entry.cost = pixelBytes + bytes.size();
  if (pixelBytes == 0 || entry.cost > limits_.maxBytes || limits_.maxEntries == 0) return;
  GdiplusPtr<GpImage> copy = CopyOf(image);
  if (!copy) return;
  entry.decoded.SetImage(copy.release());
  entry.bytes = bytes;
  entry.hash = HashOf(bytes);
  Insert(std::move(entry));
}

bool DecodedImageCache::CopyOut(const Bytes& bytes, std::uint64_t hash, ImageHolder& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->hash != hash || it->bytes != bytes) continue;
    GdiplusPtr<GpImage> copy = CopyOf(it->decoded.Image());
    // A failed copy reports a miss. Load then decodes again, and Insert drops the new entry as a
    // duplicate.
    if (!copy) return false;
    // The hit moves to the front, so eviction from the back drops the least recently used entry.
    entries_.splice(entries_.begin(), entries_, it);
    HandOut(std::move(copy), out);
    return true;
  }
  return false;
}

void DecodedImageCache::Insert(Entry entry) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Another thread may have decoded the same bytes meanwhile.
  for (const Entry& held : entries_) {
    if (held.hash == entry.hash && held.bytes == entry.bytes) return;
  }
  bytes_ += entry.cost;
  entries_.push_front(std::move(entry));
  // Eviction runs after the push, so the newest entry survives when its cost is within maxBytes
  // and maxEntries is at least 1, which Load and Remember check first. With maxEntries 2 and two
  // entries held, a third drops the oldest.
  while (entries_.size() > limits_.maxEntries || bytes_ > limits_.maxBytes) {
    bytes_ -= entries_.back().cost;
    entries_.pop_back();
  }
}

void DecodedImageCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  bytes_ = 0;
}

std::size_t DecodedImageCache::EntryCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

std::size_t DecodedImageCache::ByteCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

DecodedImageCache& SharedDecodedImages() {
  // GDI+ is started first, so the cache's images are disposed of before it shuts down.
  EnsureGdiplus();
  // Built on the first call; the language makes that initialisation thread-safe.
  static DecodedImageCache cache;
  return cache;
}

GpStatus LoadCachedImage(const Bytes& bytes, ImageHolder& out) {
  return SharedDecodedImages().Load(bytes, out);
}

Bytes EncodeArgbPng(GpImage* image) {
  Bytes png = EncodeRgbaPng(image);
  // Another pixel format: the system's encoder, and nothing kept.
  if (png.empty()) return SaveImageToBytes(image, kPngFormat);
  // The copy kept for the cache gets the resolution ResolutionThroughPng gives for each axis, not
  // the source's own.
  GdiplusPtr<GpImage> decoded = CopyOf(image);
  REAL dpiX = 0, dpiY = 0;
  if (!decoded || gdip::GdipGetImageHorizontalResolution(image, &dpiX) != Gdiplus::Ok ||
      gdip::GdipGetImageVerticalResolution(image, &dpiY) != Gdiplus::Ok) {
    // If the copy or either resolution read fails, the PNG is still returned but nothing is
    // remembered.
    return png;
  }
  gdip::GdipBitmapSetResolution(static_cast<GpBitmap*>(decoded.get()), ResolutionThroughPng(dpiX),
                                ResolutionThroughPng(dpiY));
  // The entry is keyed by the PNG bytes, so a later Load of this output can be served from the
  // cache.
  SharedDecodedImages().Remember(png, decoded.get());
  return png;
}

}  // namespace tovik
