// Owning holders for GDI+ objects: each pointer type is freed by its own flat-API call.
//
// `GdiplusPtr<GpPen> pen; gdip::GdipCreatePen1(..., pen.Receive());` is the usual shape: Receive
// frees whatever the holder held and hands GDI+ the slot to write the new object into.
#pragma once

#include <utility>

#include "graphics/gdiplus_api.h"

namespace tovik {

inline void FreeGdiplusObject(GpGraphics* p) { gdip::GdipDeleteGraphics(p); }
inline void FreeGdiplusObject(GpPen* p) { gdip::GdipDeletePen(p); }
inline void FreeGdiplusObject(GpBrush* p) { gdip::GdipDeleteBrush(p); }
inline void FreeGdiplusObject(GpPath* p) { gdip::GdipDeletePath(p); }
inline void FreeGdiplusObject(GpRegion* p) { gdip::GdipDeleteRegion(p); }
inline void FreeGdiplusObject(GpImage* p) { gdip::GdipDisposeImage(p); }
inline void FreeGdiplusObject(GpImageAttributes* p) { gdip::GdipDisposeImageAttributes(p); }
inline void FreeGdiplusObject(GpStringFormat* p) { gdip::GdipDeleteStringFormat(p); }
inline void FreeGdiplusObject(GpFont* p) { gdip::GdipDeleteFont(p); }
inline void FreeGdiplusObject(Gdiplus::GpFontFamily* p) { gdip::GdipDeleteFontFamily(p); }
inline void FreeGdiplusObject(GpMatrix* p) { gdip::GdipDeleteMatrix(p); }
inline void FreeGdiplusObject(GpCachedBitmap* p) { gdip::GdipDeleteCachedBitmap(p); }

template <typename T>
class GdiplusPtr {
 public:
  GdiplusPtr() = default;
  explicit GdiplusPtr(T* p) : p_(p) {}
  ~GdiplusPtr() { reset(); }
  GdiplusPtr(GdiplusPtr&& other) noexcept : p_(other.release()) {}
  GdiplusPtr& operator=(GdiplusPtr&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  GdiplusPtr(const GdiplusPtr&) = delete;
  GdiplusPtr& operator=(const GdiplusPtr&) = delete;

  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* release() { return std::exchange(p_, nullptr); }
  void reset(T* p = nullptr) {
    if (T* old = std::exchange(p_, p)) FreeGdiplusObject(old);
  }
  T** Receive() {
    reset();
    return &p_;
  }

 private:
  T* p_ = nullptr;
};

// A transparent 32-bit ARGB bitmap, held as T (GpBitmap or GpImage); empty for a size that is
// not positive or when GDI+ refuses it.
template <typename T = GpBitmap>
GdiplusPtr<T> NewArgbBitmap(int width, int height) {
  GpBitmap* bitmap = nullptr;
  if (width > 0 && height > 0) {
    gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  }
  return GdiplusPtr<T>(bitmap);
}

}  // namespace tovik
