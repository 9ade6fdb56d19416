// The shared painting helpers of the shape and picture controls.
#include "ui/controls/picture_fill.h"
#include "graphics/decoded_image_cache.h"
#include "graphics/gdiplus_holders.h"

#include <cmath>

#include "graphics/gdi_helpers.h"
#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "ui/controls/paint_objects.h"
#include "ui/render/dc_blend.h"

namespace tovik {
namespace {

using Gdiplus::RectF;

// Bicubic images and anti-aliased shapes for the offscreen passes of the soft outline.
void SetQuality(GpGraphics* graphics) {
  gdip::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBicubic);
  gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
}

// The skin narrows the clip to its inside.
void ClipToSkin(Canvas& canvas, SkinPainter& skin, float x, float y, float w, float h) {
  // The clip is inset by the border width on every side: a 100-wide skin with a 2-pixel border
  // clips from x + 2 to x + 98, 96 wide.
  const float b = static_cast<float>(skin.BorderWidth());
  const int r = skin.Radius();
  skin.SetBounds(Truncate(x), Truncate(y), Truncate(w - 1), Truncate(h - 1));
  // A positive radius clips to a rounded rectangle built from it, else to a plain rectangle. Both
  // intersect the clip already set, so the caller's clip still limits the drawing.
  if (r > 0) {
    GdiplusPtr<GpPath> path = NewPath();
    AddRoundedRectPath(path.get(), x + b, y + b, w - 2 * b, h - 2 * b, static_cast<float>(r));
    gdip::GdipSetClipPath(canvas.Graphics(), path.get(), Gdiplus::CombineModeIntersect);
  } else {
    gdip::GdipSetClipRect(canvas.Graphics(), x + b, y + b, w - 2 * b, h - 2 * b,
                          Gdiplus::CombineModeIntersect);
  }
}

void DrawTiled(Canvas& canvas, GpImage* image, float x, float y, float w, float h) {
  GdiplusPtr<GpBrush> brush;
  gdip::GdipCreateTexture(image, Gdiplus::WrapModeTile,
                          reinterpret_cast<Gdiplus::GpTexture**>(brush.Receive()));
  // No texture brush means nothing is drawn.
  if (!brush) return;
  // Tiles start at the world origin; translating the texture by (x, y) makes the first tile start
  // at the rectangle's corner.
  gdip::GdipTranslateTextureTransform(reinterpret_cast<Gdiplus::GpTexture*>(brush.get()), x, y,
                                      Gdiplus::MatrixOrderPrepend);
  canvas.FillRectangle(brush.get(), x, y, w, h);
}

void DrawPictureFromBytes(Canvas& canvas, const Bytes& bytes, std::int32_t placement, float x,
                          float y, float w, float h) {
  ImageHolder image;
  // Bytes that do not decode, or decode to no image, draw nothing.
  if (LoadCachedImage(bytes, image) != Gdiplus::Ok || !image.Image()) return;
  // Tile is handled here because PlacePicture returns false for it.
  if (placement == static_cast<std::int32_t>(PicturePlacement::Tile)) {
    DrawTiled(canvas, image.Image(), x, y, w, h);
    return;
  }
  const auto [pw, ph] = ImageSizeOf(image.Image());
  RectF to;
  if (PlacePicture(placement, x, y, w, h, static_cast<float>(pw), static_cast<float>(ph), to)) {
    canvas.DrawImageRect(image.Image(), to.X, to.Y, to.Width, to.Height);
  }
}

void DrawPreparedPicture(const PictureFill& fill, float x, float y, float w, float h) {
  const float pw = static_cast<float>(fill.sourceWidth);
  const float ph = static_cast<float>(fill.sourceHeight);
  // Only with a non-zero angle is the source DC drawn over, with the picture decoded from the
  // bytes at the source size and rotated about fill.centre. With no angle, or when drawing on the
  // DC cannot begin, the DC is blended as it stands.
  if (std::fabs(fill.angle) > 1e-7f) {
    Canvas rotated;
    if (rotated.BeginOnDc(fill.sourceDc)) {
      RotateAboutPoint(rotated.Graphics(), fill.angle, fill.centre);
      ImageHolder image;
      if (LoadCachedImage(*fill.picture, image) == Gdiplus::Ok && image.Image()) {
        rotated.DrawImageRect(image.Image(), 0, 0, pw, ph);
      }
      rotated.EndDrawing();
    }
  }
  RectF to;
  // With no destination DC, or a placement without a rectangle (Tile included), nothing is
  // blended, though any rotated drawing above has already gone into the source DC.
  if (!fill.destinationDc || !PlacePicture(fill.placement, x, y, w, h, pw, ph, to)) return;
  // The whole source is stretched into the placed rectangle, truncated toward zero, at full
  // constant alpha, so the picture's own per-pixel alpha decides the coverage.
  BlendDcPerPixel(fill.destinationDc,
                  {Truncate(to.X), Truncate(to.Y), Truncate(to.Width), Truncate(to.Height)},
                  fill.sourceDc, {0, 0, fill.sourceWidth, fill.sourceHeight}, 255);
}

}  // namespace

bool PlacePicture(std::int32_t placement, float x, float y, float w, float h, float pw, float ph,
                  RectF& out) {
  // Example for Centre: a 40x30 picture in a 100x50 rectangle at (0, 0) goes to (30, 10). A
  // picture larger than the rectangle gets negative offsets and overhangs equally on both sides.
  // TopRight puts the right edge at x + w.
  switch (static_cast<PicturePlacement>(placement)) {
    case PicturePlacement::TopLeft: out = RectF(x, y, pw, ph); return true;
    case PicturePlacement::TopRight: out = RectF(x + w - pw, y, pw, ph); return true;
    case PicturePlacement::Centre:
      out = RectF(x + (w - pw) / 2, y + (h - ph) / 2, pw, ph);
      return true;
    case PicturePlacement::Stretch: out = RectF(x, y, w, h); return true;
    default: return false;
  }
}

