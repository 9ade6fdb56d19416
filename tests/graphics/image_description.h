// Everything a caller can read of a decoded bitmap, as text, for comparing two decodes.
#pragma once

#include <string>
#include <vector>

#include "graphics/gdiplus_holders.h"
#include "graphics/image_holder.h"

namespace tovik::test {

// A mismatch names its field.
inline std::string Describe(GpImage* image) {
  // A null image gives a fixed word, so two failed decodes still compare equal.
  if (!image) return "none";
  Gdiplus::ImageType type = Gdiplus::ImageTypeUnknown;
  UINT width = 0, height = 0;
  Gdiplus::PixelFormat format = 0;
  REAL dpiX = 0, dpiY = 0;
  // Each query's status is ignored; a query that fails leaves its zero initial value in the text.
  gdip::GdipGetImageType(image, &type);
  gdip::GdipGetImageWidth(image, &width);
  gdip::GdipGetImageHeight(image, &height);
  gdip::GdipGetImagePixelFormat(image, &format);
  gdip::GdipGetImageHorizontalResolution(image, &dpiX);
  gdip::GdipGetImageVerticalResolution(image, &dpiY);
  std::string text = "type " + std::to_string(type) + " size " + std::to_string(width) + "x" +
                     std::to_string(height) + " format " + std::to_string(format) + " dpi " +
                     std::to_string(dpiX) + "," + std::to_string(dpiY);
  INT paletteSize = 0;
  gdip::GdipGetImagePaletteSize(image, &paletteSize);
  if (paletteSize > 0) {
    // ColorPalette ends in a variable-length entry array, so it is read into a byte buffer of the
    // size GDI+ reports and then viewed through the struct.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(paletteSize));
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(buffer.data());
    gdip::GdipGetImagePalette(image, palette, paletteSize);
    text += " palette";
    for (UINT i = 0; i < palette->Count; ++i) text += " " + std::to_string(palette->Entries[i]);
  }
  text += " pixels";
  // Pixels are listed row by row as decimal ARGB values, so any single differing pixel changes the
  // text.
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      ARGB colour = 0;
      gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(image), static_cast<INT>(x),
                               static_cast<INT>(y), &colour);
      text += " " + std::to_string(colour);
    }
  }
  return text;
}

// What the system decoder makes of the bytes.
inline std::string FreshDescription(const Bytes& bytes) {
  ImageHolder fresh;
  // The load status is not checked: bytes that fail to decode leave the holder with no image, and
  // Describe then returns "none".
  fresh.LoadBytes(bytes);
  return Describe(fresh.Image());
}

}  // namespace tovik::test
