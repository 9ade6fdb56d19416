// ImageHolder: the library's everyday image object, encoded bytes in, GDI+ image out.
//
// Paint routines load bytes, draw, and let the holder go; the holder keeps the stream the image
// was decoded from for as long as the image lives. Move-only.
#pragma once

#include <utility>

#include "graphics/gdiplus_holders.h"
#include "graphics/memory_stream.h"

namespace tovik {

// Width and height of a GDI+ image (0 x 0 when it cannot tell).
std::pair<int, int> ImageSizeOf(GpImage* image);

class ImageHolder {
 public:
  ImageHolder() = default;
  ~ImageHolder() { Dispose(); }
  ImageHolder(ImageHolder&&) noexcept = default;
  ImageHolder& operator=(ImageHolder&& other) noexcept;
  ImageHolder(const ImageHolder&) = delete;
  ImageHolder& operator=(const ImageHolder&) = delete;

  // Disposes of the image, then frees the stream and its memory.
  void Dispose();
  // Decodes the bytes (disposing of any image held first); returns the GDI+ status, also
  // stored in lastGdiplusStatus.
  GpStatus LoadBytes(const Bytes& bytes, bool useIcm = false);
  GpImage* Image() const { return image_.get(); }
  // Takes ownership of the image.
  void SetImage(GpImage* image);

 private:
  MemoryStream stream_;
  GdiplusPtr<GpImage> image_;  // declared last: disposed of before the stream goes
};

}  // namespace tovik
