// Painting a progress bar: track, filled part, label and glow; the rounding they share.
#include <cmath>

#include "graphics/geometry.h"
#include "ui/controls/control_frame.h"
#include "ui/controls/check_mark_painters.h"
#include "ui/controls/picture_fill.h"
#include "ui/controls/paint_objects.h"
#include "ui/controls/progress_bar.h"
#include "ui/render/halo_text.h"

namespace tovik {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// Packs a COLORREF and an alpha of 0 to 255 into the ARGB that every brush and pen below takes;
// the casts only narrow the int arguments.
ARGB A(std::int32_t colour, std::int32_t alpha) {
  return ToArgb(static_cast<COLORREF>(colour), static_cast<std::uint8_t>(alpha));
}


// Builds a string format that centres the label both across and down the layout rectangle; the
// caller owns the result and it is freed when the holder goes.
GdiplusPtr<GpStringFormat> CentredFormat() {
  GdiplusPtr<GpStringFormat> format;
  gdip::GdipCreateStringFormat(0, 0, format.Receive());
  gdip::GdipSetStringFormatAlign(format.get(), Gdiplus::StringAlignmentCenter);
  gdip::GdipSetStringFormatLineAlign(format.get(), Gdiplus::StringAlignmentCenter);
  return format;
}

}  // namespace

std::int32_t RoundProgress(double value) {
  // Rounds the magnitude and then restores the sign, so halves go away from zero: 2.5 gives 3 and
  // -2.5 gives -3. The added 1e-12 lifts a quotient that should be a half but lands a hair below
  // it back to the half.
  const double magnitude = std::floor(std::fabs(value) + 1e-12 + 0.5);
  return static_cast<std::int32_t>(value < 0 ? -magnitude : magnitude);
}

std::int32_t FilledWidth(std::int32_t value, std::int32_t maximum, std::int32_t width) {
  // Guards both divisions below; the bar then shows as empty.
  if (maximum == 0 || width == 0) return 0;
  // The unit is kept in single precision, as the bar has always measured it.
  const float unit = static_cast<float>(static_cast<double>(maximum) / width);
  // Example: value 50, maximum 100, width 150 gives a unit of about 0.6667 and 50 / 0.6667 ≈ 75.0,
  // so F = 75.
  return RoundProgress(value / static_cast<double>(unit));
}

Text ProgressLabel(const Text& textTemplate, std::int32_t value, std::int32_t maximum) {
  // Example: value 1 and maximum 3 give 33.33, which rounds to 33, so "$%" becomes "33%" and "$ of
  // $" becomes "33 of 33". Value 150 with maximum 100 gives 150; nothing clamps the result.
  const std::int32_t percent =
      maximum == 0 ? 0 : RoundProgress(static_cast<double>(value) / maximum * 100);
  const Text number = std::to_string(percent);
  if (textTemplate.empty()) return number + "%";
  Text label;
  for (char c : textTemplate) {
    if (c == '$') {
      label += number;
    } else {
      label += c;
    }
  }
  return label;
}

void ProgressBar::Redraw(int mode, INT_PTR, INT_PTR) {
  if (mode != 0 && mode != 9) return;
  // Blocks re-entry: a Redraw that starts while this one is painting returns at once, and the flag
  // is cleared on every exit path.
  if (drawing == 1) return;
  drawing = 1;
  const FontSpec font = Font();
  ControlPaint paint;
  if (!paint.Begin(*this, mode, windowHandle)) {
    drawing = 0;
    return;
  }
  // The buffer is recorded as bufferDc only outside a picture pass.
  if (!paint.PicturePass()) bufferDc = paint.buffer();
  SetHighQualityRendering(paint.graphics(), 1, 1);
  DrawBar(paint.canvas(), font);
  // The glow is drawn under the glow name's draw parameters; they are cleared afterwards so later
  // drawing does not inherit them.
  SetDrawParameters(0, 0, 0, 0, kProgressGlowName);
  DrawGlow(paint.canvas());
  SetDrawParameters(0, 0, 0, 0, {});
  // Only mode 9 puts the result on the screen.
  paint.Finish(mode == 9);
  drawing = 0;
}

