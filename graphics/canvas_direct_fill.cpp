// Canvas::FillRectOnClearSurface: a solid rectangle written into the canvas's DIB directly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "graphics/canvas.h"

namespace tovik {
namespace {

bool WholePixel(REAL value) { return std::floor(value) == value; }

// What GDI+ leaves for a solid colour over nothing: the colour premultiplied by its alpha.
std::uint32_t Premultiplied(ARGB colour) {
  const std::uint32_t a = colour >> 24;
  const auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | channel((colour >> 16) & 0xFF) << 16 | channel((colour >> 8) & 0xFF) << 8 |
         channel(colour & 0xFF);
}

// Nothing between the drawing and the device: no transform, clip, smoothing or page scale.
bool Untransformed(GpGraphics* graphics) {
  GdiplusPtr<GpRegion> clip;
  BOOL infinite = FALSE;
  if (gdip::GdipCreateRegion(clip.Receive()) != Gdiplus::Ok ||
      gdip::GdipGetClip(graphics, clip.get()) != Gdiplus::Ok ||
      gdip::GdipIsInfiniteRegion(clip.get(), graphics, &infinite) != Gdiplus::Ok || !infinite) {
    return false;
  }
  GdiplusPtr<GpMatrix> world;
  BOOL identity = FALSE;
  if (gdip::GdipCreateMatrix(world.Receive()) != Gdiplus::Ok ||
      gdip::GdipGetWorldTransform(graphics, world.get()) != Gdiplus::Ok ||
      gdip::GdipIsMatrixIdentity(world.get(), &identity) != Gdiplus::Ok || !identity) {
    return false;
  }
  Gdiplus::Unit unit = Gdiplus::UnitWorld;
  REAL scale = 0;
  if (gdip::GdipGetPageUnit(graphics, &unit) != Gdiplus::Ok ||
      (unit != Gdiplus::UnitPixel && unit != Gdiplus::UnitDisplay) ||
      gdip::GdipGetPageScale(graphics, &scale) != Gdiplus::Ok || scale != 1.0f) {
    return false;
  }
  // High quality smooths too.
  Gdiplus::SmoothingMode smoothing = Gdiplus::SmoothingModeInvalid;
  return gdip::GdipGetSmoothingMode(graphics, &smoothing) == Gdiplus::Ok &&
         (smoothing == Gdiplus::SmoothingModeDefault ||
          smoothing == Gdiplus::SmoothingModeHighSpeed || smoothing == Gdiplus::SmoothingModeNone);
}

// Whether the DIB's first row in memory is its top row. The header GetObject returns does not
// say on every system, so GDI is asked which pixel it reads at the top-left corner; nothing
// when GDI cannot read that pixel (a clip region leaves it out).
std::optional<bool> TopDown(HDC dc, const DIBSECTION& section) {
  auto* first = static_cast<std::uint32_t*>(section.dsBm.bmBits);
  if (section.dsBm.bmHeight < 2) return true;
  const auto* last = reinterpret_cast<const std::uint32_t*>(
      static_cast<const std::uint8_t*>(section.dsBm.bmBits) +
      static_cast<std::size_t>(section.dsBm.bmHeight - 1) * section.dsBm.bmWidthBytes);
  const std::uint32_t kept = *first;
  const std::uint32_t marker = (~*last) & 0xFFFFFF;  // unlike the last row's first pixel
  *first = marker;
  const COLORREF read = GetPixel(dc, 0, 0);
  *first = kept;
  if (read == CLR_INVALID) return std::nullopt;
  return read == RGB((marker >> 16) & 0xFF, (marker >> 8) & 0xFF, marker & 0xFF);
}

}  // namespace

bool Canvas::FillRectOnClearSurface(GpBrush* brush, const RectF& rect) {
  if (!brush || !givenDc_ || !graphics_ || drawingGraphics_ != graphics_) return false;
  DrawHandler routine = nullptr;
  if (FindDrawHandler(registryIndex_, itemIndex_, &routine)) return false;
  Gdiplus::BrushType type = Gdiplus::BrushTypeHatchFill;
  ARGB colour = 0;
  if (gdip::GdipGetBrushType(brush, &type) != Gdiplus::Ok ||
      type != Gdiplus::BrushTypeSolidColor ||
      gdip::GdipGetSolidFillColor(static_cast<GpSolidFill*>(brush), &colour) != Gdiplus::Ok) {
    return false;
  }
  if (!WholePixel(rect.X) || !WholePixel(rect.Y) || !WholePixel(rect.Width) ||
      !WholePixel(rect.Height) || rect.Width < 0 || rect.Height < 0) {
    return false;
  }
  if (!Untransformed(graphics_)) return false;
  DIBSECTION section = {};
  HGDIOBJ bitmap = GetCurrentObject(givenDc_, OBJ_BITMAP);
  if (!bitmap || GetObjectA(bitmap, sizeof section, &section) != sizeof section ||
      !section.dsBm.bmBits || section.dsBm.bmBitsPixel != 32 ||
      section.dsBmih.biCompression != BI_RGB) {
    return false;
  }
  // Anything GDI+ or GDI still holds back must land before the pixels are touched.
  gdip::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
  GdiFlush();
  const std::optional<bool> topDown = TopDown(givenDc_, section);
  if (!topDown) return false;
  const bool bottomUp = !*topDown;
  const long width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
  const long left = std::max(0L, static_cast<long>(rect.X));
  const long top = std::max(0L, static_cast<long>(rect.Y));
  const long right = std::min(width, static_cast<long>(rect.X + rect.Width));
  const long bottom = std::min(height, static_cast<long>(rect.Y + rect.Height));
  const std::uint32_t pixel = Premultiplied(colour);
  auto* bits = static_cast<std::uint8_t*>(section.dsBm.bmBits);
  for (long y = top; y < bottom; ++y) {
    const long row = bottomUp ? height - 1 - y : y;
    auto* line = reinterpret_cast<std::uint32_t*>(bits + row * section.dsBm.bmWidthBytes);
    std::fill(line + left, line + std::max(left, right), pixel);
  }
  lastGdiplusStatus = Gdiplus::Ok;
  return true;
}

}  // namespace tovik
