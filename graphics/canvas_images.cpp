// Canvas image draws: every one becomes one GDI+ draw call, most of them DrawImageRectRect.
#include "graphics/canvas.h"

namespace tovik {

namespace {

// Reads the image's pixel size. A failed query leaves that side at 0, so draws that use it get an
// empty extent.
std::pair<UINT, UINT> ImageSize(GpImage* image) {
  UINT width = 0;
  UINT height = 0;
  gdip::GdipGetImageWidth(image, &width);
  gdip::GdipGetImageHeight(image, &height);
  return {width, height};
}

// Common words of an image draw: shape, image, unit and attributes. The fifth word is left 0 for
// DrawImagePart to fill with the destination point.
std::array<DrawWord, 5> ImageWords(DrawWord shape, GpImage* image,
                                   const ImageDrawOptions& options) {
  return {shape, Word(image), Word(static_cast<int>(options.unit)), Word(options.attributes), 0};
}

}  // namespace

// Enables on the attributes a colour matrix that is the identity except for the alpha scale, so
// only opacity changes.
GpStatus SetAlphaMatrix(GpImageAttributes* attributes, REAL alpha) {
  Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0},
                                  {0, 1, 0, 0, 0},
                                  {0, 0, 1, 0, 0},
                                  {0, 0, 0, 1, 0},
                                  {0, 0, 0, 0, 1}}};
  // alpha is on a 0 to 255 scale. 255 gives a factor of 1 (unchanged), 128 gives about 0.502, and
  // 0 makes the bitmap fully transparent.
  matrix.m[3][3] = alpha / 255.0f;
  // The matrix applies to bitmaps only, with no gray matrix and default flags.
  return gdip::GdipSetImageAttributesColorMatrix(attributes, Gdiplus::ColorAdjustTypeBitmap, TRUE,
                                                 &matrix, nullptr,
                                                 Gdiplus::ColorMatrixFlagsDefault);
}

// Draws the whole image at its own size with its top-left corner at x, y. The source and
// destination rectangles share the same width and height, so nothing is scaled.
bool Canvas::DrawImageAt(GpImage* image, REAL x, REAL y, const ImageDrawOptions& options) {
  const auto [w, h] = ImageSize(image);
  // The recorded rectangle carries the image size, so the custom-draw routine sees the area the
  // draw covers.
  RectF rect(x, y, static_cast<REAL>(w), static_cast<REAL>(h));
  return Run(DrawOp::DrawImageAt, [&] { return ImageWords(Word(&rect), image, options); },
             [&] {
               return gdip::GdipDrawImageRectRect(drawingGraphics_, image, x, y, rect.Width,
                                                  rect.Height, 0, 0, rect.Width, rect.Height,
                                                  options.unit, options.attributes, nullptr,
                                                  nullptr);
             });
}

// Integer form of DrawImageAt. The UINT pixel size is cast to INT for the rectangle.
bool Canvas::DrawImageAtI(GpImage* image, INT x, INT y, const ImageDrawOptions& options) {
  const auto [w, h] = ImageSize(image);
  Rect rect(x, y, static_cast<INT>(w), static_cast<INT>(h));
  return Run(DrawOp::DrawImageAtI, [&] { return ImageWords(Word(&rect), image, options); },
             [&] {
               return gdip::GdipDrawImageRectRectI(drawingGraphics_, image, x, y, rect.Width,
                                                   rect.Height, 0, 0, rect.Width, rect.Height,
                                                   options.unit, options.attributes, nullptr,
                                                   nullptr);
             });
}

// Plain positional draw. The words lead with the point, then the image, and carry no unit or
// attributes.
bool Canvas::DrawImage(GpImage* image, REAL x, REAL y) {
  return Run(
      DrawOp::DrawImage,
      [&] { return std::array<DrawWord, 5>{Word(x), Word(y), Word(image), 0, 0}; },
      [&] { return gdip::GdipDrawImage(drawingGraphics_, image, x, y); });
}

bool Canvas::DrawImageI(GpImage* image, INT x, INT y) {
  return Run(
      DrawOp::DrawImageI,
      [&] { return std::array<DrawWord, 5>{Word(x), Word(y), Word(image), 0, 0}; },
      [&] { return gdip::GdipDrawImageI(drawingGraphics_, image, x, y); });
}

