/*
 * Computes every number of a flip frame without drawing. ComputeFlipFrame places the four corners
 * of the 80 % image, rotates and projects them with ProjectRotatedPoint, and centres the result.
 * TraceEdge then traces the top and bottom edges, and their points are paired into strips whose
 * widths add up along the squeezed image. Each frame also gets a constant alpha derived from its
 * angle and the sleep that follows it.
 */
#include "ui/window/flip3d_geometry.h"

#include <cmath>
#include <cstdlib>

namespace tovik {
namespace {

std::int32_t Trunc(double value) { return static_cast<std::int32_t>(value); }

constexpr double kEpsilon = 1e-7;
// The flip's own approximation of pi; a whole turn of it is 6.283184.
constexpr double kPi = 3.141592;
constexpr double kWholeTurn = 6.283184;

}  // namespace

POINT ProjectRotatedPoint(const Point3D& point, double yaw, double pitch, std::int32_t distance) {
  // Folding a whole turn to zero makes cos and sin exactly 1 and 0 at the end of the turn.
  if (std::fabs(yaw - kWholeTurn) <= kEpsilon) yaw = 0;
  const double cB = std::cos(pitch), sB = std::sin(pitch);
  const double cA = std::cos(yaw), sA = std::sin(yaw);
  const double y1 = cB * point.y - sB * point.z;
  const double z1 = sB * point.y + cB * point.z;
  const double x2 = cA * point.x - sA * z1;
  const double z2 = sA * point.x + cA * z1;
  // Perspective scale: with distance 100, a point at z2 = 25 shrinks by 100 / 125 = 0.8, and one
  // at z2 = -20 grows by 1.25.
  const double s = distance / (distance + z2);
  if (s >= -kEpsilon) return POINT{Trunc(s * x2), Trunc(s * y1)};
  return POINT{0, 0};
}

void TraceEdge(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
               std::vector<POINT>& points) {
  points.clear();
  points.push_back({x0, y0});
  std::int32_t x = x0, y = y0, lastX = x0, lastY = y0;
  const std::int32_t ux = x1 >= x0 ? 1 : -1, uy = y1 >= y0 ? 1 : -1;
  const std::int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  // Single precision, as the traced points depend on its rounding. A vertical edge has an
  // infinite slope (steep); a single point has none (shallow, no steps).
  float acc = -0.5f;
  // Example: dx 2, dy 5 gives 2.5 - 1 > 1e-7, so the edge is steep; dx 3, dy 3 gives 0, so a
  // diagonal is treated as shallow.
  const bool steep = dx == 0 ? dy > 0 : static_cast<float>(dy) / static_cast<float>(dx) - 1.0f > kEpsilon;
  if (steep) {
    const float t = static_cast<float>(dx) / static_cast<float>(dy);
    for (std::int32_t k = 0; k < dy; ++k) {
      y += uy;
      acc += t;
      // Starting at -0.5 makes the side coordinate step once half a unit has built up. Example: dx
      // 1, dy 4, t 0.25 gives acc -0.25 and then 0, so x steps on the second row and (x0 + 1, y0 +
      // 2) is recorded.
      if (acc >= -kEpsilon) x += ux, acc -= 1.0f;
      if (x != lastX) points.push_back({x, y});
      lastX = x;
    }
  } else {
    const float m = dx == 0 ? 0.0f : static_cast<float>(dy) / static_cast<float>(dx);
    for (std::int32_t k = 0; k < dx; ++k) {
      x += ux;
      acc += m;
      if (acc >= -kEpsilon) y += uy, acc -= 1.0f;
      if (y != lastY) points.push_back({x, y});
      lastY = y;
    }
  }
  // Added even when the last step already landed on the end; dx = dy = 1 gives the end point
  // twice.
  points.push_back({x1, y1});
}

BLENDFUNCTION MakeBlendFunction(std::int32_t alpha) {
  return BLENDFUNCTION{AC_SRC_OVER, 0, static_cast<BYTE>(alpha & 0xFF), AC_SRC_ALPHA};
}

FlipFrame ComputeFlipFrame(std::int32_t width, std::int32_t height, int frame, bool hide) {
  const std::int32_t w8 = Trunc(0.8 * width), h8 = Trunc(0.8 * height);
  const std::int32_t cx = Trunc(width / 2.0), cy = Trunc(height / 2.0);
  // Example: a 100 x 50 image gives w8 80, h8 40, a viewing distance of 180 and a centre of (50,
  // 25).
  const std::int32_t distance = Trunc((w8 + h8) * 1.5);
  const std::array<Point3D, 4> corners = {{{-w8 / 2.0, -h8 / 2.0, 0},
                                           {-w8 / 2.0, h8 / 2.0, 0},
                                           {w8 / 2.0, h8 / 2.0, 0},
                                           {w8 / 2.0, -h8 / 2.0, 0}}};
  FlipFrame out;
  // A hide counts down from 180 by 9 per frame; a show counts up.
  out.angle = hide ? 180 - 9 * frame : Trunc(9.0 * frame);
  // Past edge-on the image is seen from the front again, not mirrored.
  const std::int32_t shown = out.angle <= 90 ? out.angle : Trunc(out.angle + 180.0);
  const double yaw = shown * kPi / 180;
  for (int j = 0; j < 4; ++j) {
    POINT q = ProjectRotatedPoint(corners[j], yaw, 0.0, distance);
    // Only y is moved to the centre here; x is centred after the projected width is known.
    q.y = Trunc(static_cast<double>(q.y) + cy);
    out.corners[j] = q;
  }
  // Centre the projected quad on cx.
  out.projectedWidth = out.corners[3].x - out.corners[0].x;
  // Example: cx 50, top-left x -30 and width 60 give ox = 50 + 30 - 30 = 50, so the quad spans 20
  // to 80.
  const std::int32_t ox = Trunc(cx - out.corners[0].x - out.projectedWidth / 2.0);
  for (POINT& q : out.corners) q.x = Trunc(static_cast<double>(q.x) + ox);

  TraceEdge(out.corners[0].x, out.corners[0].y, out.corners[3].x, out.corners[3].y, out.topEdge);
  TraceEdge(out.corners[1].x, out.corners[1].y, out.corners[2].x, out.corners[2].y,
            out.bottomEdge);
  // A show runs from 84 at 9° to 255 at 180°; a hide runs from 246 down to 75.
  out.alpha = MakeBlendFunction(Trunc(out.angle + 75.0)).SourceConstantAlpha;
  std::int32_t sourceX = 0;
  // Strip k runs from top point k to bottom point k + 1; the loop stops at the shorter list, and
  // each strip's width advances sourceX, so the strips cover consecutive source columns.
  for (std::size_t k = 0; k + 1 < out.topEdge.size() && k + 1 < out.bottomEdge.size(); ++k) {
    const POINT top = out.topEdge[k], bottom = out.bottomEdge[k + 1];
    FlipStrip strip{top.x, top.y, bottom.x - top.x, bottom.y - top.y, sourceX};
    out.strips.push_back(strip);
    sourceX += strip.width;
  }
  // A show sleeps 1 ms after its first frame and 20 ms after its last; a hide starts at 20 and
  // falls to 1.
  out.sleepMs = static_cast<DWORD>(hide ? kFlipFrames + 1 - frame : frame);
  return out;
}

}  // namespace tovik