void ProgressBar::DrawBar(Canvas& canvas, const FontSpec& font) {
  GpGraphics* graphics = canvas.Graphics();
  const REAL W = static_cast<REAL>(width), H = static_cast<REAL>(height);
  // The clip reaches one pixel past the size so the right and bottom edges of the outline, whose
  // path ends at W-1 and H-1, stay visible.
  gdip::GdipSetClipRect(graphics, 0, 0, W + 1, H + 1, Gdiplus::CombineModeIntersect);
  const REAL F = static_cast<REAL>(FilledWidth(value, maximum, width));
  const PointF top(0, 0), bottom(0, H);

  GdiplusPtr<GpPath> track = NewPath();
  if (barShape == static_cast<std::int32_t>(BarShape::Rectangle)) {
    gdip::GdipAddPathRectangle(track.get(), 0, 0, W - 1, H - 1);
  } else if (barShape == static_cast<std::int32_t>(BarShape::Capsule)) {
    AddCapsulePath(track.get(), 0, 0, W - 1, H - 1, H - 1);
  } else {
    AddRoundRectPathI(track.get(), 0, 0, W - 1, H - 1, static_cast<int>(H - 1));
  }
  canvas.DrawPath(SolidPen(A(borderColor, 100), 1).get(), track.get());
  // From here on, every fill is cut to the track shape, so the corners of a filled rectangle never
  // spill outside a rounded or capsule track.
  gdip::GdipSetClipPath(graphics, track.get(), Gdiplus::CombineModeIntersect);

  // Only the rounded and capsule shapes get a track fill; a rectangle bar shows only its outline
  // behind the fill.
  if (barShape == static_cast<std::int32_t>(BarShape::Rounded) ||
      barShape == static_cast<std::int32_t>(BarShape::Capsule)) {
    const ARGB end = boldFrame == 1 ? A(trackColor, 255) : A(kWhite, 80);
    canvas.FillPath(LineGradient(top, bottom, A(trackColor, trackAlpha), end).get(), track.get());
  }

  const bool plain = plainGradient == 1;
  if (barShape == static_cast<std::int32_t>(BarShape::Rectangle)) {
    // Each rectangular fill is inset one pixel at the top and the bottom, so the outline stays
    // visible along the full length.
    canvas.FillRectangle(SolidBrush(A(barColor, barAlpha)).get(), 0, 1, F, H - 2);
  } else if (barShape == static_cast<std::int32_t>(BarShape::Capsule)) {
    GdiplusPtr<GpPath> filled = NewPath();
    AddCapsulePath(filled.get(), 0, 0, F, H - 1, H - 1);
    const PointF left(0, H), right(W, H);
    const std::int32_t last = LastBarColor();
    // The capsule is filled with four layers, in order: the last-created bar's colour fading to
    // white or the second gradient colour, a faint wash of this bar's colour, the main gradient,
    // and a thin dark outline.
    canvas.FillPath((plain ? LineGradient(top, bottom, A(last, 255), A(kWhite, 180))
                           : LineGradient(left, right, A(last, 255), A(gradientColor2, 180)))
                        .get(),
                    filled.get());
    canvas.FillPath(SolidBrush(A(barColor, 60)).get(), filled.get());
    canvas.FillPath((plain ? LineGradient(top, bottom, A(kWhite, 20), A(barColor, barAlpha))
                           : LineGradient(left, right, A(gradientColor1, barAlpha),
                                    A(gradientColor2, barAlpha)))
                        .get(),
                    filled.get());
    canvas.DrawPath(SolidPen(A(0, 40), 1).get(), filled.get());
  } else {
    const PointF left(0, H + 1), right(W, H + 1);
    canvas.FillRectangle((plain ? LineGradient(top, bottom, A(kWhite, 220), A(barColor, barAlpha))
                                : LineGradient(left, right, A(gradientColor1, barAlpha),
                                         A(gradientColor2, barAlpha)))
                             .get(),
                         0, 1, F, H - 2);
  }

  // Drawn a second time over the fill: with boldFrame it uses an opaque 2-pixel pen, otherwise it
  // repeats the faint pen used at the start.
  if (outlineOverFill > 0) {
    canvas.DrawPath(
        (boldFrame == 1 ? SolidPen(A(borderColor, 255), 2) : SolidPen(A(borderColor, 100), 1)).get(),
        track.get());
  }

  if (showText != 0) {
    const Text label = ProgressLabel(textTemplate, value, maximum);
    const Gdiplus::RectF layout(0, 0, W, H);
    GdiplusPtr<GpStringFormat> format = CentredFormat();
    if (font.glow != 0) {
      DrawHaloText(canvas, label, layout, font.color, font.glowColor,
                   {.blur = static_cast<double>(font.glowRadius), .fontName = font.name,
                    .fontStyle = 0, .fontSize = static_cast<float>(font.size),
                    .align = Gdiplus::StringAlignmentCenter,
                    .lineAlign = Gdiplus::StringAlignmentCenter, .format = format.get()});
    } else {
      GdiplusPtr<GpFont> gdipFont =
          CreateGdipFont(font.name, static_cast<float>(font.size), 0, Gdiplus::UnitWorld);
      // The plain label is drawn with an alpha of 254 rather than 255.
      canvas.DrawString(label, gdipFont.get(), SolidBrush(ToArgb(font.color, 254)).get(), layout,
                        format.get());
    }
  }
  gdip::GdipResetClip(graphics);
}

void ProgressBar::DrawGlow(Canvas& canvas) {
  GpImage* picture = glowPicture_.Image();
  // A bar without a glow picture draws no glow.
  if (!picture) return;
  const int gw = ImageSizeOf(picture).first;
  // Double precision here, unlike the fill: the two may differ by a pixel.
  const std::int32_t filled =
      maximum == 0 || width == 0
          ? 0
          : RoundProgress(value / (static_cast<double>(maximum) / width));
  GpGraphics* graphics = canvas.Graphics();
  // Replaces the clip rather than intersecting it, so the glow shows only over the filled part,
  // from x = 0 to the filled width, whatever clip was set before.
  gdip::GdipSetClipRect(graphics, 0, 0, static_cast<REAL>(filled), static_cast<REAL>(height),
                        Gdiplus::CombineModeReplace);
  // The picture keeps its own width and is stretched to the bar's height; glowX moves it across
  // the bar.
  canvas.DrawImageRect(picture, static_cast<REAL>(glowX), 0, static_cast<REAL>(gw),
                       static_cast<REAL>(height));
  gdip::GdipResetClip(graphics);
}

}  // namespace tovik
