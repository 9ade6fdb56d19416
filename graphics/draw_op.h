// What a custom-draw routine receives: the operation code and the sixteen argument words.
//
// The words keep their historical order and meaning; words that can carry an address or a
// handle are pointer-sized. Records and lists are handed by address and live only during the
// call: a rect word points to a RectF (float methods) or Rect (`I` methods), a line word to a
// LinePointsRecord / LineRecordI, a points or rects word to the caller's std::vector of PointF / Point
// or RectF / Rect, a text word to the caller's zero-terminated text (GBK for the plain methods,
// UTF-16 for the `W` ones). Angles, tensions, alpha and pen widths arrive truncated to integers.
#pragma once

#include <cstdint>

#include "graphics/gdiplus_api.h"

namespace tovik {

enum class DrawOp : std::int32_t {
  EndOfPaint = 0,
  DrawBezier = 1, DrawBezierI = 2,
  DrawBeziers = 3, DrawBeziersI = 4,
  DrawClosedCurve = 5, DrawClosedCurveI = 8,
  DrawClosedCurve2 = 6, DrawClosedCurve2I = 7,
  DrawPie = 9, DrawPieI = 10,
  DrawPoint = 11, DrawPointI = 12,
  DrawPolygon = 13, DrawPolygonI = 14,
  DrawCachedBitmap = 15,
  DrawArrow = 16,
  DrawFilledArrow = 17,
  DrawRectangle = 18, DrawRectangleI = 19,
  DrawRectangles = 20, DrawRectanglesI = 21,
  DrawDriverString = 22, DrawDriverStringW = 23,
  DrawPath = 24,
  DrawCurve = 25, DrawCurveI = 26,
  DrawCurve2 = 27, DrawCurve2I = 28,
  DrawCurve3 = 29, DrawCurve3I = 30,
  DrawImageAlpha = 31,
  DrawImageAt = 32, DrawImageAtI = 33,
  DrawImagePoints = 34, DrawImagePointsI = 35,
  DrawImagePointsRect = 36, DrawImagePointsRectI = 37,
  DrawImagePart = 38, DrawImagePartI = 39,
  DrawImagePointRect = 40, DrawImagePointRectI = 41,
  DrawImageRect = 42, DrawImageRectI = 43,
  DrawImageScaled = 44, DrawImageScaledI = 45,
  DrawImageRectRect = 46, DrawImageRectRectI = 47,
  DrawImage = 48, DrawImageI = 49,
  DrawEllipse = 50, DrawEllipseI = 51,
  DrawString = 52, DrawStringW = 53,
  DrawArc = 54, DrawArcI = 55,
  DrawLine = 56, DrawLineI = 57,
  DrawLines = 58, DrawLinesI = 59,
  FillClosedCurve = 60, FillClosedCurveI = 61,
  FillClosedCurve2 = 62, FillClosedCurve2I = 63,
  FillPie = 64, FillPieI = 65,
  FillPolygon = 66, FillPolygonI = 67,
  FillRectangle = 68, FillRectangleI = 69,
  FillRectangles = 70, FillRectanglesI = 71,
  FillPath = 72,
  FillRegion = 73,
  FillEllipse = 74, FillEllipseI = 75,
};

using DrawWord = std::intptr_t;

// The text word 14 carries with DrawOp::EndOfPaint.
inline constexpr char kEndOfPaintText[] = "绘画完毕";

struct DrawHandlerArgs {
  HWND window = nullptr;            // 1: the window the canvas is bound to
  DrawWord item = 0;                // 2: control index, 0 = the window; bind mode 1: the routine
  GpGraphics* graphics = nullptr;   // 3: the canvas's graphics
  HDC dc = nullptr;                 // 4: the bound DC
  DrawWord opArg1 = 0;              // 5-9: the operation's arguments
  DrawWord opArg2 = 0;
  DrawWord opArg3 = 0;
  DrawWord opArg4 = 0;
  DrawWord opArg5 = 0;
  std::int32_t value1 = 0;          // 10-13: the element's draw parameters
  std::int32_t value2 = 0;
  std::int32_t value3 = 0;
  std::int32_t value4 = 0;
  const char* valueNames = nullptr; // 14: their names, "a|b|c"
  DrawOp op = DrawOp::EndOfPaint;   // 15
  std::int32_t visualState = 0;     // 16: VisualState of the bound control
};

// A non-zero result means the routine drew the operation itself and the canvas skips it.
using DrawHandler = std::int32_t (*)(const DrawHandlerArgs& args);

// Two points as one record, for the line and Bézier words.
struct LinePointsRecord {
  REAL x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct LineRecordI {
  INT x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

}  // namespace tovik
