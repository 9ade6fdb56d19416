// MemoryImage: a stand-alone GDI+ bitmap decoded from bytes, with its own block and stream and
// a cached size. The drop-shadow windows keep their edge images in these. Move-only.
#pragma once

#include <cstdint>

#include "graphics/gdiplus_holders.h"
#include "graphics/win_holders.h"
#include "services/bytes.h"

namespace tovik {

class MemoryImage {
 public:
  MemoryImage() = default;
  ~MemoryImage() { Free(); }
  MemoryImage(MemoryImage&&) noexcept = default;
  MemoryImage& operator=(MemoryImage&& other) noexcept;
  MemoryImage(const MemoryImage&) = delete;
  MemoryImage& operator=(const MemoryImage&) = delete;

  // Disposes of the image, releases the stream, frees the memory, forgets the size.
  void Free();
  // True when a GDI+ image was made from the bytes (fewer than 5 bytes never are).
  bool LoadBytes(const Bytes& bytes);
  std::uint32_t Width();
  std::uint32_t Height();
  // Measures once; an image measuring 0 wide or high is freed.
  void MeasureSize(std::uint32_t* width, std::uint32_t* height);
  GpImage* Image() const { return image_.get(); }

 private:
  GlobalBlock memory_;
  ComRef<IStream> stream_;
  GdiplusPtr<GpImage> image_;  // members go in reverse: image, stream, block
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
};

}  // namespace tovik
