/*
 * Draws images in nine pieces: four corners and the edges and centre that fill the rest.
 * BuildNineGridRects derives the nine source rectangles from one square margin, and
 * DrawNineGridImage places them, building them when the caller's vector holds fewer than nine. The
 * two margin functions take separate margins and compute their pieces directly.
 */
#include "graphics/nine_grid.h"

#include "graphics/decoded_image_cache.h"
#include "graphics/image_encoding.h"
#include "graphics/image_holder.h"

namespace tovik {

namespace {

// Casts toward zero, so fractional rectangles lose their fractions.
Rect Truncated(const RectF& r) {
  return Rect(static_cast<INT>(r.X), static_cast<INT>(r.Y), static_cast<INT>(r.Width),
              static_cast<INT>(r.Height));
}

GdiplusPtr<GpImageAttributes> TilingAttributes() {
  GdiplusPtr<GpImageAttributes> attributes;
  gdip::GdipCreateImageAttributes(attributes.Receive());
  // Tile wrap mode sets how pixels beyond a source rectangle are filled when a piece is stretched.
  gdip::GdipSetImageAttributesWrapMode(attributes.get(), Gdiplus::WrapModeTile, 0, FALSE);
  return attributes;
}

}  // namespace

Bytes BuildNineGridRects(const Bytes& image, REAL a, std::vector<RectF>& rects,
                         ARGB guideColour) {
  ImageHolder holder;
  LoadCachedImage(image, holder);
  const auto [w, h] = ImageSizeOf(holder.Image());
  const REAL W = static_cast<REAL>(w);
  const REAL H = static_cast<REAL>(h);
  // Order: the four corners (top left, top right, bottom left, bottom right), then the left, top,
  // right and bottom edges, then the centre. Example: 30 x 20 with a = 5 gives top right (25, 0,
  // 5, 5), left edge (0, 5, 5, 10) and centre (5, 5, 20, 10).
  rects = {RectF(0, 0, a, a),         RectF(W - a, 0, a, a),         RectF(0, H - a, a, a),
           RectF(W - a, H - a, a, a), RectF(0, a, a, H - 2 * a),     RectF(a, 0, W - 2 * a, a),
           RectF(W - a, a, a, H - 2 * a), RectF(a, H - a, W - 2 * a, a),
           RectF(a, a, W - 2 * a, H - 2 * a)};
  // The rects are filled even when no guides are wanted or the image did not decode; only the
  // returned bytes are then empty.
  if (guideColour == 0 || !holder.Image()) return {};
  Canvas canvas;
  canvas.BeginOnImage(holder.Image());
  GdiplusPtr<GpPen> pen;
  gdip::GdipCreatePen1(guideColour, 1, Gdiplus::UnitPixel, pen.Receive());
  canvas.DrawLine(pen.get(), 0, a, W, a);
  canvas.DrawLine(pen.get(), 0, H - a, W, H - a);
  canvas.DrawLine(pen.get(), a, 0, a, H);
  canvas.DrawLine(pen.get(), W - a, 0, W - a, H);
  canvas.EndDrawing();
  return SaveImageToBytes(holder.Image(), kPngFormat);
}

int DrawNineGridImage(Canvas& canvas, const Bytes& image, std::vector<RectF>& rects, int a,
                      const SizeF& size) {
  // Without nine rects, a positive a is needed to build them. a is also the corner size used to
  // place the pieces, so rects that are passed in must match it.
  if (rects.size() < 9 && a <= 0) return 0;
  if (rects.size() < 9) BuildNineGridRects(image, static_cast<REAL>(a), rects);
  ImageHolder holder;
  LoadCachedImage(image, holder);
  GpImage* picture = holder.Image();
  const int w = static_cast<int>(size.Width);
  const int h = static_cast<int>(size.Height);
  const ImageDrawOptions unscaled;
  // Corners are drawn unscaled at the destination corners; edges and centre are drawn into the
  // rest with tiling. Example: size 100 x 40 with a = 5 puts the top edge in (5, 0, 90, 5).
  canvas.DrawImagePartI(picture, 0, 0, Truncated(rects[0]), unscaled);
  canvas.DrawImagePartI(picture, w - a, 0, Truncated(rects[1]), unscaled);
  canvas.DrawImagePartI(picture, 0, h - a, Truncated(rects[2]), unscaled);
  canvas.DrawImagePartI(picture, w - a, h - a, Truncated(rects[3]), unscaled);
  const GdiplusPtr<GpImageAttributes> tiling = TilingAttributes();
  const ImageDrawOptions tiled{Gdiplus::UnitPixel, tiling.get()};
  canvas.DrawImageRectRectI(picture, Rect(0, a, a, h - 2 * a), Truncated(rects[4]), tiled);
  canvas.DrawImageRectRectI(picture, Rect(a, 0, w - 2 * a, a), Truncated(rects[5]), tiled);
  canvas.DrawImageRectRectI(picture, Rect(w - a, a, a, h - 2 * a), Truncated(rects[6]), tiled);
  canvas.DrawImageRectRectI(picture, Rect(a, h - a, w - 2 * a, a), Truncated(rects[7]), tiled);
  canvas.DrawImageRectRectI(picture, Rect(a, a, w - 2 * a, h - 2 * a), Truncated(rects[8]), tiled);
  return 1;
}

void DrawImageByMargins(Canvas& canvas, GpImage* image, int x, int y, int w, int h,
                        const RectRecord& margins) {
  const auto [W, H] = ImageSizeOf(image);
  // The record's fields are read as the left, top, right and bottom margins.
  const int L = margins.x, T = margins.y, R = margins.width, B = margins.height;
  const auto piece = [&](Rect destination, Rect source) {
    canvas.DrawImageRectRectI(image, destination, source);
  };
  // Corners map one to one; the top and bottom edges stretch across, the side edges down, and the
  // centre both ways. Example: a 30 x 30 image with margins 5 drawn 100 x 50 maps its centre (5,
  // 5, 20, 20) to (x + 5, y + 5, 90, 40).
  piece(Rect(x, y, L, T), Rect(0, 0, L, T));
  piece(Rect(x + L, y, w - (L + R), T), Rect(L, 0, W - (L + R), T));
  piece(Rect(x + w - R, y, R, T), Rect(W - R, 0, R, T));
  piece(Rect(x, y + T, L, h - (T + B)), Rect(0, T, L, H - (T + B)));
  piece(Rect(x + L, y + T, w - (L + R), h - (T + B)), Rect(L, T, W - (L + R), H - (T + B)));
  piece(Rect(x + w - R, y + T, R, h - (T + B)), Rect(W - R, T, R, H - (T + B)));
  piece(Rect(x, y + h - B, L, B), Rect(0, H - B, L, B));
  piece(Rect(x + L, y + h - B, w - (L + R), B), Rect(L, H - B, W - (L + R), B));
  piece(Rect(x + w - R, y + h - B, R, B), Rect(W - R, H - B, R, B));
}

void DrawImageByMarginsDirect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                              REAL height, int L, int T, int MW, int MH,
                              const ImageDrawOptions& options) {
  GdiplusPtr<GpImageAttributes> ownAttributes;
  GpImageAttributes* attributes = options.attributes;
  if (!attributes) {
    ownAttributes = TilingAttributes();
    attributes = ownAttributes.get();
  }
  // These settings stay on the caller's graphics after return.
  gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  gdip::GdipSetCompositingQuality(graphics, Gdiplus::CompositingQualityAssumeLinear);
  const auto [W, H] = ImageSizeOf(image);
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // L and T are the left and top margins, and MW and MH the source middle. The right width and
  // bottom height are what remains of the image, and DW and DH are the destination middle.
  // Example: W 30, L 5 and MW 20 give RW 5; drawn 100 wide, DW is 90.
  const int RW = W - L - MW;
  const int BH = H - T - MH;
  const int DW = w - L - RW;
  const int DH = h - T - BH;
  const Gdiplus::Unit unit = options.unit;
  const auto rect = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
    gdip::GdipDrawImageRectRectI(graphics, image, dx, dy, dw, dh, sx, sy, sw, sh, unit, attributes,
                                 nullptr, nullptr);
  };
  // Draws the source area at its own size and without the attributes, so the middle column pieces
  // are not stretched.
  const auto point = [&](int dx, int dy, int sx, int sy, int sw, int sh) {
    gdip::GdipDrawImagePointRectI(graphics, image, dx, dy, sx, sy, sw, sh, unit);
  };
  rect(ix, iy, L, T, 0, 0, L, T);
  point(ix + L, iy, L, 0, DW, T);
  rect(ix + w - RW, iy, RW, T, W - RW, 0, RW, T);
  // The side edges stretch the MH-high source middle over DH rows.
  rect(ix, iy + T, L, DH, 0, T, L, MH);
  point(ix + L, iy + T, L, T, DW, DH);
  rect(ix + w - RW, iy + T, RW, DH, W - RW, T, RW, MH);
  rect(ix, iy + h - BH, L, BH, 0, H - BH, L, BH);
  point(ix + L, iy + h - BH, L, H - BH, DW, BH);
  rect(ix + w - RW, iy + h - BH, RW, BH, W - RW, H - BH, RW, BH);
}

}  // namespace tovik