bool Canvas::DrawCachedBitmap(GpCachedBitmap* bitmap, REAL x, REAL y) {
  // Coordinates are truncated toward zero (3.9 becomes 3, -0.5 becomes 0), and the words record
  // the same truncated values the draw uses.
  const INT ix = static_cast<INT>(x);
  const INT iy = static_cast<INT>(y);
  return Run(
      DrawOp::DrawCachedBitmap,
      [&] { return std::array<DrawWord, 5>{Word(ix), Word(iy), Word(bitmap), 0, 0}; },
      [&] { return gdip::GdipDrawCachedBitmap(drawingGraphics_, bitmap, ix, iy); });
}

// A missing width or height falls back to the image's own. The source is always the whole image,
// so a given size stretches it: a 100x50 image given only width 200 is drawn at 200x50, doubled
// horizontally.
bool Canvas::DrawImageRect(GpImage* image, REAL x, REAL y, std::optional<REAL> width,
                           std::optional<REAL> height, const ImageDrawOptions& options) {
  const auto [w, h] = ImageSize(image);
  RectF rect(x, y, width.value_or(static_cast<REAL>(w)), height.value_or(static_cast<REAL>(h)));
  return Run(DrawOp::DrawImageRect, [&] { return ImageWords(Word(&rect), image, options); },
             [&] {
               // The destination uses the resolved size, while the source is the image's full w by
               // h.
               return gdip::GdipDrawImageRectRect(
                   drawingGraphics_, image, x, y, rect.Width, rect.Height, 0, 0,
                   static_cast<REAL>(w), static_cast<REAL>(h), options.unit, options.attributes,
                   nullptr, nullptr);
             });
}

bool Canvas::DrawImageRectI(GpImage* image, INT x, INT y, std::optional<INT> width,
                            std::optional<INT> height, const ImageDrawOptions& options) {
  const auto [w, h] = ImageSize(image);
  // Integer form of DrawImageRect. The pixel size is cast from UINT to INT.
  Rect rect(x, y, width.value_or(static_cast<INT>(w)), height.value_or(static_cast<INT>(h)));
  return Run(DrawOp::DrawImageRectI, [&] { return ImageWords(Word(&rect), image, options); },
             [&] {
               return gdip::GdipDrawImageRectRectI(
                   drawingGraphics_, image, x, y, rect.Width, rect.Height, 0, 0,
                   static_cast<INT>(w), static_cast<INT>(h), options.unit, options.attributes,
                   nullptr, nullptr);
             });
}

namespace {

// The missing side from the aspect ratio, as the library has always computed it.
std::pair<double, double> ScaledSize(double W, double H, std::optional<double> width,
                                     std::optional<double> height) {
  // With no size given, the natural size is kept.
  if (!width && !height) return {W, H};
  // Only height given: width is W / ((H / height) * 100) * 100, which equals W * height / H. For
  // 200x100 with height 50 this gives 200 / 200 * 100 = 100. A height of 0 makes the divisor
  // infinite and the width 0.
  if (!width) return {W / ((H / *height) * 100) * 100, *height};
  // Only width given: the same ratio the other way. For 200x100 with width 50 this gives 100 / 400
  // * 100 = 25.
  if (!height) return {*width, H / ((W / *width) * 100) * 100};
  // Both given: they are used as is, so the aspect ratio can change.
  return {*width, *height};
}

}  // namespace

// Draws the whole image into a box sized by ScaledSize, keeping the aspect ratio when only one
// side is given.
bool Canvas::DrawImageScaled(GpImage* image, REAL x, REAL y, std::optional<REAL> width,
                             std::optional<REAL> height, const ImageDrawOptions& options) {
  const auto [w, h] = ImageSize(image);
  const auto [dw, dh] =
      ScaledSize(w, h, width ? std::optional<double>(*width) : std::nullopt,
                 height ? std::optional<double>(*height) : std::nullopt);
  // The recorded rectangle holds the image's natural size, not the scaled size that is actually
  // drawn.
  RectF record(x, y, static_cast<REAL>(w), static_cast<REAL>(h));
  return Run(DrawOp::DrawImageScaled, [&] { return ImageWords(Word(&record), image, options); },
             [&] {
               return gdip::GdipDrawImageRectRect(
                   drawingGraphics_, image, x, y, static_cast<REAL>(dw), static_cast<REAL>(dh),
                   0, 0, static_cast<REAL>(w), static_cast<REAL>(h), options.unit,
                   options.attributes, nullptr, nullptr);
             });
}

