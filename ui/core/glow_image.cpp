/*
 * Draws a glow in two passes: a path-gradient rounded square at the requested size, then that
 * square stretched onto a larger bitmap with an 8 x 8 hole at its centre. The larger bitmap is
 * encoded as PNG. AddGlowRoundRect builds both the gradient's outline and the filled shape.
 */
#include "ui/core/glow_image.h"
#include "graphics/gdiplus_holders.h"

#include "graphics/gdiplus_session.h"
#include "graphics/image_encoding.h"

namespace tovik {
namespace {

// Returns an empty holder when the bitmap is missing or GDI+ gives no context, so the callers'
// if-blocks skip drawing.
GdiplusPtr<GpGraphics> GraphicsOn(GpBitmap* bitmap) {
  GdiplusPtr<GpGraphics> graphics;
  if (bitmap) gdip::GdipGetImageGraphicsContext(bitmap, graphics.Receive());
  return graphics;
}

}  // namespace

void AddGlowRoundRect(GdiplusPtr<GpPath>& path, REAL x, REAL y, REAL width, REAL height,
                      REAL d) {
  if (!path) gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  if (!path) return;
  // Quarter arcs of diameter d start at 180, 270, 0 and 90 degrees, tracing the corners clockwise
  // from the top-left. With d equal to the side, which is MakeGlowImage's default, the figure is a
  // circle.
  gdip::GdipAddPathArc(path.get(), x, y, d, d, 180, 90);
  gdip::GdipAddPathArc(path.get(), x + width - d, y, d, d, 270, 90);
  gdip::GdipAddPathArc(path.get(), x + width - d, y + height - d, d, d, 0, 90);
  gdip::GdipAddPathArc(path.get(), x, y + height - d, d, d, 90, 90);
  gdip::GdipAddPathLine(path.get(), x, y + height - d / 2, x, y + d / 2);
  gdip::GdipClosePathFigure(path.get());
}

Bytes MakeGlowImage(ARGB colour, int size, const GlowImageOptions& options) {
  if (!EnsureGdiplus()) return {};
  // Size 20 gives side 48. The clip below then excludes the square from 20 to 28, and the 20-pixel
  // glow is stretched 2.4 times onto it.
  const int side = (size + 4) * 2;
  const REAL s = static_cast<REAL>(size);
  const REAL d = options.cornerDiameter.value_or(s);
  GdiplusPtr<GpBitmap> outer = NewArgbBitmap(side, side);
  GdiplusPtr<GpBitmap> inner = NewArgbBitmap(size, size);

  if (GdiplusPtr<GpGraphics> g = GraphicsOn(inner.get())) {
    gdip::GdipSetSmoothingMode(g.get(), Gdiplus::SmoothingModeHighQuality);
    GdiplusPtr<GpPath> shape;
    AddGlowRoundRect(shape, 0, 0, s, s, d);
    Gdiplus::GpPathGradient* gradient = nullptr;
    gdip::GdipCreatePathGradientFromPath(shape.get(), &gradient);
    GdiplusPtr<GpBrush> brush(gradient);
    shape.reset();
    if (brush) {
      ARGB surround = 0;
      INT count = 1;
      gdip::GdipSetPathGradientCenterColor(gradient, colour);
      // One fully transparent surround colour serves the whole rim. The centre colour holds over a
      // focus region scaled by focusScale before it fades.
      gdip::GdipSetPathGradientSurroundColorsWithCount(gradient, &surround, &count);
      gdip::GdipSetPathGradientFocusScales(gradient, options.focusScale, options.focusScale);
      GdiplusPtr<GpPath> fill;
      AddGlowRoundRect(fill, 0, 0, s - 0.5f, s - 0.5f, d);
      gdip::GdipFillPath(g.get(), brush.get(), fill.get());
    }
  }

  if (GdiplusPtr<GpGraphics> g = GraphicsOn(outer.get())) {
    gdip::GdipSetInterpolationMode(g.get(), Gdiplus::InterpolationModeHighQualityBilinear);
    gdip::GdipSetClipRectI(g.get(), side / 2 - 4, side / 2 - 4, 8, 8, Gdiplus::CombineModeExclude);
    if (inner) gdip::GdipDrawImageRectI(g.get(), inner.get(), 0, 0, side, side);
  }

  Bytes png = outer ? SaveImageToBytes(outer.get()) : Bytes{};
  // The PNG is taken before the bitmap is moved out, because the move leaves outer empty.
  if (options.keepImage) *options.keepImage = std::move(outer);
  return png;
}

}  // namespace tovik
