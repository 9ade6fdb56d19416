// Canvas outlines: each offers its DrawOp, then makes one GDI+ call on the drawing graphics.
#include "graphics/canvas.h"

namespace tovik {

namespace {

// Queried each time the words are built, so the word carries the pen's width at that moment; the
// width starts at 0 before the call.
DrawWord PenWidth(GpPen* pen) {
  REAL width = 0;
  gdip::GdipGetPenWidth(pen, &width);
  return Word(width);
}

// The whole ARGB value becomes one word, so an opaque red pen gives 0xFFFF0000.
DrawWord PenColour(GpPen* pen) {
  ARGB colour = 0;
  gdip::GdipGetPenColor(pen, &colour);
  return Word(colour);
}

// The usual words of an outline: record or list, pen, width, colour, and one extra.
std::array<DrawWord, 5> PenWords(DrawWord shape, GpPen* pen, DrawWord extra = 0) {
  // The extra slot stays 0 for single shapes. The list methods put the point or rectangle count
  // there, and the tension curves put the tension. Points, arcs, pies, single Béziers and
  // DrawCurve3 build their arrays by hand in other layouts.
  return {shape, Word(pen), PenWidth(pen), PenColour(pen), extra};
}

template <typename T>
INT CountOf(const std::vector<T>& list) {
  // GDI+ takes INT counts, so the size is narrowed here; an empty vector gives 0.
  return static_cast<INT>(list.size());
}

}  // namespace

// A point is not drawn with the pen. It becomes a filled circle in the pen's colour whose diameter
// comes from the pen width, and it is handed to FillEllipse.
bool Canvas::DrawPoint(GpPen* pen, REAL x, REAL y) {
  REAL width = 0;
  gdip::GdipGetPenWidth(pen, &width);
  ARGB colour = 0;
  gdip::GdipGetPenColor(pen, &colour);
  // The width is truncated before 0.4 is added: a 2.7 pen gives 2 + 0.4 = 2.4, and any width below
  // 1 gives 0.4.
  const REAL diameter = static_cast<REAL>(static_cast<int>(width)) + 0.4f;
  GdiplusPtr<GpSolidFill> dot;
  // The dot brush is a solid fill in the pen's colour and is held only by this local.
  gdip::GdipCreateSolidFill(colour, dot.Receive());
  // The record holds the position and the diameter on both sides. The words then carry the brush
  // instead of the pen, followed by the width and colour read above.
  RectF record(x, y, diameter, diameter);
  if (Offer(DrawOp::DrawPoint, [&] {
        return std::array<DrawWord, 5>{Word(&record), Word(dot.get()), Word(width), Word(colour),
                                       0};
      })) {
    // When Offer reports true, no ellipse is filled and the method returns false.
    return false;
  }
  return FillEllipse(dot.get(), x, y, diameter, diameter);
}

bool Canvas::DrawPointI(GpPen* pen, INT x, INT y) {
  REAL width = 0;
  gdip::GdipGetPenWidth(pen, &width);
  ARGB colour = 0;
  gdip::GdipGetPenColor(pen, &colour);
  // The diameter is worked out as in DrawPoint, then truncated to INT. A 2.7 pen gives 2.4 and so
  // 2; a pen under 1 gives 0.4 and so 0.
  const INT diameter = static_cast<INT>(static_cast<REAL>(static_cast<int>(width)) + 0.4f);
  GdiplusPtr<GpSolidFill> dot;
  gdip::GdipCreateSolidFill(colour, dot.Receive());
  Rect record(x, y, diameter, diameter);
  if (Offer(DrawOp::DrawPointI, [&] {
        return std::array<DrawWord, 5>{Word(&record), Word(dot.get()), Word(width), Word(colour),
                                       0};
      })) {
    return false;
  }
  return FillEllipseI(dot.get(), x, y, diameter, diameter);
}

bool Canvas::DrawLine(GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  // The record is a local and the words hold its address, so it is valid only until Run returns.
  // The same holds for every record and list address built in these methods.
  LinePointsRecord line{x1, y1, x2, y2};
  // Both lambdas capture by reference. The first runs only when Run invokes it, so the pen is
  // queried for width and colour only then.
  return Run(DrawOp::DrawLine, [&] { return PenWords(Word(&line), pen); },
             [&] { return gdip::GdipDrawLine(drawingGraphics_, pen, x1, y1, x2, y2); });
}

bool Canvas::DrawLineI(GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  LineRecordI line{x1, y1, x2, y2};
  return Run(DrawOp::DrawLineI, [&] { return PenWords(Word(&line), pen); },
             [&] { return gdip::GdipDrawLineI(drawingGraphics_, pen, x1, y1, x2, y2); });
}

// The word is the address of the vector itself, not of its first point. The count goes in the
// extra slot and is passed again to GDI+.
bool Canvas::DrawLines(GpPen* pen, const std::vector<PointF>& points) {
  return Run(DrawOp::DrawLines, [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] { return gdip::GdipDrawLines(drawingGraphics_, pen, points.data(), CountOf(points)); });
}

bool Canvas::DrawLinesI(GpPen* pen, const std::vector<Point>& points) {
  return Run(DrawOp::DrawLinesI, [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] { return gdip::GdipDrawLinesI(drawingGraphics_, pen, points.data(), CountOf(points)); });
}

// Arcs put start and sweep in slots 1 and 2, which moves the pen to slot 3 and its colour to the
// last slot; the pen width is not among the words.
bool Canvas::DrawArc(GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start,
                     REAL sweep) {
  RectF rect(x, y, width, height);
  return Run(
      DrawOp::DrawArc,
      [&] {
        return std::array<DrawWord, 5>{Word(&rect), Word(start), Word(sweep), Word(pen),
                                       PenColour(pen)};
      },
      [&] { return gdip::GdipDrawArc(drawingGraphics_, pen, x, y, width, height, start, sweep); });
}

bool Canvas::DrawArcI(GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep) {
  Rect rect(x, y, width, height);
  return Run(
      DrawOp::DrawArcI,
      [&] {
        return std::array<DrawWord, 5>{Word(&rect), Word(start), Word(sweep), Word(pen),
                                       PenColour(pen)};
      },
      [&] { return gdip::GdipDrawArcI(drawingGraphics_, pen, x, y, width, height, start, sweep); });
}

bool Canvas::DrawBezier(GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                        REAL x4, REAL y4) {
  // The four control points are split into two line-shaped records: first holds points 1 and 2,
  // second holds points 3 and 4.
  LinePointsRecord first{x1, y1, x2, y2};
  LinePointsRecord second{x3, y3, x4, y4};
  return Run(
      DrawOp::DrawBezier,
      [&] {
        // The two records fill the first slots, so here the pen moves to slot 2, followed by its
        // width and colour.
        return std::array<DrawWord, 5>{Word(&first), Word(&second), Word(pen), PenWidth(pen),
                                       PenColour(pen)};
      },
      [&] {
        return gdip::GdipDrawBezier(drawingGraphics_, pen, x1, y1, x2, y2, x3, y3, x4, y4);
      });
}

bool Canvas::DrawBezierI(GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4,
                         INT y4) {
  LineRecordI first{x1, y1, x2, y2};
  LineRecordI second{x3, y3, x4, y4};
  return Run(
      DrawOp::DrawBezierI,
      [&] {
        return std::array<DrawWord, 5>{Word(&first), Word(&second), Word(pen), PenWidth(pen),
                                       PenColour(pen)};
      },
      [&] {
        return gdip::GdipDrawBezierI(drawingGraphics_, pen, x1, y1, x2, y2, x3, y3, x4, y4);
      });
}

// GDI+ reads a start point followed by three points per curve, so 7 points draw two joined curves;
// the count is passed as given.
bool Canvas::DrawBeziers(GpPen* pen, const std::vector<PointF>& points) {
  return Run(DrawOp::DrawBeziers, [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] { return gdip::GdipDrawBeziers(drawingGraphics_, pen, points.data(), CountOf(points)); });
}

bool Canvas::DrawBeziersI(GpPen* pen, const std::vector<Point>& points) {
  return Run(DrawOp::DrawBeziersI, [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] { return gdip::GdipDrawBeziersI(drawingGraphics_, pen, points.data(), CountOf(points)); });
}

bool Canvas::DrawRectangle(GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  RectF rect(x, y, width, height);
  return Run(DrawOp::DrawRectangle, [&] { return PenWords(Word(&rect), pen); },
             [&] { return gdip::GdipDrawRectangle(drawingGraphics_, pen, x, y, width, height); });
}

bool Canvas::DrawRectangleI(GpPen* pen, INT x, INT y, INT width, INT height) {
  Rect rect(x, y, width, height);
  return Run(DrawOp::DrawRectangleI, [&] { return PenWords(Word(&rect), pen); },
             [&] { return gdip::GdipDrawRectangleI(drawingGraphics_, pen, x, y, width, height); });
}

// Each rectangle in the list is outlined separately, and the extra word counts rectangles, not
// corners.
bool Canvas::DrawRectangles(GpPen* pen, const std::vector<RectF>& rects) {
  return Run(DrawOp::DrawRectangles, [&] { return PenWords(Word(&rects), pen, CountOf(rects)); },
             [&] { return gdip::GdipDrawRectangles(drawingGraphics_, pen, rects.data(), CountOf(rects)); });
}

bool Canvas::DrawRectanglesI(GpPen* pen, const std::vector<Rect>& rects) {
  return Run(DrawOp::DrawRectanglesI, [&] { return PenWords(Word(&rects), pen, CountOf(rects)); },
             [&] { return gdip::GdipDrawRectanglesI(drawingGraphics_, pen, rects.data(), CountOf(rects)); });
}

// This goes through DrawEllipse, so it is offered and recorded under DrawOp::DrawEllipse with a
// square rectangle.
bool Canvas::DrawCircle(GpPen* pen, REAL x, REAL y, REAL diameter) {
  return DrawEllipse(pen, x, y, diameter, diameter);
}

bool Canvas::DrawCircleI(GpPen* pen, INT x, INT y, REAL diameter) {
  // The cast truncates toward zero: 10.9 gives 10 and -1.5 gives -1, so a diameter of 10.9
  // outlines a 10 x 10 ellipse.
  const INT d = static_cast<INT>(diameter);
  return DrawEllipseI(pen, x, y, d, d);
}

// x and y are the top-left corner of the bounding rectangle, not the centre.
bool Canvas::DrawEllipse(GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  RectF rect(x, y, width, height);
  return Run(DrawOp::DrawEllipse, [&] { return PenWords(Word(&rect), pen); },
             [&] { return gdip::GdipDrawEllipse(drawingGraphics_, pen, x, y, width, height); });
}

bool Canvas::DrawEllipseI(GpPen* pen, INT x, INT y, INT width, INT height) {
  Rect rect(x, y, width, height);
  return Run(DrawOp::DrawEllipseI, [&] { return PenWords(Word(&rect), pen); },
             [&] { return gdip::GdipDrawEllipseI(drawingGraphics_, pen, x, y, width, height); });
}

bool Canvas::DrawPie(GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start,
                     REAL sweep) {
  RectF rect(x, y, width, height);
  return Run(
      DrawOp::DrawPie,
      [&] {
        // Pies use the arc layout of words. GDI+ also draws the two radii from the arc's ends to
        // the ellipse centre.
        return std::array<DrawWord, 5>{Word(&rect), Word(start), Word(sweep), Word(pen),
                                       PenColour(pen)};
      },
      [&] { return gdip::GdipDrawPie(drawingGraphics_, pen, x, y, width, height, start, sweep); });
}

bool Canvas::DrawPieI(GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep) {
  Rect rect(x, y, width, height);
  return Run(
      DrawOp::DrawPieI,
      [&] {
        return std::array<DrawWord, 5>{Word(&rect), Word(start), Word(sweep), Word(pen),
                                       PenColour(pen)};
      },
      [&] { return gdip::GdipDrawPieI(drawingGraphics_, pen, x, y, width, height, start, sweep); });
}

bool Canvas::DrawPolygon(GpPen* pen, const std::vector<PointF>& points) {
  // GDI+ closes the outline with a segment from the last point back to the first.
  return Run(DrawOp::DrawPolygon, [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] { return gdip::GdipDrawPolygon(drawingGraphics_, pen, points.data(), CountOf(points)); });
}

bool Canvas::DrawPolygonI(GpPen* pen, const std::vector<Point>& points) {
  return Run(DrawOp::DrawPolygonI, [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] { return gdip::GdipDrawPolygonI(drawingGraphics_, pen, points.data(), CountOf(points)); });
}

bool Canvas::DrawPath(GpPen* pen, GpPath* path) {
  // Unlike the other methods, the first word is the path handle itself rather than the address of
  // a local record.
  return Run(DrawOp::DrawPath, [&] { return PenWords(Word(path), pen); },
             [&] { return gdip::GdipDrawPath(drawingGraphics_, pen, path); });
}

bool Canvas::DrawCurve(GpPen* pen, const std::vector<PointF>& points) {
  // GDI+ draws a cardinal spline through every point with its default tension.
  return Run(DrawOp::DrawCurve, [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] { return gdip::GdipDrawCurve(drawingGraphics_, pen, points.data(), CountOf(points)); });
}

bool Canvas::DrawCurveI(GpPen* pen, const std::vector<Point>& points) {
  return Run(DrawOp::DrawCurveI, [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] { return gdip::GdipDrawCurveI(drawingGraphics_, pen, points.data(), CountOf(points)); });
}

bool Canvas::DrawCurve2(GpPen* pen, const std::vector<PointF>& points, REAL tension) {
  // Here the extra slot carries the tension instead of the count; the count reaches only GDI+.
  return Run(DrawOp::DrawCurve2, [&] { return PenWords(Word(&points), pen, Word(tension)); },
             [&] {
               return gdip::GdipDrawCurve2(drawingGraphics_, pen, points.data(), CountOf(points),
                                           tension);
             });
}

bool Canvas::DrawCurve2I(GpPen* pen, const std::vector<Point>& points, REAL tension) {
  return Run(DrawOp::DrawCurve2I, [&] { return PenWords(Word(&points), pen, Word(tension)); },
             [&] {
               return gdip::GdipDrawCurve2I(drawingGraphics_, pen, points.data(), CountOf(points),
                                            tension);
             });
}

bool Canvas::DrawCurve3(GpPen* pen, const std::vector<PointF>& points, INT offset, INT segments,
                        REAL tension) {
  return Run(
      DrawOp::DrawCurve3,
      [&] {
        // The words hold segments and tension but neither offset nor the point count, and they
        // leave out the pen width. GDI+ still receives offset and count.
        return std::array<DrawWord, 5>{Word(&points), Word(segments), Word(tension), Word(pen),
                                       PenColour(pen)};
      },
      [&] {
        // GDI+ draws `segments` pieces starting at point `offset`; the points outside that stretch
        // only shape the ends.
        return gdip::GdipDrawCurve3(drawingGraphics_, pen, points.data(), CountOf(points), offset,
                                    segments, tension);
      });
}

bool Canvas::DrawCurve3I(GpPen* pen, const std::vector<Point>& points, INT offset, INT segments,
                         REAL tension) {
  return Run(
      DrawOp::DrawCurve3I,
      [&] {
        return std::array<DrawWord, 5>{Word(&points), Word(segments), Word(tension), Word(pen),
                                       PenColour(pen)};
      },
      [&] {
        return gdip::GdipDrawCurve3I(drawingGraphics_, pen, points.data(), CountOf(points),
                                     offset, segments, tension);
      });
}

bool Canvas::DrawClosedCurve(GpPen* pen, const std::vector<PointF>& points) {
  // A closed curve joins the last point back to the first with a curved segment rather than a
  // straight line.
  return Run(DrawOp::DrawClosedCurve,
             [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] {
               return gdip::GdipDrawClosedCurve(drawingGraphics_, pen, points.data(),
                                                CountOf(points));
             });
}

bool Canvas::DrawClosedCurveI(GpPen* pen, const std::vector<Point>& points) {
  return Run(DrawOp::DrawClosedCurveI,
             [&] { return PenWords(Word(&points), pen, CountOf(points)); },
             [&] {
               return gdip::GdipDrawClosedCurveI(drawingGraphics_, pen, points.data(),
                                                 CountOf(points));
             });
}

bool Canvas::DrawClosedCurve2(GpPen* pen, const std::vector<PointF>& points, REAL tension) {
  // As with DrawCurve2, the extra word is the tension; the point count goes only to GDI+.
  return Run(DrawOp::DrawClosedCurve2,
             [&] { return PenWords(Word(&points), pen, Word(tension)); },
             [&] {
               return gdip::GdipDrawClosedCurve2(drawingGraphics_, pen, points.data(),
                                                 CountOf(points), tension);
             });
}

bool Canvas::DrawClosedCurve2I(GpPen* pen, const std::vector<Point>& points, REAL tension) {
  return Run(DrawOp::DrawClosedCurve2I,
             [&] { return PenWords(Word(&points), pen, Word(tension)); },
             [&] {
               return gdip::GdipDrawClosedCurve2I(drawingGraphics_, pen, points.data(),
                                                  CountOf(points), tension);
             });
}

}  // namespace tovik
