/*
 * Implements MemoryImage: LoadBytes copies the bytes into a new movable global block, opens a
 * stream on it and decodes a bitmap from it, and all three stay held until Free. The size is
 * measured on first request and cached in width_ and height_.
 */
#include "graphics/memory_image.h"

#include <cstring>

namespace tovik {

MemoryImage& MemoryImage::operator=(MemoryImage&& other) noexcept {
  if (this != &other) {
    Free();
    memory_ = std::move(other.memory_);
    stream_ = std::move(other.stream_);
    image_ = std::move(other.image_);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

void MemoryImage::Free() {
  image_.reset();
  stream_.reset();
  memory_.reset();
  width_ = 0;
  height_ = 0;
}

bool MemoryImage::LoadBytes(const Bytes& bytes) {
  Free();
  if (bytes.size() < 5) return false;
  memory_.reset(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
  if (!memory_.get()) return false;
  // FALSE keeps the stream from freeing the block on release; memory_ alone frees it, after the
  // stream in Free.
  if (FAILED(CreateStreamOnHGlobal(memory_.get(), FALSE, stream_.Receive())) || !stream_) {
    return false;
  }
  {
    GlobalLockScope lock(memory_.get());
    if (!lock.data()) return false;
    std::memcpy(lock.data(), bytes.data(), bytes.size());
  }
  GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromStream(stream_.get(), &bitmap);
  image_.reset(bitmap);
  // The decode status is not kept; success is judged only by the bitmap.
  return bitmap != nullptr;
}

void MemoryImage::MeasureSize(std::uint32_t* width, std::uint32_t* height) {
  // width_ of 0 marks the size as not yet measured.
  if (image_ && width_ == 0) {
    UINT w = 0;
    UINT h = 0;
    gdip::GdipGetImageWidth(image_.get(), &w);
    gdip::GdipGetImageHeight(image_.get(), &h);
    width_ = w;
    height_ = h;
    // A zero size frees everything, so later calls see no image and report 0.
    if (w == 0 || h == 0) Free();
  }
  if (width) *width = width_;
  if (height) *height = height_;
}

std::uint32_t MemoryImage::Width() {
  if (image_ && width_ == 0) MeasureSize(nullptr, nullptr);
  return width_;
}

std::uint32_t MemoryImage::Height() {
  if (image_ && height_ == 0) MeasureSize(nullptr, nullptr);
  return height_;
}

}  // namespace tovik
