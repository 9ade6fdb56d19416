// Small routines several control classes share: a two-word record, measuring a text in a
// layout box, drawing an image centred (optionally tinted), and routing a host's mouse input
// to one control.
#pragma once

#include <windows.h>

#include <bit>
#include <cstdint>
#include <optional>

#include "graphics/canvas.h"
#include "services/bytes.h"

namespace tovik {

// Two words: two integers (a width and a height) or the bits of two reals (a point).
struct PairRecord {
  std::int32_t first = 0;
  std::int32_t second = 0;

  float FirstReal() const { return std::bit_cast<float>(first); }
  float SecondReal() const { return std::bit_cast<float>(second); }
};

inline PairRecord MakePairRecord(std::int32_t first, std::int32_t second) {
  return {first, second};
}
inline PairRecord MakePairRecord(float first, float second) {
  return {std::bit_cast<std::int32_t>(first), std::bit_cast<std::int32_t>(second)};
}

// {width, height} of the text's bounding box in a layout box of that size (world units, the
// size as given), each truncated. `format` may be null.
PairRecord MeasureText(const Text& text, const Text& fontName, std::int32_t fontSize,
                       std::int32_t fontStyle, std::int32_t layoutWidth,
                       std::int32_t layoutHeight, GpStringFormat* format = nullptr);

// Tint channels of DrawImageCentered: how much of each pixel's alpha goes into its colour.
enum class TintChannel : std::int32_t { Red = 16, Green = 17, Blue = 18 };

// Draws the whole image at its own size centred on the rectangle. With `tint` each pixel is
// pushed towards a colour in proportion to its alpha: a soft red when no channel is given,
// full red, green or blue for 16, 17 or 18, a warm pink for any other code.
void DrawImageCentered(Canvas& canvas, GpImage* image, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height, std::int32_t tint = 0,
                       std::optional<std::int32_t> channel = std::nullopt);

// Cursor value of CaptureControlMouse meaning the library's west-east resize cursor.
inline constexpr INT_PTR kSizeWestEastCursor = -1;

// Makes the host forward its mouse messages to control `controlIndex` until
// ClearCapturedControl. A cursor handle (> 0) or kSizeWestEastCursor is set at once; 0 leaves
// the cursor alone. Takes no system capture. A window that is no library host only gets the
// cursor.
void CaptureControlMouse(HWND host, std::int32_t controlIndex, INT_PTR cursor = 0);

}  // namespace tovik
