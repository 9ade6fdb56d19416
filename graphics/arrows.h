// Arrow-head geometry. Triangular heads keep the library's historical integer rounding (the tip
// from truncated coordinates, wing offsets rounded half away from zero) so arrows land on the
// same pixels as before; kite heads are plain floats.
#pragma once

#include <vector>

#include "graphics/gdiplus_api.h"

namespace tovik {

// Tip, first wing, second wing of a head at (px + dx, py + dy) pointing along (dx, dy).
std::vector<PointF> ArrowHeadPoints(int px, int py, int dx, int dy, int length = 10);

struct OutlinedArrowHead {
  PointF wing1;
  PointF back;
  PointF wing2;
};
// Kite head at b for the arrow a -> b: angle in degrees from the shaft, wing length, and the
// distance of the back point from the tip.
OutlinedArrowHead OutlinedArrowPoints(const PointF& a, const PointF& b, double angle,
                                      double wing, double back);

// Radians; exact at +-1, where the textbook formulas divide by zero.
double ArcSin(double x);
double ArcCos(double x);

}  // namespace tovik
