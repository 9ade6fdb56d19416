// Rotating what a GDI+ graphics draws about one point, for pictures that turn in place (the
// memory DC image, shapes, slideshows, animated GIFs).
#pragma once

#include <cstdint>

#include "graphics/gdiplus_api.h"

namespace tovik {

// Adds a rotation by `angle` degrees about `point` to the graphics' world transform: before the
// transform it has with order 0 (MatrixOrderPrepend), after it with any other order, which goes
// to GDI+ as the matrix order (1 = MatrixOrderAppend). Each GDI+ status goes to
// lastGdiplusStatus; 1 when the last call succeeded, else 0.
std::int32_t RotateAboutPoint(GpGraphics* graphics, float angle, PointF point,
                              std::int32_t order = 0);

}  // namespace tovik
