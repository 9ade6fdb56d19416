/*
 * Builds GDI+ fonts, brushes and string formats for the text helpers and draws halo text in three
 * stages: the text in the halo colour on a scratch bitmap, that bitmap turned into a glow,
 * downscaled and upscaled when blur is at least 1, then the glow, four outline passes and the text
 * on the caller's canvas. Every GDI+ object is held by a GdiplusPtr and freed at scope end, and
 * each scratch bitmap is released as soon as the next stage has used it.
 */
#include "ui/render/halo_text.h"
#include "graphics/gdiplus_holders.h"

#include <cmath>

#include "graphics/font_warm_up.h"
#include "graphics/gdi_helpers.h"
#include "graphics/geometry.h"
#include "services/encoding.h"

namespace tovik {
namespace {

GdiplusPtr<GpBrush> SolidBrush(ARGB colour) {
  GpSolidFill* brush = nullptr;
  gdip::GdipCreateSolidFill(colour, &brush);
  // The solid fill is handed back as a generic brush; it stays empty when creation failed.
  return GdiplusPtr<GpBrush>(brush);
}

GdiplusPtr<GpStringFormat> WorkingFormat(const HaloTextOptions& options) {
  // The generic format belongs to GDI+: change and free a copy.
  GpStringFormat* generic = nullptr;
  gdip::GdipStringFormatGetGenericTypographic(&generic);
  GdiplusPtr<GpStringFormat> format;
  if (generic) gdip::GdipCloneStringFormat(generic, format.Receive());
  // When cloning fails the empty format is returned and callers pass its null pointer on.
  if (!format) return format;
  if (options.ellipsis != 0) {
    gdip::GdipSetStringFormatTrimming(format.get(), Gdiplus::StringTrimmingEllipsisCharacter);
  }
  if (options.wrap == 0) {
    gdip::GdipSetStringFormatFlags(format.get(), Gdiplus::StringFormatFlagsNoWrap);
  }
  Gdiplus::StringAlignment align = Gdiplus::StringAlignmentNear;
  Gdiplus::StringAlignment lineAlign = Gdiplus::StringAlignmentNear;
  // Alignments held by the caller's format are the defaults and explicit options override them: a
  // caller format centred horizontally with align unset gives Center.
  if (options.format) {
    gdip::GdipGetStringFormatAlign(options.format, &align);
    gdip::GdipGetStringFormatLineAlign(options.format, &lineAlign);
  }
  gdip::GdipSetStringFormatAlign(format.get(), options.align.value_or(align));
  gdip::GdipSetStringFormatLineAlign(format.get(), options.lineAlign.value_or(lineAlign));
  return format;
}

Gdiplus::TextRenderingHint HintOf(const HaloTextOptions& options) {
  return options.clearType != 0 ? Gdiplus::TextRenderingHintClearTypeGridFit
                                : Gdiplus::TextRenderingHintAntiAliasGridFit;
}

}  // namespace

GdiplusPtr<GpFont> CreateGdipFont(const Text& fontName, float emSize, int fontStyle,
                                  Gdiplus::Unit unit) {
  AwaitFontWarmUp();
  GdiplusPtr<Gdiplus::GpFontFamily> family;
  if (fontName.empty()) {
    gdip::GdipGetGenericFontFamilySansSerif(family.Receive());
  } else {
    // The face name is converted with ToWide before lookup; for an unknown face the family stays
    // empty and GdipCreateFont fails, which lastGdiplusStatus then records.
    gdip::GdipCreateFontFamilyFromName(ToWide(fontName).c_str(), nullptr, family.Receive());
  }
  GdiplusPtr<GpFont> font;
  lastGdiplusStatus = gdip::GdipCreateFont(family.get(), emSize, fontStyle, unit, font.Receive());
  return font;
}

TextExtent MeasureTextExtent(const Text& text, const Text& fontName, int fontSize, int fontStyle,
                             GpStringFormat* format) {
  TextExtent extent;
  // A 1x1 DC suffices, since measuring only needs a Graphics and no room to draw in.
  MemoryDc dc = CreateMemoryDc(RECT{0, 0, 1, 1});
  Canvas canvas;
  canvas.BeginOnDc(dc.Get());
  if (canvas.Graphics()) {
    gdip::GdipSetTextRenderingHint(canvas.Graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
  }
  GdiplusPtr<GpFont> font =
      CreateGdipFont(fontName, static_cast<float>(fontSize), fontStyle, Gdiplus::UnitWorld);
  // A zero-size layout rectangle leaves the text unbounded, so it is measured unwrapped apart from
  // explicit line breaks.
  canvas.MeasureString(text, font.get(), RectF(0, 0, 0, 0), format, &extent.box);
  canvas.EndDrawing();
  // Rounding down and adding one keeps the extent no smaller than the box: a width of 10.3 gives
  // 11, and an exact 10.0 also gives 11.
  extent.width = static_cast<int>(std::floor(extent.box.Width)) + 1;
  extent.height = static_cast<int>(std::floor(extent.box.Height)) + 1;
  return extent;
}

void DrawHaloText(Canvas& canvas, const Text& text, const RectF& layout, COLORREF textColor,
                  COLORREF haloColor, const HaloTextOptions& options) {
  // The scratch bitmaps take the layout size truncated to whole pixels, while the fractional
  // position is kept for drawing on the canvas.
  const int width = static_cast<int>(layout.Width);
  const int height = static_cast<int>(layout.Height);
  const double blur = options.blur;
  const Gdiplus::TextRenderingHint hint = HintOf(options);

  // The text in the halo colour, laid out by the working format also when the caller gives
  // none, so the glow lines up with the text passes.
  GdiplusPtr<GpBitmap> textImage = NewArgbBitmap(width, height);
  if (textImage) {
    Canvas scratch;
    scratch.BeginOnImage(textImage.get());
    gdip::GdipSetTextRenderingHint(scratch.Graphics(), hint);
    GdiplusPtr<GpFont> font = CreateGdipFont(options.fontName, options.fontSize,
                                             options.fontStyle, Gdiplus::UnitPixel);
    GdiplusPtr<GpBrush> brush = SolidBrush(ToArgb(haloColor, 254));
    GdiplusPtr<GpStringFormat> format = WorkingFormat(options);
    scratch.DrawString(text, font.get(), brush.get(),
                       RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)),
                       format.get());
    scratch.EndDrawing();
  }