void FillPathWithImage(Canvas& canvas, float x, float y, float w, float h,
                       const PictureFill& fill) {
  GpGraphics* graphics = canvas.Graphics();
  // IsSet must return exactly 1; any other value leaves the skin out entirely.
  const bool skinned = fill.skin && fill.skin->IsSet() == 1;
  if (skinned) ClipToSkin(canvas, *fill.skin, x, y, w, h);
  if (fill.picture && !fill.picture->empty()) {
    // A source DC always takes the prepared path, so a Tile placement draws nothing there.
    if (fill.sourceDc) {
      DrawPreparedPicture(fill, x, y, w, h);
    } else {
      DrawPictureFromBytes(canvas, *fill.picture, fill.placement, x, y, w, h);
    }
  }
  // The colour goes on after the picture, so an opaque colour hides it. A colour of -1 or an alpha
  // of 0 skips it.
  if (fill.backColor >= 0 && fill.backAlpha >= 1) {
    canvas.FillRectangle(SolidBrush(ToArgb(static_cast<COLORREF>(fill.backColor),
                                           static_cast<std::uint8_t>(fill.backAlpha)))
                             .get(),
                         x, y, w, h);
  }
  // The skin is drawn after its clip is dropped, so it covers the whole rectangle, including the
  // border the clip left out.
  if (skinned) {
    gdip::GdipResetClip(graphics);
    fill.skin->DrawNormal(canvas);
  }
  // This also clears any clip the caller had set before the call.
  gdip::GdipResetClip(graphics);
}

void DrawSoftOutline(Canvas& canvas, GpPath* path, std::int32_t factor, COLORREF colour,
                     std::int32_t width, std::int32_t height, bool inside) {
  // A factor below 1 draws nothing, so the division below never sees 0.
  if (factor < 1) return;
  // Example: 200x100 with factor 4 gives a 50x25 reduced image. The outline is shrunk to that size
  // and stretched back, and the detail lost on the way is the blur.
  const std::int32_t smallWidth = width / factor, smallHeight = height / factor;
  GdiplusPtr<GpImage> outline = NewArgbBitmap<GpImage>(width, height);
  GdiplusPtr<GpImage> reduced = NewArgbBitmap<GpImage>(smallWidth, smallHeight);
  GdiplusPtr<GpImage> blurred = NewArgbBitmap<GpImage>(width, height);
  // If any of the three bitmaps cannot be made, nothing is drawn.
  if (!outline || !reduced || !blurred) return;
  {
    Canvas a;
    a.BeginOnImage(outline.get());
    SetQuality(a.Graphics());
    a.DrawPath(SolidPen(ToArgb(colour, 254), 1).get(), path);
    a.EndDrawing();
  }
  {
    Canvas b;
    b.BeginOnImage(reduced.get());
    SetQuality(b.Graphics());
    // Twice: the second pass thickens the thin reduced line.
    for (int pass = 0; pass < 2; ++pass) {
      b.DrawImageRect(outline.get(), 0, 0, static_cast<REAL>(smallWidth),
                      static_cast<REAL>(smallHeight));
    }
    b.EndDrawing();
  }
  // Each intermediate bitmap is released as soon as the next stage has read it.
  outline.reset();
  {
    Canvas c;
    c.BeginOnImage(blurred.get());
    gdip::GdipSetInterpolationMode(c.Graphics(), Gdiplus::InterpolationModeHighQuality);
    gdip::GdipSetCompositingQuality(c.Graphics(), Gdiplus::CompositingQualityGammaCorrected);
    c.DrawImageRect(reduced.get(), 0, 0, static_cast<REAL>(width), static_cast<REAL>(height));
    c.EndDrawing();
  }
  reduced.reset();
  GpGraphics* graphics = canvas.Graphics();
  // Inside replaces the canvas clip with the path. Outside cuts the path out of the existing clip,
  // so the blur shows only beyond it.
  gdip::GdipSetClipPath(graphics, path,
                        inside ? Gdiplus::CombineModeReplace : Gdiplus::CombineModeExclude);
  canvas.DrawImageRect(blurred.get(), 0, 0, static_cast<REAL>(width), static_cast<REAL>(height));
  gdip::GdipResetClip(graphics);
}

void SetHighQualityRendering(GpGraphics* graphics, std::int32_t mode, std::int32_t textFlag) {
  // Any mode other than 1 counts as the low-quality setting.
  const bool high = mode == 1;
  gdip::GdipSetSmoothingMode(graphics, high ? Gdiplus::SmoothingModeAntiAlias
                                            : Gdiplus::SmoothingModeNone);
  gdip::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQuality);
  gdip::GdipSetCompositingQuality(graphics, Gdiplus::CompositingQualityHighSpeed);
  gdip::GdipSetCompositingMode(graphics, Gdiplus::CompositingModeSourceOver);
  // Mode 1 draws single-bit text even though its shapes are anti-aliased; only the other modes
  // anti-alias the text.
  Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintSingleBitPerPixel;
  if (!high) {
    hint = textFlag == 1 ? Gdiplus::TextRenderingHintAntiAliasGridFit
                         : Gdiplus::TextRenderingHintAntiAlias;
  }
  gdip::GdipSetTextRenderingHint(graphics, hint);
  gdip::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHighQuality);
}

}  // namespace tovik
