// The arithmetic of the 3D flip: rotating and projecting the image's corners, tracing the
// projected edges and cutting the trapezoid between them into vertical strips. Pure functions;
// flip3d.h draws what they compute.
//
// The flip turns the window image (scaled to 80 %) about its vertical axis with perspective.
// The projected top and bottom edges mirror each other about the centre, so both traced lists
// have the same x coordinates; each strip is a run of source columns of the horizontally
// squeezed image, stretched to the height between the edges.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tovik {

struct Point3D {
  double x = 0, y = 0, z = 0;
};

// Pitch B about the horizontal axis, then yaw A about the vertical one, then perspective from
// `distance`. A yaw within 1e-7 of 6.283184 (a whole turn of the 3.141592 approximation) counts
// as none. A point behind the viewer gives (0, 0).
POINT ProjectRotatedPoint(const Point3D& point, double yaw, double pitch, std::int32_t distance);

// A digital differential analyser from (x0, y0) to (x1, y1): the start, then a point wherever
// the coordinate along the shorter axis steps (for a shallow edge, one at the start of each run
// of equal y), then the end. `points` is emptied first.
void TraceEdge(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
               std::vector<POINT>& points);

// {AC_SRC_OVER, 0, the low byte of alpha, AC_SRC_ALPHA}.
BLENDFUNCTION MakeBlendFunction(std::int32_t alpha = 255);

// Source columns sourceX .. sourceX + width of the squeezed image, at full height, stretched to
// width x height at (x, y) of the frame.
struct FlipStrip {
  std::int32_t x = 0, y = 0, width = 0, height = 0, sourceX = 0;
  bool operator==(const FlipStrip&) const = default;
};

struct FlipFrame {
  std::int32_t angle = 0;             // degrees, as turned so far
  std::array<POINT, 4> corners{};     // top-left, bottom-left, bottom-right, top-right
  std::int32_t projectedWidth = 0;    // of the squeezed image
  std::vector<POINT> topEdge, bottomEdge;
  std::vector<FlipStrip> strips;
  BYTE alpha = 255;                   // constant alpha of every strip
  DWORD sleepMs = 0;
};

constexpr int kFlipFrames = 20;

// Frame `frame` (1 to 20) of the flip of a width x height image; `hide` runs it backwards.
FlipFrame ComputeFlipFrame(std::int32_t width, std::int32_t height, int frame, bool hide);

}  // namespace tovik
