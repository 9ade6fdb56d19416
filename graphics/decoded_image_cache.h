// DecodedImageCache: decodes an encoded image once and hands out copies of the result.
//
// Paint code decodes the same few skin and icon byte strings over and over, and the system
// codecs are slow at it. The cache keeps the decoded bitmaps of recent byte strings, found by
// size and hash and confirmed by comparing every byte, so a hash collision never gives the
// wrong picture. Each caller gets its own bitmap, a pixel copy in the decoded pixel format and
// resolution: what one caller draws on never reaches the cache or another caller. Only
// single-frame bitmaps are kept; anything else (animations, metafiles, bytes that do not
// decode) is decoded afresh on every call, exactly as ImageHolder::LoadBytes does. The least
// recently used entries go first once the entry count or the byte budget (encoded plus decoded
// sizes) would be passed. A mutex makes it safe to use from several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>

#include "graphics/image_holder.h"
#include "services/bytes.h"

namespace tovik {

struct DecodedImageCacheLimits {
  std::size_t maxEntries = 48;
  std::size_t maxBytes = 24u << 20;
};

class DecodedImageCache {
 public:
  explicit DecodedImageCache(const DecodedImageCacheLimits& limits = {}) : limits_(limits) {}
  DecodedImageCache(const DecodedImageCache&) = delete;
  DecodedImageCache& operator=(const DecodedImageCache&) = delete;

  // Fills `out` as out.LoadBytes(bytes) would and returns the same status (also left in
  // lastGdiplusStatus). The image's raw format reads as a memory bitmap when it came from
  // the cache.
  GpStatus Load(const Bytes& bytes, ImageHolder& out);
  // Keeps a copy of `image` as what `bytes` decode to, for a caller that has just made the
  // bytes by encoding it without loss: the next Load of them copies it instead of decoding.
  // Kept only where Load would keep a decoded image.
  void Remember(const Bytes& bytes, GpImage* image);
  void Clear();
  std::size_t EntryCount() const;
  std::size_t ByteCount() const;

 private:
  struct Entry {
    Bytes bytes;
    std::uint64_t hash = 0;
    ImageHolder decoded;  // never handed out; only copied from under the lock
    std::size_t cost = 0;
  };

  // Copies the entry matching the bytes into `out` and marks it recent; false when none does.
  bool CopyOut(const Bytes& bytes, std::uint64_t hash, ImageHolder& out);
  void Insert(Entry entry);

  DecodedImageCacheLimits limits_;
  mutable std::mutex mutex_;
  std::list<Entry> entries_;  // most recently used first
  std::size_t bytes_ = 0;
};

// The process-wide cache the paint code shares.
DecodedImageCache& SharedDecodedImages();

// SharedDecodedImages().Load(bytes, out).
GpStatus LoadCachedImage(const Bytes& bytes, ImageHolder& out);

// PNG of a 32-bit ARGB bitmap the caller drew, remembered in SharedDecodedImages(): pictures
// made for drawing (frames, tints) are then drawn without being decoded again. Empty when
// GDI+ cannot encode it.
Bytes EncodeArgbPng(GpImage* image);

}  // namespace tovik
