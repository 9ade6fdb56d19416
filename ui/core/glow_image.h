// Soft glow images for glow-mode state effects: a rounded square filled with a path gradient
// from the state colour at the centre to transparent at the rim, stretched into a frame image
// whose 8 x 8 centre stays transparent (nine-slice margins leave the centre to the element).
#pragma once

#include <optional>

#include "graphics/gdiplus_holders.h"
#include "services/bytes.h"

namespace tovik {

struct GlowImageOptions {
  std::optional<REAL> cornerDiameter = std::nullopt;  // the size
  REAL focusScale = 0.1f;
  GdiplusPtr<GpBitmap>* keepImage = nullptr;  // receives the bitmap when given
};

// PNG bytes of a (2 x size + 8)-pixel square glow image in the ARGB colour.
Bytes MakeGlowImage(ARGB colour, int size, const GlowImageOptions& options = {});

// Adds a closed rounded rectangle (arcs clockwise from the top-left) to the path, making the
// path when it is empty.
void AddGlowRoundRect(GdiplusPtr<GpPath>& path, REAL x, REAL y, REAL width, REAL height,
                      REAL cornerDiameter);

}  // namespace tovik
