// DecodedImageSlot: the decoded image an object drew last, kept with that object.
//
// A painter that draws the same bytes at every paint keeps their decoded image here and decodes
// again only when the bytes change (compared in full, so a caller that edits its bytes in place
// is still seen). Copying an object copies none of it: the copy decodes at its first draw, so
// no two objects share one image. Bytes that do not decode are remembered as such too.
#pragma once

#include <utility>

#include "graphics/image_holder.h"
#include "services/bytes.h"

namespace tovik {

class DecodedImageSlot {
 public:
  DecodedImageSlot() = default;
  DecodedImageSlot(const DecodedImageSlot&) {}
  DecodedImageSlot& operator=(const DecodedImageSlot& other) {
    if (this != &other) Reset();
    return *this;
  }
  DecodedImageSlot(DecodedImageSlot&&) noexcept = default;
  DecodedImageSlot& operator=(DecodedImageSlot&&) noexcept = default;
  ~DecodedImageSlot() = default;

  // The decoded image of the bytes; nullptr when they do not decode. Valid until the next
  // call, Keep or Reset. Callers draw from it and never draw on it.
  GpImage* Get(const Bytes& bytes);
  // Takes an image the caller has just decoded from `bytes` (and not drawn on).
  void Keep(const Bytes& bytes, ImageHolder decoded);
  void Reset();

 private:
  Bytes source_;
  bool loaded_ = false;
  ImageHolder holder_;
};

}  // namespace tovik
