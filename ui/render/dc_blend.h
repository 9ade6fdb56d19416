// The off-screen image helpers window and control drawing rests on.
//
// Every image of a window or control is a memory DC on a 32-bit DIB holding premultiplied
// alpha, and every composition step is one of the two blends, so a layered window can take the
// final DC straight into UpdateLayeredWindow. DCs come as MemoryDc owners: the bitmap selected
// into one is freed with it, never left behind by a bare DeleteDC.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "graphics/gdi_helpers.h"
#include "services/bytes.h"

namespace tovik {

struct BlendArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// GdiAlphaBlend of a premultiplied source by its own alpha, scaled by `alpha` (255 when not
// given); source and destination sizes may differ. Returns GdiAlphaBlend's result.
BOOL BlendDcPerPixel(HDC destination, const BlendArea& to, HDC source, const BlendArea& from,
                     std::optional<BYTE> alpha = std::nullopt);
// The same with the source's alpha channel ignored: the whole source at the constant alpha.
BOOL BlendDcConstant(HDC destination, const BlendArea& to, HDC source, const BlendArea& from,
                     std::optional<BYTE> alpha = std::nullopt);

// Without image bytes: a new all-transparent 32-bit DIB of width x height. With bytes: the
// decoded image at its own size (width and height unused); bytes that do not decode give a DC
// with no usable picture.
MemoryDc CreateDibDc(int width, int height, const std::optional<Bytes>& image = std::nullopt);

// A new 32-bit DIB holding the source's area (0, 0, width, height). The HDC form leaves the
// source alone; the MemoryDc form consumes the source (it is deleted with its bitmap).
BitmapHandle CopyDcToBitmap(HDC source, int width, int height);
BitmapHandle CopyDcToBitmap(MemoryDc&& source, int width, int height);

// Four integers in the order given: left, top, right, bottom, or margins.
inline RECT MakeRectRecordPlain(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return RECT{a, b, c, d};
}

}  // namespace tovik
