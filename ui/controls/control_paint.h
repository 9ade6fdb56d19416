// One paint pass of a control class's Redraw, the same for every value control, and the
// caption drawing they share.
//
// A pass paints either the picture bitmap (a picture was asked for: it is stored as PNG, and
// the buffer and the screen stay as they were), or the control's freshly rebuilt buffer, which
// then gets the after-drawing call and, for a mode other than 0, goes on screen. A fading pass
// paints a new image of the control's size instead and fades it into the buffer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "graphics/canvas.h"
#include "ui/controls/control_base.h"
#include "ui/core/fontspec.h"

namespace tovik {

struct PaintPassOptions {
  int mode = 9;         // 0: the buffer only; otherwise shown (or faded in) afterwards
  bool fadeIn = false;  // paint a new image and fade it into the buffer (mode other than 0)
  bool showAtNineOnly = false;  // other modes leave the screen as it is
};

// Runs `paint` on a canvas bound for the control's custom drawing. Returns false when nothing
// was painted (hidden, or no host).
bool RunPaintPass(ControlBase& control, const PaintPassOptions& options,
                  const std::function<void(Canvas&)>& paint);

// The control's after-drawing custom-draw call alone, for an image that is not its buffer.
void AfterDrawingCall(ControlBase& control, GpGraphics* graphics, HDC dc);

// How DrawCaption lays a caption out.
struct CaptionLayout {
  RectF layout;                         // the plain text's rectangle
  std::optional<RectF> haloLayout = {}; // the halo text's, when it differs
  GpStringFormat* format = nullptr;     // the caller's
  Gdiplus::Unit unit = Gdiplus::UnitWorld;
  // For the halo: alignments (not given: the format's), wrap and ellipsis flags.
  std::optional<Gdiplus::StringAlignment> align = std::nullopt;
  std::optional<Gdiplus::StringAlignment> lineAlign = std::nullopt;
  int wrap = 1;
  int ellipsis = 0;
};

// The caption in the font: with a halo of the glow colour and radius when the font glows,
// else plainly in the font's colour at alpha 254.
void DrawCaption(Canvas& canvas, const Text& text, const FontSpec& font,
                 const CaptionLayout& layout);

}  // namespace tovik
