/*
 * Adds a rotation about a point to a GDI+ world transform in three steps: shift the point to the
 * origin, rotate, then shift back. The order of the calls is chosen so that drawn points are
 * always shifted by minus the point first, whichever matrix order is used.
 */
#include "graphics/world_rotation.h"

#include "graphics/gdiplus_session.h"

namespace tovik {

std::int32_t RotateAboutPoint(GpGraphics* graphics, float angle, PointF point,
                              std::int32_t order) {
  // Prepending applies the last call first, so the two orders walk the steps the other way.
  if (order == 0) {
    lastGdiplusStatus =
        gdip::GdipTranslateWorldTransform(graphics, point.X, point.Y, Gdiplus::MatrixOrderPrepend);
    lastGdiplusStatus = gdip::GdipRotateWorldTransform(graphics, angle, Gdiplus::MatrixOrderPrepend);
    lastGdiplusStatus = gdip::GdipTranslateWorldTransform(graphics, -point.X, -point.Y,
                                                          Gdiplus::MatrixOrderPrepend);
  } else {
    // With order 1 (append), the steps act on points in the order they are called. The point is
    // shifted by (-X, -Y), rotated, then shifted back by (X, Y).
    const auto matrixOrder = static_cast<Gdiplus::MatrixOrder>(order);
    lastGdiplusStatus =
        gdip::GdipTranslateWorldTransform(graphics, -point.X, -point.Y, matrixOrder);
    lastGdiplusStatus = gdip::GdipRotateWorldTransform(graphics, angle, matrixOrder);
    lastGdiplusStatus = gdip::GdipTranslateWorldTransform(graphics, point.X, point.Y, matrixOrder);
  }
  return lastGdiplusStatus == Gdiplus::Ok ? 1 : 0;
}

}  // namespace tovik
