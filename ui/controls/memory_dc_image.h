// MemoryDcImage: a picture rendered once into a 32-bit memory DC, so that every later draw is
// one per-pixel alpha blit (DeviceContext in device_context.h) without decoding or scaling.
//
// Design
// - The DC, its DIB and the bitmap it displaced are one MemoryDc owner: a second load, Free, a
//   failed load and destruction all give them back. A copy renders the pixels into a DC of its
//   own, so copies of an editor never share or free each other's picture.
// - A rotated picture keeps its own size: corners that turn out of the rectangle are cut off and
//   the uncovered areas stay transparent.
// - Anything that leaves no picture (no bytes, bytes or a file that do not decode, a picture of
//   no size) answers 0 and leaves the object empty.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/gdi_helpers.h"
#include "graphics/gdiplus_api.h"
#include "services/bytes.h"

namespace tovik {

class MemoryDcImage {
 public:
  MemoryDcImage() = default;
  MemoryDcImage(const MemoryDcImage& other);
  MemoryDcImage& operator=(const MemoryDcImage& other);
  MemoryDcImage(MemoryDcImage&& other) noexcept;
  MemoryDcImage& operator=(MemoryDcImage&& other) noexcept;
  ~MemoryDcImage() = default;

  // Decodes the bytes and draws them rotated by `angle` degrees about the centre (no transform
  // for |angle| <= 1e-7). Whatever was held goes first. 1 when a picture was made, else 0.
  std::int32_t LoadImage(const Bytes& bytes, float angle = 0.0f);
  // The same with the bytes of a file; 0 when it cannot be read.
  std::int32_t LoadImageFile(const Text& fileName, float angle = 0.0f);
  // The same from a GDI+ image, which stays the caller's; 0 for a null image.
  std::int32_t LoadRotated(GpImage* image, float angle);
  // 1 when a DC was deleted, else 0; the object is empty afterwards.
  std::int32_t Free();

  HDC Dc() const { return dc_.Get(); }
  std::int32_t Width() const { return static_cast<std::int32_t>(width_); }
  std::int32_t Height() const { return static_cast<std::int32_t>(height_); }

 private:
  std::int32_t Render(GpImage* image, float angle);

  MemoryDc dc_;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
};

}  // namespace tovik
