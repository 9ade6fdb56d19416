// Module helpers of the control drawing buffer: the plain-window screen update and DC blends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace tovik {

// The area a plain host copies to its window for a control at `rect` (host coordinates) whose
// state effect reaches `effectSize` pixels out: extended right and down only.
struct BlitArea {
  RECT clip;     // the window DC's clip: (left, top, right + 2s, bottom + 2s)
  int x, y;      // destination and source origin
  int width, height;  // (right - left) + 2s + 1, (bottom - top) + 2s + 1
};
BlitArea ControlBlitArea(const RECT& rect, std::int32_t effectSize);

// Composes the host's image for the control and copies the control's area to the host's
// window DC, visible child windows left out. Nothing for a window that is no library host.
void BlitControlArea(HWND host, std::int32_t controlIndex);

// AlphaBlend of one area onto another; alpha 255 when not given, per-pixel source alpha only
// when sourceAlpha is 1. On failure lastGdiplusStatus becomes 1 and the result is 0.
int BlendDc(HDC destination, int destX, int destY, int destWidth, int destHeight, HDC source,
            int srcX, int srcY, int srcWidth, int srcHeight,
            std::optional<BYTE> alpha = std::nullopt, std::int32_t sourceAlpha = 0);

// Deletes a DC made by the buffer helpers (and its DIB); 1 when DeleteDC succeeded, else 0.
int DeleteDcChecked(HDC dc);

// A window property as a number; 0 when missing.
INT_PTR PropertyValue(HWND window, const char* name);

}  // namespace tovik
