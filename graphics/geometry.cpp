/*
 * Builds round-rectangle paths with integer arcs, reads control rectangles through the current
 * custom-draw registry and tests the layered window style.
 */
#include "graphics/geometry.h"

#include "graphics/custom_draw_registry.h"

namespace tovik {

GpStatus AddRoundRectPathI(GpPath* path, REAL x, REAL y, REAL width, REAL height, int corner) {
  if (corner == 0 || corner == -1) return gdip::GdipAddPathRectangle(path, x, y, width, height);
  // For example, a corner of -5 becomes 1 and a corner of 250 becomes 100.
  const int d = corner < 1 ? 1 : (corner > 100 ? 100 : corner);
  const REAL right = x + width;
  const REAL bottom = y + height;
  const auto arc = [&](REAL left, REAL top, REAL start) {
    // Arc corners are truncated to integers, so a fractional x or y shifts the corners relative to
    // the edges.
    return gdip::GdipAddPathArcI(path, static_cast<INT>(left), static_cast<INT>(top), d, d, start,
                                 90);
  };
  arc(right - d, y, 270);
  arc(right - d, bottom - d, 0);
  arc(x, bottom - d, 90);
  arc(x, y, 180);
  gdip::GdipAddPathLine(path, x + d, y, right - d / 2.0f, y);
  return gdip::GdipClosePathFigure(path);
}

RectRecord QueryControlRect(HWND host, int controlIndex, bool relativeToParent) {
  RectRecord result;
  const CustomDrawRegistry* registry = CurrentCustomDrawRegistry();
  RECT rect = {};
  // With no registry, or when the registry does not know the control, the result stays all zero.
  if (registry && registry->ControlRect(host, controlIndex, relativeToParent, &rect)) {
    result = {rect.left, rect.top, rect.right, rect.bottom};
  }
  return result;
}

bool IsLayeredWindow(HWND window) {
  return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

}  // namespace tovik