bool Canvas::DrawImageScaledI(GpImage* image, INT x, INT y, std::optional<INT> width,
                              std::optional<INT> height, const ImageDrawOptions& options) {
  const auto [w, h] = ImageSize(image);
  const auto [dw, dh] =
      ScaledSize(w, h, width ? std::optional<double>(*width) : std::nullopt,
                 height ? std::optional<double>(*height) : std::nullopt);
  Rect record(x, y, static_cast<INT>(w), static_cast<INT>(h));
  return Run(DrawOp::DrawImageScaledI, [&] { return ImageWords(Word(&record), image, options); },
             [&] {
               // Scaled sizes are truncated to INT here: a 3x2 image with height 5 scales to 7.5
               // wide and is drawn 7 wide.
               return gdip::GdipDrawImageRectRectI(
                   drawingGraphics_, image, x, y, static_cast<INT>(dw), static_cast<INT>(dh), 0,
                   0, static_cast<INT>(w), static_cast<INT>(h), options.unit, options.attributes,
                   nullptr, nullptr);
             });
}

// The three points are the destination's upper-left, upper-right and lower-left corners, placing
// the whole image as a parallelogram.
bool Canvas::DrawImagePoints(GpImage* image, const std::array<PointF, 3>& points,
                             const ImageDrawOptions& options) {
  const auto [w, h] = ImageSize(image);
  return Run(DrawOp::DrawImagePoints, [&] { return ImageWords(Word(&points), image, options); },
             [&] {
               return gdip::GdipDrawImagePointsRect(
                   drawingGraphics_, image, points.data(), 3, 0, 0, static_cast<REAL>(w),
                   static_cast<REAL>(h), options.unit, options.attributes, nullptr, nullptr);
             });
}

// Integer form of DrawImagePoints. The whole image is the source, sized in INT.
bool Canvas::DrawImagePointsI(GpImage* image, const std::array<Point, 3>& points,
                              const ImageDrawOptions& options) {
  const auto [w, h] = ImageSize(image);
  return Run(DrawOp::DrawImagePointsI, [&] { return ImageWords(Word(&points), image, options); },
             [&] {
               return gdip::GdipDrawImagePointsRectI(
                   drawingGraphics_, image, points.data(), 3, 0, 0, static_cast<INT>(w),
                   static_cast<INT>(h), options.unit, options.attributes, nullptr, nullptr);
             });
}

// Draws the source part at x, y without scaling, with the source given in unit. No attributes are
// passed, and the point goes into the last two words.
bool Canvas::DrawImagePointRect(GpImage* image, REAL x, REAL y, const RectF& source,
                                Gdiplus::Unit unit) {
  return Run(
      DrawOp::DrawImagePointRect,
      [&] {
        return std::array<DrawWord, 5>{Word(&source), Word(image), Word(static_cast<int>(unit)),
                                       Word(x), Word(y)};
      },
      [&] {
        return gdip::GdipDrawImagePointRect(drawingGraphics_, image, x, y, source.X, source.Y,
                                            source.Width, source.Height, unit);
      });
}

// Integer form of DrawImagePointRect, with the same word order.
bool Canvas::DrawImagePointRectI(GpImage* image, INT x, INT y, const Rect& source,
                                 Gdiplus::Unit unit) {
  return Run(
      DrawOp::DrawImagePointRectI,
      [&] {
        return std::array<DrawWord, 5>{Word(&source), Word(image), Word(static_cast<int>(unit)),
                                       Word(x), Word(y)};
      },
      [&] {
        return gdip::GdipDrawImagePointRectI(drawingGraphics_, image, x, y, source.X, source.Y,
                                             source.Width, source.Height, unit);
      });
}

// Copies the source part at 1:1 size, since the destination width and height equal the source's.
bool Canvas::DrawImagePart(GpImage* image, REAL x, REAL y, const RectF& source,
                           const ImageDrawOptions& options) {
  return Run(
      DrawOp::DrawImagePart,
      [&] {
        auto words = ImageWords(Word(&source), image, options);
        // x and y are truncated to int before packing, so 2.7 is recorded as 2 while the draw
        // itself uses 2.7.
        words[4] = PackPoint(static_cast<int>(x), static_cast<int>(y));
        return words;
      },
      [&] {
        return gdip::GdipDrawImageRectRect(drawingGraphics_, image, x, y, source.Width,
                                           source.Height, source.X, source.Y, source.Width,
                                           source.Height, options.unit, options.attributes,
                                           nullptr, nullptr);
      });
}

// Integer form of DrawImagePart. x and y are packed as given, with no truncation.
bool Canvas::DrawImagePartI(GpImage* image, INT x, INT y, const Rect& source,
                            const ImageDrawOptions& options) {
  return Run(
      DrawOp::DrawImagePartI,
      [&] {
        auto words = ImageWords(Word(&source), image, options);
        words[4] = PackPoint(x, y);
        return words;
      },
      [&] {
        return gdip::GdipDrawImageRectRectI(drawingGraphics_, image, x, y, source.Width,
                                            source.Height, source.X, source.Y, source.Width,
                                            source.Height, options.unit, options.attributes,
                                            nullptr, nullptr);
      });
}

