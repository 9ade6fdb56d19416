/*
 * Holds a slot's decoded image and reloads it through the shared cache only when the bytes differ.
 */
#include "graphics/decoded_image_slot.h"

#include "graphics/decoded_image_cache.h"

namespace tovik {

GpImage* DecodedImageSlot::Get(const Bytes& bytes) {
  if (!loaded_ || source_ != bytes) {
    LoadCachedImage(bytes, holder_);
    source_ = bytes;
    // Set even when decoding fails, so bytes that do not decode are not retried until they change.
    loaded_ = true;
  }
  return holder_.Image();
}

void DecodedImageSlot::Keep(const Bytes& bytes, ImageHolder decoded) {
  holder_ = std::move(decoded);
  source_ = bytes;
  loaded_ = true;
}

void DecodedImageSlot::Reset() {
  holder_.Dispose();
  source_.clear();
  loaded_ = false;
}

}  // namespace tovik
