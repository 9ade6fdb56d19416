// The one kind of PNG the program makes and ships: 8-bit RGBA, not interlaced, with at most a
// pixels-per-metre chunk beside the pixels. It is written and read here without the system
// codecs: under Wine every decode or encode through them walks the codec list in the registry
// (about 1.5 ms each, 20 ms for the first), which made up a tenth of the start-up.
//
// Reading gives exactly what GDI+ gives for such a file: a 32-bit ARGB bitmap with its pixels
// and the resolution of the chunk (96 dpi without one). Any other PNG (another colour type or
// depth, interlacing, a gamma, colour-profile or any other chunk, a bad checksum, pixel data
// that zlib refuses or that holds more or fewer bytes than the rows, more than 4096 x 4096
// pixels) reads as nothing, so the caller hands it to GDI+, which decides.
#pragma once

#include <cstdint>

#include "graphics/gdiplus_holders.h"
#include "services/bytes.h"

namespace tovik {

// The PNG of a 32-bit ARGB bitmap, with its resolution; empty for any other pixel format.
// Stored without compression: the bytes only ever stand for the bitmap in memory.
Bytes EncodeRgbaPng(GpImage* image);

// The resolution a PNG of EncodeRgbaPng reads back with: its chunk keeps whole pixels per
// metre, so 96 dpi comes back as 96.012.
REAL ResolutionThroughPng(REAL dpi);

// The bitmap of such a PNG, or empty when it is not one.
GdiplusPtr<GpImage> DecodeRgbaPng(const Bytes& png);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace tovik
