/*
 * Implements ImageHolder: LoadBytes copies encoded bytes into the holder's MemoryStream and
 * decodes a GDI+ bitmap from that stream. Both stay held until Dispose, move assignment or
 * destruction, and the image is always dropped before the stream.
 */
#include "graphics/image_holder.h"

#include "graphics/gdiplus_session.h"

namespace tovik {

std::pair<int, int> ImageSizeOf(GpImage* image) {
  UINT width = 0;
  UINT height = 0;
  gdip::GdipGetImageWidth(image, &width);
  gdip::GdipGetImageHeight(image, &height);
  return {static_cast<int>(width), static_cast<int>(height)};
}


ImageHolder& ImageHolder::operator=(ImageHolder&& other) noexcept {
  if (this != &other) {
    Dispose();
    image_ = std::move(other.image_);
    stream_ = std::move(other.stream_);
  }
  return *this;
}

void ImageHolder::Dispose() {
  image_.reset();
  // Image first: the decoded bitmap may still read from the stream's block.
  if (stream_.MemoryHandle()) stream_.Release(true);
}

GpStatus ImageHolder::LoadBytes(const Bytes& bytes, bool useIcm) {
  // Reloading a holder that still has an image would otherwise strand that image and its block.
  Dispose();
  IStream* stream = stream_.CreateFromBytes(bytes);
  GpBitmap* bitmap = nullptr;
  lastGdiplusStatus = useIcm ? gdip::GdipCreateBitmapFromStreamICM(stream, &bitmap)
                             : gdip::GdipCreateBitmapFromStream(stream, &bitmap);
  // On failure the stream stays held and Image() stays null until the next Dispose.
  if (lastGdiplusStatus == Gdiplus::Ok) image_.reset(bitmap);
  return lastGdiplusStatus;
}

void ImageHolder::SetImage(GpImage* image) { image_.reset(image); }

}  // namespace tovik
