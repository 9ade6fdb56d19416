// Small geometry and colour helpers shared by every paint routine.
#pragma once

#include <cstdint>

#include "graphics/gdiplus_api.h"

namespace tovik {

// x, y, width, height; a control rectangle from QueryControlRect holds left, top, right,
// bottom in the same four fields.
struct RectRecord {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

struct SizeRecord {
  std::int32_t width = 0, height = 0;
};

// COLORREF 0x00BBGGRR plus alpha to GDI+ 0xAARRGGBB; the colour's top byte is dropped.
constexpr ARGB ToArgb(COLORREF colour, std::uint8_t alpha = 255) {
  return (static_cast<ARGB>(alpha) << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) |
         ((colour >> 16) & 0xFF);
}

inline RectRecord MakeRectRecordI(std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height) {
  return {x, y, width, height};
}
inline SizeRecord MakeSizeRecord(std::int32_t width, std::int32_t height) {
  return {width, height};
}

// 32-bit sums that wrap instead of overflowing.
inline std::int32_t AddIntegers(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t SubtractIntegers(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Adds a rectangle with round corners of diameter `corner` (clamped to 1..100; 0 or -1 adds a
// plain rectangle). Returns the status of the last GDI+ call.
GpStatus AddRoundRectPathI(GpPath* path, REAL x, REAL y, REAL width, REAL height, int corner);

// The control's rectangle (left, top, right, bottom) in host client coordinates, or relative to
// its parent control; all zero when the host or index is not valid.
RectRecord QueryControlRect(HWND host, int controlIndex, bool relativeToParent = false);

bool IsLayeredWindow(HWND window);

}  // namespace tovik
