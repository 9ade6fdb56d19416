// Test helper: a built-in image decoded by GDI+ itself, the way the program will read it.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <cstdint>

#include "services/bytes.h"

namespace tovik::test {

namespace gp = Gdiplus::DllExports;

// GDI+ started for the lifetime of the object.
class GdiplusSession {
 public:
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input;
    started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    if (started_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool started() const { return started_; }

 private:
  ULONG_PTR token_ = 0;
  bool started_ = false;
};

// A GDI+ bitmap decoded from encoded bytes; ok() is false when GDI+ cannot read them.
class DecodedImage {
 public:
  explicit DecodedImage(const Bytes& bytes) {
    stream_ = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    if (stream_ == nullptr) return;
    if (gp::GdipCreateBitmapFromStream(stream_, &bitmap_) != Gdiplus::Ok) bitmap_ = nullptr;
  }
  ~DecodedImage() {
    if (bitmap_ != nullptr) gp::GdipDisposeImage(bitmap_);
    if (stream_ != nullptr) stream_->Release();
  }
  DecodedImage(const DecodedImage&) = delete;
  DecodedImage& operator=(const DecodedImage&) = delete;

  bool ok() const { return bitmap_ != nullptr; }
  UINT width() const {
    UINT w = 0;
    gp::GdipGetImageWidth(bitmap_, &w);
    return w;
  }
  UINT height() const {
    UINT h = 0;
    gp::GdipGetImageHeight(bitmap_, &h);
    return h;
  }
  Gdiplus::PixelFormat format() const {
    Gdiplus::PixelFormat f = 0;
    gp::GdipGetImagePixelFormat(bitmap_, &f);
    return f;
  }
  // Straight (not premultiplied) 0xAARRGGBB.
  std::uint32_t pixel(int x, int y) const {
    Gdiplus::ARGB argb = 0;
    gp::GdipBitmapGetPixel(bitmap_, x, y, &argb);
    return argb;
  }
  std::uint8_t alpha(int x, int y) const { return static_cast<std::uint8_t>(pixel(x, y) >> 24); }

 private:
  IStream* stream_ = nullptr;  // GDI+ reads from it for as long as the bitmap lives
  Gdiplus::GpBitmap* bitmap_ = nullptr;
};

}  // namespace tovik::test