  // The glow: scaled down by the blur factor and back up, one pixel right and down, so it lies
  // under the text. Without a blur factor the halo text itself is the glow.
  GdiplusPtr<GpBitmap> glow = NewArgbBitmap(width, height);
  if (glow && textImage) {
    Canvas glowCanvas;
    glowCanvas.BeginOnImage(glow.get());
    GpGraphics* g = glowCanvas.Graphics();
    gdip::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeHighQualityBicubic);
    gdip::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeNone);
    if (blur >= 1) {
      // Example: a 200x40 layout with blur 4 is drawn at 50x10 and stretched back, so each small
      // pixel spreads over about a 4x4 block; the small size is truncated, so width 30 at blur 4
      // gives 7.
      const REAL smallWidth = static_cast<REAL>(width / blur);
      const REAL smallHeight = static_cast<REAL>(height / blur);
      GdiplusPtr<GpBitmap> small = NewArgbBitmap(static_cast<int>(smallWidth),
                                                 static_cast<int>(smallHeight));
      if (small) {
        Canvas smallCanvas;
        smallCanvas.BeginOnImage(small.get());
        GpGraphics* s = smallCanvas.Graphics();
        gdip::GdipSetSmoothingMode(s, Gdiplus::SmoothingModeAntiAlias);
        gdip::GdipSetInterpolationMode(s, Gdiplus::InterpolationModeHighQualityBicubic);
        gdip::GdipSetCompositingQuality(s, Gdiplus::CompositingQualityHighSpeed);
        gdip::GdipSetPixelOffsetMode(s, Gdiplus::PixelOffsetModeNone);
        smallCanvas.DrawImageRect(textImage.get(), 0, 0, smallWidth, smallHeight);
        smallCanvas.EndDrawing();
        // The halo text is already in the small bitmap, so it is freed before the upscale.
        textImage.reset();
        glowCanvas.DrawImageRect(small.get(), 1, 1, static_cast<REAL>(width),
                                 static_cast<REAL>(height));
      }
    } else {
      glowCanvas.DrawImageAt(textImage.get(), 1, 1);
    }
    glowCanvas.EndDrawing();
  }
  // Also frees the halo text on the unblurred path and when a bitmap could not be made.
  textImage.reset();

  // Without a Graphics on the canvas the scratch work is discarded and nothing is drawn.
  if (!canvas.Graphics()) return;
  gdip::GdipSetTextRenderingHint(canvas.Graphics(), hint);
  GdiplusPtr<GpFont> font = CreateGdipFont(options.fontName, options.fontSize, options.fontStyle,
                                           Gdiplus::UnitPixel);
  GdiplusPtr<GpStringFormat> working = WorkingFormat(options);
  // The outline and text passes use the caller's format when given, else the working one; working
  // lives to the end of the function because format may point into it.
  GpStringFormat* format = options.format ? options.format : working.get();
  // The glow goes at the layout origin; its content is already shifted one pixel right and down.
  if (glow) canvas.DrawImageAt(glow.get(), layout.X, layout.Y);
  glow.reset();

  const REAL w = static_cast<REAL>(width), h = static_cast<REAL>(height);
  const REAL x = layout.X, y = layout.Y;
  // Alpha 100 makes the outline passes semi-transparent, so their overlap around the glyphs reads
  // as a thin soft edge.
  GdiplusPtr<GpBrush> outline = SolidBrush(ToArgb(haloColor, 100));
  // The four positions lie one pixel left, right, above and below the text position (x + 1, y +
  // 1), so the outline surrounds the text evenly and the text sits on the glow, which has the same
  // one-pixel shift.
  for (const PointF& at : {PointF(x, y + 1), PointF(x + 2, y + 1), PointF(x + 1, y),
                           PointF(x + 1, y + 2)}) {
    canvas.DrawString(text, font.get(), outline.get(), RectF(at.X, at.Y, w, h), format);
  }
  GdiplusPtr<GpBrush> brush = SolidBrush(ToArgb(textColor, 254));
  canvas.DrawString(text, font.get(), brush.get(), RectF(x + 1, y + 1, w, h), format);
}

}  // namespace tovik
