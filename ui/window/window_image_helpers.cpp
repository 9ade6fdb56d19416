/*
 * GDI+ image work for background pictures on bytes or GpImage pointers: guide-pixel detection for
 * nine-grid PNGs, the raw format GUID, a one-pixel colour sample, and edge fading into a colour,
 * re-encoded as PNG. The functions that decode call EnsureGdiplus first. GdiplusPtr holders
 * release brushes, graphics and bitmaps at the end of their scope.
 */
#include "ui/window/window_image_helpers.h"

#include <cmath>

#include "graphics/gdiplus_holders.h"
#include "graphics/gdiplus_session.h"
#include "graphics/geometry.h"
#include "graphics/image_encoding.h"
#include "graphics/image_holder.h"
#include "services/encoding.h"
#include "services/file_bytes.h"

namespace tovik {
namespace {

constexpr std::size_t kLargestGuidedImage = 1024000;
constexpr ARGB kGuideColor = 0xFFFF00FF;

// A pixel that cannot be read counts as no guide.
bool IsGuide(GpImage* image, int x, int y) {
  ARGB color = 0;
  if (gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(image), x, y, &color) != Gdiplus::Ok) {
    return false;
  }
  return color == kGuideColor;
}

// Dimensions come back as REAL and are truncated to whole pixels.
void ImageSize(GpImage* image, int& width, int& height) {
  REAL w = 0, h = 0;
  gdip::GdipGetImageDimension(image, &w, &h);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
}

void FillGradient(GpGraphics* graphics, Point from, Point to, ARGB start, ARGB end, Rect area) {
  GdiplusPtr<GpBrush> brush;
  Gdiplus::GpLineGradient* gradient = nullptr;
  // WrapModeTile repeats the ramp beyond its end points; if the brush cannot be made, nothing is
  // drawn.
  if (gdip::GdipCreateLineBrushI(&from, &to, start, end, Gdiplus::WrapModeTile, &gradient) !=
      Gdiplus::Ok) {
    return;
  }
  brush.reset(gradient);
  gdip::GdipFillRectangleI(graphics, brush.get(), area.X, area.Y, area.Width, area.Height);
}

}  // namespace

Text ImageFormatGuid(GpImage* image) {
  GUID format = {};
  // The status is also left in lastGdiplusStatus for callers.
  lastGdiplusStatus = gdip::GdipGetImageRawFormat(image, &format);
  if (lastGdiplusStatus != Gdiplus::Ok) return {};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&format);
  return GuidToText(Bytes(bytes, bytes + sizeof(format)));
}

int HasNineGridGuides(const Bytes& image) {
  // The size check comes before GDI+ is started or anything is decoded.
  if (image.size() > kLargestGuidedImage) return 0;
  EnsureGdiplus();
  ImageHolder holder;
  holder.LoadBytes(image);
  GpImage* picture = holder.Image();
  if (!picture || ImageFormatGuid(picture) != kPngFormat) return 0;
  int width = 0, height = 0;
  ImageSize(picture, width, height);
  // Pixels are checked in pairs from both ends toward the middle, for example width 7 with i = 3
  // checks x = 3 and x = 5; the first guide found returns 1.
  for (int i = 1; i <= (width + 1) / 2; ++i) {
    if (IsGuide(picture, i, 1) || IsGuide(picture, width - i + 1, 1)) return 1;
  }
  for (int j = 1; j <= (height + 1) / 2; ++j) {
    if (IsGuide(picture, 1, j) || IsGuide(picture, 1, height - j + 1)) return 1;
  }
  return 0;
}

COLORREF SampleImageColor(Bytes& image, const Text& fileName) {
  if (!fileName.empty()) ReadFileBytes(fileName, image);  // empty when unreadable
  EnsureGdiplus();
  ImageHolder holder;
  holder.LoadBytes(image);
  GdiplusPtr<GpImage> pixel = NewArgbBitmap<GpImage>(1, 1);
  // If the pixel bitmap cannot be made, the result is 0; if the picture fails to load, the new
  // pixel is read back without being drawn into.
  if (!pixel) return 0;
  if (holder.Image()) {
    GdiplusPtr<GpGraphics> graphics;
    gdip::GdipGetImageGraphicsContext(pixel.get(), graphics.Receive());
    gdip::GdipSetInterpolationMode(graphics.get(), Gdiplus::InterpolationModeNearestNeighbor);
    int width = 0, height = 0;
    ImageSize(holder.Image(), width, height);
    gdip::GdipDrawImageRectRectI(graphics.get(), holder.Image(), 0, 0, 1, 1, 0, 0, width,
                                 height, Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
  }
  ARGB color = 0;
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(pixel.get()), 0, 0, &color);
  // The alpha is dropped here.
  return FromArgb(color);
}

Bytes FadeImageEdges(const Bytes& image, const FadeEdgesOptions& options) {
  EnsureGdiplus();
  ImageHolder holder;
  GdiplusPtr<GpImage> fromFile;
  GpImage* source = nullptr;
  // A file name takes precedence over the bytes.
  if (!options.fileName.empty()) {
    GpBitmap* bitmap = nullptr;
    gdip::GdipCreateBitmapFromFile(ToWide(options.fileName).c_str(), &bitmap);
    fromFile.reset(bitmap);
    source = fromFile.get();
  } else if (!image.empty()) {
    holder.LoadBytes(image);
    source = holder.Image();
  }
  if (!source) return {};
  int width = 0, height = 0;
  ImageSize(source, width, height);
  GdiplusPtr<GpImage> faded = NewArgbBitmap<GpImage>(width, height);
  if (!faded) return {};
  {
    GdiplusPtr<GpGraphics> graphics;
    gdip::GdipGetImageGraphicsContext(faded.get(), graphics.Receive());
    gdip::GdipSetCompositingQuality(graphics.get(), Gdiplus::CompositingQualityHighQuality);
    gdip::GdipDrawImageRectI(graphics.get(), source, 0, 0, width, height);
    // Both bands take their size from the width: width 400 gives s = 120, so the bottom band is
    // also 120 rows.
    const int s = options.size.value_or(static_cast<int>(std::floor(width * 0.3)));
    const ARGB solid = ToArgb(options.color, 255);
    const ARGB clearWhite = 0x00FFFFFF;
    if (options.rightEdge) {
      FillGradient(graphics.get(), Point(width - s, 0), Point(width, 0), clearWhite, solid,
                   Rect(width - s + 1, 0, s, height));
    } else {
      FillGradient(graphics.get(), Point(0, 0), Point(s, 0), solid, clearWhite,
                   Rect(0, 0, s, height));
    }
    // The bottom band runs from the colour at alpha 0 to the solid colour, so the picture blends
    // into it toward the bottom.
    FillGradient(graphics.get(), Point(0, height - s), Point(0, height),
                 ToArgb(options.color, 0), solid, Rect(0, height - s + 1, width, s));
  }
  // Encoding happens after the block, once the graphics context has been released.
  return SaveImageToBytes(faded.get(), kPngFormat);
}

COLORREF FromArgb(ARGB argb, int* alpha) {
  // ARGB is laid out as 0xAARRGGBB, so for example 0x80FF8000 gives alpha 128 and RGB(255, 128,
  // 0).
  if (alpha) *alpha = static_cast<int>((argb >> 24) & 0xFF);
  const BYTE red = static_cast<BYTE>((argb >> 16) & 0xFF);
  const BYTE green = static_cast<BYTE>((argb >> 8) & 0xFF);
  const BYTE blue = static_cast<BYTE>(argb & 0xFF);
  return RGB(red, green, blue);
}

}  // namespace tovik
