/*
 * Shared control drawing helpers. Text is measured through a canvas on a throwaway 1x1 memory DC.
 * An image is drawn centred, optionally passed through a colour matrix whose tint follows each
 * pixel's alpha. A host's mouse input is handed to one control by recording that control in the
 * host's window record.
 */
#include "ui/controls/control_helpers.h"

#include "graphics/color_matrix.h"
#include "graphics/gdi_helpers.h"
#include "graphics/image_holder.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"
#include "ui/render/halo_text.h"

namespace tovik {

PairRecord MeasureText(const Text& text, const Text& fontName, std::int32_t fontSize,
                       std::int32_t fontStyle, std::int32_t layoutWidth,
                       std::int32_t layoutHeight, GpStringFormat* format) {
  // The 1x1 DC only gives the canvas a graphics object to measure with; the result is bounded by
  // the layout box, not by the DC.
  MemoryDc dc = CreateMemoryDc(RECT{0, 0, 1, 1});
  Canvas canvas;
  canvas.BeginOnDc(dc.Get());
  // World units keep the font size as given, in the same units as the layout box.
  GdiplusPtr<GpFont> font = CreateGdipFont(fontName, static_cast<float>(fontSize), fontStyle,
                                           Gdiplus::UnitWorld);
  RectF box;
  canvas.MeasureString(text, font.get(),
                       RectF(0, 0, static_cast<REAL>(layoutWidth),
                             static_cast<REAL>(layoutHeight)),
                       format, &box);
  canvas.EndDrawing();
  // Both sizes are truncated toward zero: a box 40.9 wide gives 40.
  return MakePairRecord(static_cast<std::int32_t>(box.Width),
                        static_cast<std::int32_t>(box.Height));
}

void DrawImageCentered(Canvas& canvas, GpImage* image, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height, std::int32_t tint,
                       std::optional<std::int32_t> channel) {
  if (!image) return;
  const auto [iw, ih] = ImageSizeOf(image);
  // Centring is done in reals. A 10x10 image in the rectangle 0,0,25,25 goes at 7.5,7.5, so an odd
  // difference in size lands on a half pixel.
  const REAL centreX = static_cast<REAL>(x) + static_cast<REAL>(width) / 2;
  const REAL centreY = static_cast<REAL>(y) + static_cast<REAL>(height) / 2;
  const RectF target(centreX - static_cast<REAL>(iw) / 2, centreY - static_cast<REAL>(ih) / 2,
                     static_cast<REAL>(iw), static_cast<REAL>(ih));
  // Without a tint the image is drawn untouched at its own size.
  if (tint == 0) {
    canvas.DrawImageRect(image, target.X, target.Y, target.Width, target.Height);
    return;
  }
  // The alpha row adds each pixel's alpha to the chosen colour columns.
  ColorMatrixEffect effect;
  if (!channel) {
    effect.SetRedTint(0.8f);
  } else if (*channel == static_cast<std::int32_t>(TintChannel::Red)) {
    effect.SetRedTint(1);
  } else if (*channel == static_cast<std::int32_t>(TintChannel::Green)) {
    effect.SetGreenTint(1);
  } else if (*channel == static_cast<std::int32_t>(TintChannel::Blue)) {
    effect.SetBlueTint(1);
  } else {
    // Any other channel code mixes red 1, green 0.3 and blue 0.5.
    effect.SetRedTint(1);
    effect.SetGreenTint(0.3f);
    effect.SetBlueTint(0.5f);
  }
  GdiplusPtr<GpImageAttributes> attributes;
  gdip::GdipCreateImageAttributes(attributes.Receive());
  SetColorMatrix(attributes.get(), effect);
  // The source rectangle is the whole image in pixels and the target has the image's size, so the
  // tinted draw is unscaled.
  canvas.DrawImageRectRect(image, target,
                           RectF(0, 0, static_cast<REAL>(iw), static_cast<REAL>(ih)),
                           {.unit = Gdiplus::UnitPixel, .attributes = attributes.get()});
}

void CaptureControlMouse(HWND host, std::int32_t controlIndex, INT_PTR cursor) {
  // Positive values are cursor handles and kSizeWestEastCursor picks the library's shared cursor;
  // any other negative value leaves the cursor as it is.
  if (cursor > 0) {
    SetCursor(reinterpret_cast<HCURSOR>(cursor));
  } else if (cursor == kSizeWestEastCursor) {
    SetCursor(LibraryGlobals().sizeWeCursor);
  }
  // The capture is only the record's field, and setting it replaces any control captured before.
  if (WindowRecord* record = WindowRecordOf(host)) record->capturedControl = controlIndex;
}

}  // namespace tovik
