// GDI+ brushes, pens and paths the value controls' painters make for one part and drop after it.
#pragma once

#include <cstdint>

#include "graphics/gdi_helpers.h"
#include "graphics/gdiplus_holders.h"

namespace tovik {

inline GdiplusPtr<GpBrush> SolidBrush(ARGB colour) {
  Gdiplus::GpSolidFill* brush = nullptr;
  gdip::GdipCreateSolidFill(colour, &brush);
  return GdiplusPtr<GpBrush>(brush);
}

// A pen of width 1 (world units) unless said otherwise.
inline GdiplusPtr<GpPen> SolidPen(ARGB colour, float width = 1.0f) {
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(colour, width, Gdiplus::UnitWorld, pen.Receive());
  return pen;
}

// A tiled linear gradient from `from` (colour a) to `to` (colour b).
inline GdiplusPtr<GpBrush> LineGradient(PointF from, PointF to, ARGB a, ARGB b) {
  Gdiplus::GpLineGradient* brush = nullptr;
  gdip::GdipCreateLineBrush(&from, &to, a, b, Gdiplus::WrapModeTile, &brush);
  return GdiplusPtr<GpBrush>(brush);
}

// A path gradient over the path with one surround colour.
inline GdiplusPtr<GpBrush> PathGradient(GpPath* path, ARGB centre, ARGB surround) {
  Gdiplus::GpPathGradient* gradient = nullptr;
  gdip::GdipCreatePathGradientFromPath(path, &gradient);
  if (gradient) {
    gdip::GdipSetPathGradientCenterColor(gradient, centre);
    INT count = 1;
    gdip::GdipSetPathGradientSurroundColorsWithCount(gradient, &surround, &count);
  }
  return GdiplusPtr<GpBrush>(gradient);
}

inline GdiplusPtr<GpPath> NewPath() {
  GdiplusPtr<GpPath> path;
  gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
  return path;
}

inline GdiplusPtr<GpPath> RoundedRectPath(const RectF& r, float diameter) {
  GdiplusPtr<GpPath> path = NewPath();
  AddRoundedRectPath(path.get(), r.X, r.Y, r.Width, r.Height, diameter);
  return path;
}

}  // namespace tovik
