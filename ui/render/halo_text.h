// Text helpers every drawing routine of the library shares: a GDI+ font from a face name, the
// pixel extent of a text, and text with a soft glow and a thin outline in a halo colour.
//
// The glow is the text drawn in the halo colour, scaled down by the blur factor and back up
// (a cheap blur whose cost does not grow with the factor). A factor below 1 (the glow radius
// of a new window or font) skips the scaling and draws the halo unblurred.
#pragma once

#include <optional>

#include "graphics/canvas.h"
#include "graphics/gdiplus_holders.h"
#include "services/bytes.h"

namespace tovik {

// A GDI+ font of the face (GBK); empty when GDI+ does not know it. The GdipCreateFont status
// goes to lastGdiplusStatus. An empty face takes GDI+'s generic sans-serif family.
GdiplusPtr<GpFont> CreateGdipFont(const Text& fontName, float emSize, int fontStyle,
                                  Gdiplus::Unit unit);

struct TextExtent {
  int width = 0;   // measured width rounded down, plus 1
  int height = 0;  // measured height rounded down, plus 1
  RectF box;       // the measured bounding box
};
// Measures the text in the font (size in world units) with the format (nullptr: the default).
TextExtent MeasureTextExtent(const Text& text, const Text& fontName, int fontSize, int fontStyle,
                             GpStringFormat* format = nullptr);

struct HaloTextOptions {
  double blur = 4;    // below 1: no blur step
  Text fontName;      // empty: GDI+'s generic sans-serif family
  int fontStyle = 0;  // GDI+ FontStyle bits
  float fontSize = 12;
  // Not given: taken from `format` when there is one, else Near.
  std::optional<Gdiplus::StringAlignment> align = std::nullopt;
  std::optional<Gdiplus::StringAlignment> lineAlign = std::nullopt;
  int wrap = 1;
  int ellipsis = 0;
  GpStringFormat* format = nullptr;  // the caller's; used for the outline and text passes
  int clearType = 0;
};

// Draws the glow image (offered as DrawOp::DrawImageAt), four outline passes and the text
// (each offered as DrawOp::DrawString) on the canvas, in the layout rectangle.
void DrawHaloText(Canvas& canvas, const Text& text, const RectF& layout, COLORREF textColor,
                  COLORREF haloColor, const HaloTextOptions& options = {});

}  // namespace tovik
