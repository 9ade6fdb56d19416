// Finishing a control's image after its class painted it: the state effect (outline or glow
// images around the control, for its visual state) and the after-drawing custom-draw call.
//
// With an effect of size s the control's buffer becomes an image s pixels larger on every side
// with the class's picture at (s, s); the DC the class painted into is deleted. Buffers are
// owned DCs (ui/core/owned_dc.h) so that the record's owner frees them with their DIB.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/draw_op.h"

namespace tovik {

struct ControlImageCall {
  HWND window = nullptr;
  DrawHandler routine = nullptr;
  std::int32_t timing = 0;  // 1 and 2: the routine is not called here
  DrawWord item = 0;        // control index; a host's render passes its window handle
  GpGraphics* graphics = nullptr;
  HDC dc = nullptr;
};

// Composes the state effect of a control and makes the after-drawing call. 0 when the routine
// was called and answered non-zero, else 1.
int DrawControlImage(const ControlImageCall& call);

// The effect image around the control's picture, installed as the control's buffer; returns
// the DC to draw with from now on (the given one when the control has no effect).
HDC ComposeControlImage(const RECT& controlRect, HWND window, int controlIndex, HDC dc);

// The effect image (an owned DC) for the control's visual state, or nullptr when it has none.
// `window` may also carry a registry index (1..record count). `size` receives s when s > 0.
HDC RenderControlSkin(const RECT& controlRect, HWND window, int controlIndex,
                      std::int32_t* size = nullptr);

// StretchBlt with CAPTUREBLT; a raster operation of 0 is SRCCOPY. On failure 0, and
// lastGdiplusStatus becomes 1.
int StretchBltCopy(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                   int sourceY, int sourceWidth, int sourceHeight, DWORD rop = 0);

}  // namespace tovik