// Full form: all five words are taken by destination, source, image, unit and attributes.
bool Canvas::DrawImageRectRect(GpImage* image, const RectF& destination, const RectF& source,
                               const ImageDrawOptions& options) {
  return Run(
      DrawOp::DrawImageRectRect,
      [&] {
        return std::array<DrawWord, 5>{Word(&destination), Word(&source), Word(image),
                                       Word(static_cast<int>(options.unit)),
                                       Word(options.attributes)};
      },
      [&] {
        return gdip::GdipDrawImageRectRect(
            drawingGraphics_, image, destination.X, destination.Y, destination.Width,
            destination.Height, source.X, source.Y, source.Width, source.Height, options.unit,
            options.attributes, nullptr, nullptr);
      });
}

bool Canvas::DrawImageRectRectI(GpImage* image, const Rect& destination, const Rect& source,
                                const ImageDrawOptions& options) {
  return Run(
      DrawOp::DrawImageRectRectI,
      [&] {
        return std::array<DrawWord, 5>{Word(&destination), Word(&source), Word(image),
                                       Word(static_cast<int>(options.unit)),
                                       Word(options.attributes)};
      },
      [&] {
        return gdip::GdipDrawImageRectRectI(
            drawingGraphics_, image, destination.X, destination.Y, destination.Width,
            destination.Height, source.X, source.Y, source.Width, source.Height, options.unit,
            options.attributes, nullptr, nullptr);
      });
}

// Like DrawImagePoints, but with an explicit source rectangle instead of the whole image.
bool Canvas::DrawImagePointsRect(GpImage* image, const std::array<PointF, 3>& points,
                                 const RectF& source, const ImageDrawOptions& options) {
  return Run(
      DrawOp::DrawImagePointsRect,
      [&] {
        return std::array<DrawWord, 5>{Word(&points), Word(&source), Word(image),
                                       Word(static_cast<int>(options.unit)),
                                       Word(options.attributes)};
      },
      [&] {
        return gdip::GdipDrawImagePointsRect(drawingGraphics_, image, points.data(), 3, source.X,
                                             source.Y, source.Width, source.Height, options.unit,
                                             options.attributes, nullptr, nullptr);
      });
}

bool Canvas::DrawImagePointsRectI(GpImage* image, const std::array<Point, 3>& points,
                                  const Rect& source, const ImageDrawOptions& options) {
  return Run(
      DrawOp::DrawImagePointsRectI,
      [&] {
        return std::array<DrawWord, 5>{Word(&points), Word(&source), Word(image),
                                       Word(static_cast<int>(options.unit)),
                                       Word(options.attributes)};
      },
      [&] {
        return gdip::GdipDrawImagePointsRectI(drawingGraphics_, image, points.data(), 3,
                                              source.X, source.Y, source.Width, source.Height,
                                              options.unit, options.attributes, nullptr, nullptr);
      });
}

// Draws with a constant opacity and returns nothing. lastGdiplusStatus is not set here.
void Canvas::DrawImageAlpha(GpImage* image, const RectF& destination, const RectF& source,
                            REAL alpha) {
  // alpha is truncated to an int level (127.9 becomes 127), and that same level is both recorded
  // and applied.
  const int level = static_cast<int>(alpha);
  // If the custom-draw routine takes the operation, no attributes are created and nothing is
  // drawn.
  if (Offer(DrawOp::DrawImageAlpha, [&] {
        return std::array<DrawWord, 5>{Word(&destination), Word(&source), Word(image),
                                       Word(level), 0};
      })) {
    return;
  }
  // Fresh attributes are made for each call and held in a GdiplusPtr for this call only.
  GdiplusPtr<GpImageAttributes> attributes;
  gdip::GdipCreateImageAttributes(attributes.Receive());
  SetAlphaMatrix(attributes.get(), static_cast<REAL>(level));
  // The unit is fixed to pixels here, unlike the other rect-to-rect draws, which take it from
  // options.
  gdip::GdipDrawImageRectRect(drawingGraphics_, image, destination.X, destination.Y,
                              destination.Width, destination.Height, source.X, source.Y,
                              source.Width, source.Height, Gdiplus::UnitPixel, attributes.get(),
                              nullptr, nullptr);
}

}  // namespace tovik
