// Slider painting: the redraw pass and the hand-over to DrawSlider.
#include "ui/controls/control_paint.h"
#include "ui/controls/slider.h"
#include "ui/controls/slider_painter.h"

namespace tovik {

// Only states 0 and 9 paint. The drawing flag turns away a redraw started from inside the paint
// pass, and it is cleared once the pass returns.
void Slider::Redraw(int state, INT_PTR, INT_PTR) {
  if (state != 0 && state != 9) return;
  if (drawing != 0) return;
  drawing = 1;
  const bool painted = RunPaintPass(*this, {.mode = state}, [this](Canvas& canvas) {
    gdip::GdipSetTextRenderingHint(canvas.Graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
    // The position, maximum and minimum are set as draw parameters under the three '|'-separated
    // names only while DrawBody runs. The call with no arguments after it ends that.
    SetDrawParameters(position, maximum, minimum, 0, "当前位置|最大位置|最小位置");
    DrawBody(canvas);
    SetDrawParameters();
  });
  // bufferDc is refreshed only when the pass painted, so a skipped pass keeps the previous buffer.
  if (painted) {
    if (const ControlRecord* record = Record()) bufferDc = record->bufferDc;
  }
  drawing = 0;
}

// The painters are passed by address because DrawSlider sets their bounds before drawing them.
void Slider::DrawBody(Canvas& canvas) {
  DrawSlider(canvas, {.width = width,
                      .height = height,
                      .trackRect = trackRect,
                      .thumbRect = thumbRect,
                      .position = position,
                      .maximum = maximum,
                      .framed = framed,
                      .vertical = vertical,
                      .seekMode = seekMode,
                      .fillOffset = fillOffset,
                      .fillAmount = fillAmount,
                      .hover = hover,
                      .imageMode = imageMode,
                      .trackPainter = &trackPainter,
                      .thumbPainter = &thumbPainter,
                      .valuePainter = &valuePainter,
                      .fillBandPainter = &fillBandPainter,
                      .thumbEdgeColor = thumbEdgeColor,
                      .trackColor = trackColor,
                      .valueColor = valueColor,
                      .fillBandColor = fillBandColor,
                      .trackThickness = trackThickness,
                      .valueThickness = valueThickness,
                      .thumbDiameter = thumbDiameter,
                      .hoverThumbDiameter = hoverThumbDiameter,
                      .margin = margin});
}

}  // namespace tovik
