/*
 * Computes arrow-head geometry and draws three arrow styles on a Canvas. ArrowHeadPoints rebuilds
 * the shaft's backward direction from arcsin and arccos, turns it 30 degrees each way and rounds
 * the wing offsets to whole pixels. OutlinedArrowPoints works in degrees from atan with a
 * half-turn correction. DrawArrow and DrawFilledArrow first offer the whole arrow to a bound
 * routine, then draw the shaft and head through the canvas's own calls.
 */
#include "graphics/arrows.h"

#include <cmath>

#include "graphics/canvas.h"
#include "graphics/gdiplus_holders.h"

namespace tovik {

namespace {

constexpr double kPi = 3.1415926535;
// Tolerance for treating a value as exactly -1 or 1, and a shaft shorter than this as having no
// direction.
constexpr double kNearZero = 1e-7;
// 30 degrees as the single-precision value the heads were always computed with.
constexpr double kHeadHalfAngle = static_cast<double>(0.5235988f);

}  // namespace

double ArcSin(double x) {
  if (std::fabs(x + 1) <= kNearZero) return -1.57079632675;
  if (std::fabs(x - 1) <= kNearZero) return 1.57079632675;
  return std::atan(x / std::sqrt(1 - x * x));
}

double ArcCos(double x) {
  if (std::fabs(x + 1) <= kNearZero) return kPi;
  if (std::fabs(x - 1) <= kNearZero) return 0;
  // 2 * atan(1) is pi/2, so this is pi/2 minus arcsin x; x = 0 gives pi/2.
  return std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0);
}

std::vector<PointF> ArrowHeadPoints(int px, int py, int dx, int dy, int length) {
  const int tipX = px + dx;
  const int tipY = py + dy;
  // (cx, cy) is the unit vector from the tip back toward the tail; a zero (dx, dy) leaves it (0,
  // 0) rather than dividing by r.
  const double r = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  double cx = 0;
  double cy = 0;
  if (r > kNearZero) {
    cx = -dx / r;
    cy = -dy / r;
  }
  const double a = kHeadHalfAngle;
  const double asinY = ArcSin(cy);
  const double acosX = ArcCos(cx);
  // The angle of (cx, cy) is recovered from arcsin and arccos, which each cover half a turn;
  // the sign of the other component says which way to turn.
  const bool xAhead = cx >= -kNearZero;
  const bool yAhead = cy >= -kNearZero;
  // For dx = 10, dy = 0: cx = -1 and cy = 0, so asinY = 0, acosX = pi, xAhead is false and yAhead
  // true; sin1 = 0.5, sin2 = -0.5, cos1 = cos2 = -0.866, and length 10 gives wings 9 back and 5
  // either side of the tip.
  const double sin1 = std::sin(xAhead ? asinY - a : asinY + a);
  const double sin2 = std::sin(xAhead ? asinY + a : asinY - a);
  const double cos1 = std::cos(yAhead ? acosX - a : acosX + a);
  const double cos2 = std::cos(yAhead ? acosX + a : acosX - a);
  const auto offset = [length](double unit) {
    return static_cast<int>(std::round(length * unit));
  };
  return {PointF(static_cast<REAL>(tipX), static_cast<REAL>(tipY)),
          PointF(static_cast<REAL>(tipX + offset(cos1)), static_cast<REAL>(tipY + offset(sin1))),
          PointF(static_cast<REAL>(tipX + offset(cos2)), static_cast<REAL>(tipY + offset(sin2)))};
}

OutlinedArrowHead OutlinedArrowPoints(const PointF& a, const PointF& b, double angle,
                                      double wing, double back) {
  double psi = 0;  // degrees, direction from b back toward a
  // Axis-aligned shafts take fixed angles so atan never divides by a zero dx; a == b takes the
  // first branch and gets 90.
  if (a.X == b.X) {
    psi = a.Y >= b.Y ? 90 : -90;
  } else if (a.Y == b.Y) {
    psi = a.X > b.X ? 0 : 180;
  } else {
    const double dx = static_cast<double>(a.X) - b.X;
    const double dy = static_cast<double>(a.Y) - b.Y;
    // atan covers only -90..90 degrees, so when a lies left of b the angle is turned half a turn.
    psi = std::atan(dy / dx) * 180 / kPi;
    if (dx < 0) psi += 180;
  }
  const auto toward = [&](double degrees, double distance) {
    const double radians = degrees * kPi / 180;
    return PointF(static_cast<REAL>(b.X + distance * std::cos(radians)),
                  static_cast<REAL>(b.Y + distance * std::sin(radians)));
  };
  OutlinedArrowHead head{toward(psi + angle, wing), toward(psi, back), toward(psi - angle, wing)};
  // For a = (0, 0), b = (100, 0), angle 30, wing 10: psi is 180, wing1 comes out at (91.3, -5) and
  // wing2 at (91.3, 5); the swap exchanges them only for this left-to-right horizontal case.
  if (a.Y == b.Y && a.X < b.X) std::swap(head.wing1, head.wing2);
  return head;
}

void Canvas::DrawArrow(GpPen* pen, const PointF& a, const PointF& b, int headLength) {
  if (Offer(DrawOp::DrawArrow, [&] {
        REAL width = 0;
        gdip::GdipGetPenWidth(pen, &width);
        ARGB colour = 0;
        gdip::GdipGetPenColor(pen, &colour);
        return std::array<DrawWord, 5>{Word(&a), Word(&b), Word(pen), Word(width), Word(colour)};
      })) {
    return;
  }
  DrawLine(pen, a.X, a.Y, b.X, b.Y);
  // The head gets integer coordinates, so its tip, int(a) + int(b - a), can differ from b by a
  // pixel.
  DrawPolygon(pen, ArrowHeadPoints(static_cast<int>(a.X), static_cast<int>(a.Y),
                                   static_cast<int>(b.X - a.X), static_cast<int>(b.Y - a.Y),
                                   headLength));
}

void Canvas::DrawFilledArrow(GpBrush* brush, GpPen* pen, const PointF& a, const PointF& b,
                             int headLength) {
  if (Offer(DrawOp::DrawFilledArrow, [&] {
        return std::array<DrawWord, 5>{Word(&a), Word(&b), Word(brush), Word(pen), 0};
      })) {
    return;
  }
  DrawLine(pen, a.X, a.Y, b.X, b.Y);
  FillPolygon(brush,
              ArrowHeadPoints(static_cast<int>(a.X), static_cast<int>(a.Y),
                              static_cast<int>(b.X - a.X), static_cast<int>(b.Y - a.Y),
                              headLength),
              Gdiplus::FillModeAlternate);
}

void Canvas::DrawOutlinedArrow(const PointF& a, const PointF& b, double headAngle,
                               double wingLength, double backDistance, ARGB colour, int width) {
  const OutlinedArrowHead head = OutlinedArrowPoints(a, b, headAngle, wingLength, backDistance);
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(colour, static_cast<REAL>(width), Gdiplus::UnitPixel, pen.Receive());
  const auto line = [&](const PointF& from, const PointF& to) {
    DrawLine(pen.get(), from.X, from.Y, to.X, to.Y);
  };
  // The shaft stops at the back point, so it does not cross the head's inside; the next four lines
  // outline the kite wing1, b, wing2, back.
  line(a, head.back);
  line(head.wing1, b);
  line(b, head.wing2);
  line(head.wing2, head.back);
  line(head.back, head.wing1);
}

}  // namespace tovik
