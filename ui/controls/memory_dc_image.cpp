/*
 * Holds a picture drawn into a DIB memory DC together with its size. Loading from bytes, from a
 * file or from an existing GDI+ image ends in Render, which draws the picture at its own size,
 * optionally turned about its centre, into a new DC. Each loader frees the current picture first,
 * so a failed load leaves the object empty. Copies blit the pixels into a DC of their own, and
 * moves take the DC and leave the source with zero size.
 */
#include "ui/controls/memory_dc_image.h"

#include <cmath>
#include <utility>

#include "graphics/canvas.h"
#include "graphics/image_holder.h"
#include "graphics/world_rotation.h"
#include "services/file_bytes.h"
#include "ui/render/dc_blend.h"

namespace tovik {

MemoryDcImage::MemoryDcImage(const MemoryDcImage& other) { *this = other; }

MemoryDcImage& MemoryDcImage::operator=(const MemoryDcImage& other) {
  if (this == &other) return *this;
  // The target is freed first, so when the new DC cannot be made the copy ends up empty.
  Free();
  if (!other.dc_) return *this;
  MemoryDc copy = CreateDibDc(other.Width(), other.Height());
  if (!copy) return *this;
  BitBlt(copy.Get(), 0, 0, other.Width(), other.Height(), other.dc_.Get(), 0, 0, SRCCOPY);
  dc_ = std::move(copy);
  width_ = other.width_;
  height_ = other.height_;
  return *this;
}

MemoryDcImage::MemoryDcImage(MemoryDcImage&& other) noexcept { *this = std::move(other); }

MemoryDcImage& MemoryDcImage::operator=(MemoryDcImage&& other) noexcept {
  if (this == &other) return *this;
  dc_ = std::move(other.dc_);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  return *this;
}

std::int32_t MemoryDcImage::LoadImage(const Bytes& bytes, float angle) {
  Free();
  if (bytes.empty()) return 0;
  ImageHolder holder;
  // A failed decode leaves no image, and Render then returns 0.
  holder.LoadBytes(bytes);
  return Render(holder.Image(), angle);
}

std::int32_t MemoryDcImage::LoadImageFile(const Text& fileName, float angle) {
  Free();
  // Through the file helpers, not a file stream: streams link the whole locale library in.
  Bytes bytes;
  if (!ReadFileBytes(fileName, bytes)) return 0;
  return LoadImage(bytes, angle);
}

std::int32_t MemoryDcImage::LoadRotated(GpImage* image, float angle) {
  Free();
  return Render(image, angle);
}

std::int32_t MemoryDcImage::Render(GpImage* image, float angle) {
  if (!image) return 0;
  const auto [width, height] = ImageSizeOf(image);
  if (width <= 0 || height <= 0) return 0;
  MemoryDc dc = CreateDibDc(width, height);
  if (!dc) return 0;
  Canvas canvas;
  if (!canvas.BeginOnDc(dc.Get())) return 0;
  const auto w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  // Angles within 1e-7 of zero are drawn unturned. Because the bitmap keeps the picture's own
  // size, corners that a rotation moves outside it are cut off.
  if (std::fabs(angle) > 1e-7f) RotateAboutPoint(canvas.Graphics(), angle, PointF(w / 2, h / 2));
  canvas.DrawImageRect(image, 0, 0, w, h);
  canvas.EndDrawing();
  // The held DC is replaced only after drawing has finished.
  dc_ = std::move(dc);
  width_ = static_cast<std::uint32_t>(width);
  height_ = static_cast<std::uint32_t>(height);
  return 1;
}

std::int32_t MemoryDcImage::Free() {
  const bool had = static_cast<bool>(dc_);
  dc_.Reset();
  width_ = 0;
  height_ = 0;
  // Returns 1 only when a DC was actually held.
  return had ? 1 : 0;
}

}  // namespace tovik
