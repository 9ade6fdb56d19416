// Canvas fills: the brush first passes the bound window's brush mode, then the operation is
// offered to the custom-draw routine and made with the resolved brush.
#include "graphics/canvas.h"

namespace tovik {

namespace {

// One colour that stands for a non-solid brush, or nothing (texture and unknown brushes).
std::optional<ARGB> FlatColour(GpBrush* brush, Gdiplus::BrushType type) {
  // Each case reduces a hatch or gradient to one ARGB. A returned 0 still counts as a colour, so
  // the caller builds a fully transparent solid brush; std::nullopt leaves no brush at all.
  switch (type) {
    case Gdiplus::BrushTypeHatchFill: {
      ARGB colour = 0;
      // Only the hatch foreground is taken, and the background colour is ignored.
      gdip::GdipGetHatchForegroundColor(static_cast<Gdiplus::GpHatch*>(brush), &colour);
      return colour;
    }
    case Gdiplus::BrushTypePathGradient: {
      auto* gradient = static_cast<Gdiplus::GpPathGradient*>(brush);
      ARGB centre = 0;
      gdip::GdipGetPathGradientCenterColor(gradient, &centre);
      // A centre colour of exactly 0 counts as unset, so the surround colours are searched next.
      if (centre != 0) return centre;
      INT count = 0;
      gdip::GdipGetPathGradientSurroundColorCount(gradient, &count);
      // The first non-zero surround colour wins. With no surround colours, or only zeros, the
      // result is 0.
      if (count < 1) return ARGB{0};
      std::vector<ARGB> colours(static_cast<std::size_t>(count), 0);
      gdip::GdipGetPathGradientSurroundColorsWithCount(gradient, colours.data(), &count);
      for (ARGB colour : colours) {
        if (colour != 0) return colour;
      }
      return ARGB{0};
    }
    case Gdiplus::BrushTypeLinearGradient: {
      ARGB colours[2] = {0, 0};
      gdip::GdipGetLineColors(static_cast<Gdiplus::GpLineGradient*>(brush), colours);
      // The start colour is used unless it is 0, in which case the end colour is used. A gradient
      // from 0 to opaque blue yields opaque blue.
      return colours[0] != 0 ? colours[0] : colours[1];
    }
    default:
      // Texture brushes and any other type give no colour, so a brush mode that needs one drops
      // the fill.
      return std::nullopt;
  }
}

// A solid colour with no alpha drawn over what is there leaves every pixel as it was: the fill
// is left out (window and control backgrounds are often fully transparent, and a large fill
// costs the software renderer several milliseconds).
bool LeavesPixelsAsTheyAre(GpGraphics* graphics, GpBrush* brush, Gdiplus::BrushType type) {
  // Only solid brushes qualify, so a gradient whose every stop is transparent is still drawn.
  if (type != Gdiplus::BrushTypeSolidColor) return false;
  ARGB colour = 0;
  // Any non-zero alpha, even 1, means the colour shows, so the fill must run.
  if (gdip::GdipGetSolidFillColor(static_cast<GpSolidFill*>(brush), &colour) != Gdiplus::Ok ||
      (colour >> 24) != 0) {
    return false;
  }
  // Under SourceCopy a transparent colour would overwrite the destination with transparency, so
  // only SourceOver lets the fill be skipped. A failed query also leads to drawing.
  Gdiplus::CompositingMode mode = Gdiplus::CompositingModeSourceCopy;
  return gdip::GdipGetCompositingMode(graphics, &mode) == Gdiplus::Ok &&
         mode == Gdiplus::CompositingModeSourceOver;
}

// The common words of a fill: shape, brush, brush type, then two more.
auto FillWords(DrawWord shape, DrawWord third, DrawWord fourth) {
  // The words are built later from the resolved brush and type that RunFill hands in, not from the
  // caller's brush. The shape and the two extra words are captured by value.
  return [=](GpBrush* brush, Gdiplus::BrushType type) {
    return std::array<DrawWord, 5>{shape, Word(brush), Word(static_cast<int>(type)), third, fourth};
  };
}

// Narrows the element count to the INT that the GDI+ flat API takes.
template <typename T>
INT CountOf(const std::vector<T>& list) {
  return static_cast<INT>(list.size());
}

}  // namespace

// Maps the caller's brush through the bound window's brush mode. Mode 0 keeps the brush, mode 1
// yields a null brush so the fill is dropped, and any other mode swaps a non-solid brush for a
// solid one in its flat colour.
ResolvedBrush Canvas::ResolveBrush(GpBrush* brush) const {
  ResolvedBrush resolved;
  resolved.brush = brush;
  gdip::GdipGetBrushType(brush, &resolved.type);
  // Solid brushes are never altered, whatever the mode.
  if (resolved.type == Gdiplus::BrushTypeSolidColor) return resolved;
  const CustomDrawRegistry* registry = CurrentCustomDrawRegistry();
  // The brush mode applies only with a registry, a live bound window and a 1-based registryIndex_
  // no larger than RecordCount. Otherwise the brush is used as given.
  if (!registry || !IsWindow(boundWindow_) || registryIndex_ < 1 ||
      registryIndex_ > registry->RecordCount()) {
    return resolved;
  }
  const int mode = registry->BrushMode(registryIndex_);
  if (mode == 0) return resolved;
  // From here on the caller's brush is never drawn with: it is either replaced or left null.
  resolved.brush = nullptr;
  if (mode == 1) return resolved;
  // resolved.type keeps the original brush type even when a solid replacement is made, so the
  // offered words and the transparent-fill check see that original type.
  if (const std::optional<ARGB> colour = FlatColour(brush, resolved.type)) {
    GdiplusPtr<GpSolidFill> solid;
    gdip::GdipCreateSolidFill(*colour, solid.Receive());
    resolved.brush = solid.get();
    // Ownership of the new solid fill moves into resolved.made. This keeps it alive as long as
    // resolved, which RunFill holds for the whole draw.
    resolved.made.reset(solid.release());
  }
  return resolved;
}

// Common path of every fill: resolve the brush, let the custom-draw routine take the operation,
// and otherwise skip a transparent no-op fill or make the GDI+ call.
template <typename MakeWords, typename Call>
bool Canvas::RunFill(GpBrush* brush, DrawOp op, MakeWords makeWords, Call call) {
  const ResolvedBrush resolved = ResolveBrush(brush);
  // A dropped brush returns false without drawing and without touching lastGdiplusStatus.
  if (!resolved.brush) return false;
  // The words are handed to Offer as a callable built from the resolved brush and type, not from
  // the caller's.
  if (!Offer(op, [&] { return makeWords(resolved.brush, resolved.type); })) {
    // A skipped transparent fill counts as success.
    lastGdiplusStatus = LeavesPixelsAsTheyAre(drawingGraphics_, resolved.brush, resolved.type)
                            ? Gdiplus::Ok
                            : call(resolved.brush);
  }
  // When Offer takes the operation nothing is assigned here, so the result reflects whatever
  // lastGdiplusStatus already holds.
  return lastGdiplusStatus == Gdiplus::Ok;
}

bool Canvas::FillRectangle(GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  // rect exists only for the first word to point at. Its address stays valid for the whole RunFill
  // call.
  RectF rect(x, y, width, height);
  return RunFill(brush, DrawOp::FillRectangle, FillWords(Word(&rect), 0, 0),
                 [&](GpBrush* b) {
                   return gdip::GdipFillRectangle(drawingGraphics_, b, x, y, width, height);
                 });
}

bool Canvas::FillRectangleI(GpBrush* brush, INT x, INT y, INT width, INT height) {
  Rect rect(x, y, width, height);
  return RunFill(brush, DrawOp::FillRectangleI, FillWords(Word(&rect), 0, 0),
                 [&](GpBrush* b) {
                   return gdip::GdipFillRectangleI(drawingGraphics_, b, x, y, width, height);
                 });
}

bool Canvas::FillRectangles(GpBrush* brush, const std::vector<RectF>& rects) {
  // The third word is the rectangle count, which is computed again for the GDI+ call itself.
  return RunFill(brush, DrawOp::FillRectangles, FillWords(Word(&rects), CountOf(rects), 0),
                 [&](GpBrush* b) {
                   return gdip::GdipFillRectangles(drawingGraphics_, b, rects.data(),
                                                   CountOf(rects));
                 });
}

bool Canvas::FillRectanglesI(GpBrush* brush, const std::vector<Rect>& rects) {
  return RunFill(brush, DrawOp::FillRectanglesI,
                 FillWords(Word(&rects), CountOf(rects), 0), [&](GpBrush* b) {
                   return gdip::GdipFillRectanglesI(drawingGraphics_, b, rects.data(),
                                                    CountOf(rects));
                 });
}

bool Canvas::FillPolygon(GpBrush* brush, const std::vector<PointF>& points,
                         Gdiplus::FillMode mode) {
  // The third word is the point count and the fourth is the fill mode.
  return RunFill(brush, DrawOp::FillPolygon,
                 FillWords(Word(&points), CountOf(points), static_cast<int>(mode)),
                 [&](GpBrush* b) {
                   return gdip::GdipFillPolygon(drawingGraphics_, b, points.data(),
                                                CountOf(points), mode);
                 });
}

bool Canvas::FillPolygonI(GpBrush* brush, const std::vector<Point>& points,
                          Gdiplus::FillMode mode) {
  return RunFill(brush, DrawOp::FillPolygonI,
                 FillWords(Word(&points), CountOf(points), static_cast<int>(mode)),
                 [&](GpBrush* b) {
                   return gdip::GdipFillPolygonI(drawingGraphics_, b, points.data(),
                                                 CountOf(points), mode);
                 });
}

bool Canvas::FillCircle(GpBrush* brush, REAL x, REAL y, REAL diameter) {
  return FillEllipse(brush, x, y, diameter, diameter);
}

bool Canvas::FillCircleI(GpBrush* brush, INT x, INT y, REAL diameter) {
  // The diameter is truncated toward zero before the integer ellipse: 10.7 becomes 10 and -0.5
  // becomes 0.
  const INT d = static_cast<INT>(diameter);
  return FillEllipseI(brush, x, y, d, d);
}

bool Canvas::FillEllipse(GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  RectF rect(x, y, width, height);
  return RunFill(brush, DrawOp::FillEllipse, FillWords(Word(&rect), 0, 0),
                 [&](GpBrush* b) {
                   return gdip::GdipFillEllipse(drawingGraphics_, b, x, y, width, height);
                 });
}

bool Canvas::FillEllipseI(GpBrush* brush, INT x, INT y, INT width, INT height) {
  Rect rect(x, y, width, height);
  return RunFill(brush, DrawOp::FillEllipseI, FillWords(Word(&rect), 0, 0),
                 [&](GpBrush* b) {
                   return gdip::GdipFillEllipseI(drawingGraphics_, b, x, y, width, height);
                 });
}

bool Canvas::FillPie(GpBrush* brush, REAL x, REAL y, REAL width, REAL height, REAL start,
                     REAL sweep) {
  RectF rect(x, y, width, height);
  // Pie words follow their own order (rect, start, sweep, brush, type) rather than the FillWords
  // layout.
  return RunFill(
      brush, DrawOp::FillPie,
      [&](GpBrush* b, Gdiplus::BrushType t) {
        return std::array<DrawWord, 5>{Word(&rect), Word(start), Word(sweep), Word(b),
                                       Word(static_cast<int>(t))};
      },
      [&](GpBrush* b) {
        return gdip::GdipFillPie(drawingGraphics_, b, x, y, width, height, start, sweep);
      });
}

bool Canvas::FillPieI(GpBrush* brush, INT x, INT y, INT width, INT height, REAL start,
                      REAL sweep) {
  Rect rect(x, y, width, height);
  return RunFill(
      brush, DrawOp::FillPieI,
      [&](GpBrush* b, Gdiplus::BrushType t) {
        return std::array<DrawWord, 5>{Word(&rect), Word(start), Word(sweep), Word(b),
                                       Word(static_cast<int>(t))};
      },
      [&](GpBrush* b) {
        return gdip::GdipFillPieI(drawingGraphics_, b, x, y, width, height, start, sweep);
      });
}

bool Canvas::FillPath(GpBrush* brush, GpPath* path) {
  // The path pointer itself is the shape word, with no local copy taken.
  return RunFill(brush, DrawOp::FillPath, FillWords(Word(path), 0, 0),
                 [&](GpBrush* b) { return gdip::GdipFillPath(drawingGraphics_, b, path); });
}

bool Canvas::FillClosedCurve(GpBrush* brush, const std::vector<PointF>& points) {
  return RunFill(brush, DrawOp::FillClosedCurve,
                 FillWords(Word(&points), CountOf(points), 0), [&](GpBrush* b) {
                   return gdip::GdipFillClosedCurve(drawingGraphics_, b, points.data(),
                                                    CountOf(points));
                 });
}

bool Canvas::FillClosedCurveI(GpBrush* brush, const std::vector<Point>& points) {
  return RunFill(brush, DrawOp::FillClosedCurveI,
                 FillWords(Word(&points), CountOf(points), 0), [&](GpBrush* b) {
                   return gdip::GdipFillClosedCurveI(drawingGraphics_, b, points.data(),
                                                     CountOf(points));
                 });
}

bool Canvas::FillClosedCurve2(GpBrush* brush, const std::vector<PointF>& points, REAL tension,
                              Gdiplus::FillMode mode) {
  // The brush type is dropped from these words. They hold points, brush, tension, mode and count,
  // in that order.
  return RunFill(
      brush, DrawOp::FillClosedCurve2,
      [&](GpBrush* b, Gdiplus::BrushType) {
        return std::array<DrawWord, 5>{Word(&points), Word(b), Word(tension),
                                       Word(static_cast<int>(mode)), CountOf(points)};
      },
      [&](GpBrush* b) {
        return gdip::GdipFillClosedCurve2(drawingGraphics_, b, points.data(), CountOf(points),
                                          tension, mode);
      });
}

bool Canvas::FillClosedCurve2I(GpBrush* brush, const std::vector<Point>& points, REAL tension,
                               Gdiplus::FillMode mode) {
  return RunFill(
      brush, DrawOp::FillClosedCurve2I,
      [&](GpBrush* b, Gdiplus::BrushType) {
        return std::array<DrawWord, 5>{Word(&points), Word(b), Word(tension),
                                       Word(static_cast<int>(mode)), CountOf(points)};
      },
      [&](GpBrush* b) {
        return gdip::GdipFillClosedCurve2I(drawingGraphics_, b, points.data(), CountOf(points),
                                           tension, mode);
      });
}

bool Canvas::FillRegion(GpBrush* brush, GpRegion* region) {
  // As with FillPath, the region pointer is the shape word.
  return RunFill(brush, DrawOp::FillRegion, FillWords(Word(region), 0, 0),
                 [&](GpBrush* b) { return gdip::GdipFillRegion(drawingGraphics_, b, region); });
}

}  // namespace tovik
