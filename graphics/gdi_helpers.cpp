#include "graphics/gdi_helpers.h"

#include <utility>

namespace tovik {

BitmapHandle CreateDib32(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // positive: bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return BitmapHandle(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

MemoryDc& MemoryDc::operator=(MemoryDc&& other) noexcept {
  if (this != &other) {
    Reset();
    dc_ = std::exchange(other.dc_, nullptr);
    dib_ = std::exchange(other.dib_, nullptr);
    previous_ = std::exchange(other.previous_, nullptr);
  }
  return *this;
}

void MemoryDc::Reset() {
  if (dc_) {
    if (previous_) SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  if (dib_) DeleteObject(dib_);
  dc_ = nullptr;
  dib_ = nullptr;
  previous_ = nullptr;
}

MemoryDc CreateMemoryDc(const RECT& rect) {
  return AdoptIntoMemoryDc(CreateDib32(rect.right - rect.left, rect.bottom - rect.top));
}

MemoryDc AdoptIntoMemoryDc(BitmapHandle bitmap) {
  MemoryDc result;
  result.dc_ = CreateCompatibleDC(nullptr);
  if (result.dc_ && bitmap) {
    result.previous_ = SelectObject(result.dc_, bitmap.get());
    result.dib_ = bitmap.release();
  }
  return result;
}

Gdiplus::GpStatus AddRoundedRectPath(Gdiplus::GpPath* path, float x, float y, float w, float h,
                                     float d) {
  using namespace Gdiplus::DllExports;
  constexpr float kTolerance = 1e-7f;
  auto equals = [](float a, float b) { return a - b < kTolerance && b - a < kTolerance; };
  if (equals(d, 0) || equals(d, -1)) return GdipAddPathRectangle(path, x, y, w, h);
  if (d < 1) d = 1;
  if (d > 100) d = 100;
  GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
  // One pixel larger, so the arc still ends at x + w and y + h.
  GdipAddPathArc(path, x + w - d - 1, y + h - d - 1, d + 1, d + 1, 0, 90);
  GdipAddPathArc(path, x, y + h - d, d, d, 90, 90);
  GdipAddPathArc(path, x, y, d, d, 180, 90);
  return GdipClosePathFigure(path);
}

void PresentLayeredWindow(HWND window, HDC source, const LayeredPresentOptions& options) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  POINT destination = {options.x.value_or(rect.left), options.y.value_or(rect.top)};
  SIZE size = {options.width.value_or(rect.right - rect.left),
               options.height.value_or(rect.bottom - rect.top)};
  POINT from = {options.sourceX, options.sourceY};
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, options.alpha.value_or(255), AC_SRC_ALPHA};
  UpdateLayeredWindow(window, nullptr, &destination, &size, source, &from, 0, &blend, ULW_ALPHA);
}

}  // namespace tovik
