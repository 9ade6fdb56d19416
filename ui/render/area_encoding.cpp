/*
 * Scales an area of a DC into a fresh DIB-backed DC, turns it into a GDI bitmap and then a GDI+
 * image, and encodes that in the named format. The result is empty bytes whenever a stage yields
 * nothing.
 */
#include "ui/render/area_encoding.h"

#include <utility>

#include "graphics/gdiplus_holders.h"
#include "ui/render/dc_blend.h"

namespace tovik {

Bytes EncodeScaledArea(HDC source, const RECT& area, int width, int height, const Text& format,
                       const EncoderParameterList* parameters) {
  if (width <= 0 || height <= 0) return {};
  MemoryDc scaled = CreateDibDc(width, height);
  // Shrinking keeps whole rows and columns instead of AND-ing them into dark streaks.
  SetStretchBltMode(scaled.Get(), COLORONCOLOR);
  StretchBlt(scaled.Get(), 0, 0, width, height, source, area.left, area.top,
             area.right - area.left, area.bottom - area.top, SRCCOPY);
  const BitmapHandle bitmap = CopyDcToBitmap(std::move(scaled), width, height);
  // Each stage returns empty bytes on failure, so the encoder only ever receives an image.
  if (!bitmap) return {};
  GpBitmap* made = nullptr;
  gdip::GdipCreateBitmapFromHBITMAP(bitmap.get(), nullptr, &made);
  const GdiplusPtr<GpImage> image(made);
  if (!image) return {};
  return SaveImageToBytes(image.get(), format, parameters);
}

}  // namespace tovik
