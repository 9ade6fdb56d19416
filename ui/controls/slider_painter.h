// DrawSlider: paints one slider (frame, track, fill band, value bar, thumb) on a canvas, in a
// vector look or from the slider's part images. It keeps no state.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/canvas.h"
#include "graphics/skin_painter.h"

namespace tovik {

struct SliderLook {
  std::int32_t width = 0, height = 0;  // the drawing size; origin (0, 0)
  RECT trackRect{};                    // along start, across start, along end, across end
  RECT thumbRect{};
  std::int32_t position = 0, maximum = 0;
  std::int32_t framed = 0, vertical = 0, seekMode = 0;
  std::int32_t fillOffset = 0, fillAmount = 0;
  std::int32_t hover = 0, imageMode = 0;
  SkinPainter* trackPainter = nullptr;
  SkinPainter* thumbPainter = nullptr;
  SkinPainter* valuePainter = nullptr;
  SkinPainter* fillBandPainter = nullptr;
  COLORREF thumbEdgeColor = 0, trackColor = 0, valueColor = 0, fillBandColor = 0;
  std::int32_t trackThickness = 4, valueThickness = 4;
  std::int32_t thumbDiameter = 10, hoverThumbDiameter = 12;
  std::int32_t margin = 0;
};

void DrawSlider(Canvas& canvas, const SliderLook& look);

}  // namespace tovik
