// Image operations host windows use when they take a background picture: nine-grid guide
// detection, the image's format, one colour sampled from a picture, fading a picture's edges
// into a colour, and splitting a GDI+ colour.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "graphics/gdiplus_api.h"
#include "services/bytes.h"

namespace tovik {

// 1 when the bytes are a PNG with an opaque magenta (0xFFFF00FF) guide pixel on its second row
// or second column; 0 for anything else, including 1,024,001 bytes or more (never decoded).
int HasNineGridGuides(const Bytes& image);

// The image's raw format GUID as registry text; empty when GDI+ cannot tell.
Text ImageFormatGuid(GpImage* image);

// The picture scaled to one pixel (nearest neighbour), as a colour. A non-empty file name
// replaces `image` with the file's content first.
COLORREF SampleImageColor(Bytes& image, const Text& fileName = {});

struct FadeEdgesOptions {
  std::optional<int> size = std::nullopt;  // default: 30 % of the width, truncated
  COLORREF color = 0;
  int rightEdge = 1;        // 0 fades the left edge instead; the bottom always fades
  Text fileName = {};            // read the picture from this file instead of the bytes
};
// PNG bytes of the picture with its right (or left) and bottom edges fading into the colour;
// empty when the picture cannot be loaded.
Bytes FadeImageEdges(const Bytes& image, const FadeEdgesOptions& options);

// The inverse of ToArgb: the colour as a COLORREF, its alpha into `alpha` when given.
COLORREF FromArgb(ARGB argb, int* alpha = nullptr);

}  // namespace tovik
