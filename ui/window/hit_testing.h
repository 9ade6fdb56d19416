// Which control lies under a point of a host window, and the cursor relative to a control.
//
// The cursor helpers read the live cursor position (converted to the window's client
// coordinates), not a message's point.
#pragma once

#include <windows.h>

#include <cstdint>

#include "services/bytes.h"

namespace tovik {

// 1 when the cursor lies inside the control's rectangle and every ancestor's (edges
// inclusive); 0 for an unknown window or index.
int IsMouseInControl(HWND window, int index);
// The cursor in client coordinates less the control rectangle's top-left; (0, 0) for an
// unknown window or index.
POINT MousePosInControl(HWND window, int index);
// The control's own picture, cut to the window and to its ancestors, as PNG bytes (alpha
// dropped); empty for an unknown window or index. With readPixel 1, *seeThrough becomes 1 when
// the picture is fully transparent (or pure black) under the cursor, else 0.
Bytes ControlPixelHit(HWND window, int index, int readPixel = 0, int* seeThrough = nullptr);
// ControlPixelHit's *seeThrough alone, read straight from the composed window: no picture is
// copied or encoded, so the hit test can ask on every mouse move.
int ControlPixelSeeThrough(HWND window, int index);
POINT MakePoint(int x, int y);
// A copy of the screen point in the window's client coordinates.
POINT ScreenPointToClient(POINT point, HWND window);
// 1 and the bounding box of a and b in `out` when they overlap in a non-empty rectangle.
int IntersectRectRegions(const RECT& a, const RECT& b, RECT& out);

}  // namespace tovik
