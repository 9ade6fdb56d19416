// Nine-grid images: cutting an image into four corners, four edges and a centre.
//
// Guide pixels mark the cuts: opaque magenta (0xFFFF00FF) in row 1 gives the vertical cut lines,
// in column 1 the horizontal ones (SkinPainter::AnalyseNineGrid). The routines here cut at a
// fixed border instead (BuildNineGridRects, DrawNineGridImage) or by margins
// (DrawImageByMargins through a canvas, DrawImageByMarginsDirect straight to GDI+).
#pragma once

#include <vector>

#include "graphics/canvas.h"
#include "graphics/geometry.h"

namespace tovik {

inline constexpr ARGB kGuidePixel = 0xFFFF00FF;

// Nine rectangles in border order (top-left, top-right, bottom-left, bottom-right, left, top,
// right, bottom edges, centre) for a border of `border` pixels. With a colour, returns the image
// with the four cut lines drawn in it as PNG; otherwise empty bytes.
Bytes BuildNineGridRects(const Bytes& image, REAL border, std::vector<RectF>& rects,
                         ARGB guideColour = 0);

// Lays the image over (0, 0, size) with corners of `border` pixels; with fewer than nine
// rectangles it cuts them from the border. Returns 0 when it has neither.
int DrawNineGridImage(Canvas& canvas, const Bytes& image, std::vector<RectF>& rects, int border,
                      const SizeF& size);

// Slices by left, top, right, bottom margins: corners kept, edges and centre stretched.
void DrawImageByMargins(Canvas& canvas, GpImage* image, int x, int y, int width, int height,
                        const RectRecord& margins);

// Slices a whole nine-grid image by left, top, middle width and middle height, straight to
// GDI+: corners kept, side edges stretched, top and bottom edges and centre cut at their size.
void DrawImageByMarginsDirect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                              REAL height, int left, int top, int middleWidth, int middleHeight,
                              const ImageDrawOptions& options = {});

}  // namespace tovik
