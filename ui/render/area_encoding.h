// An area of a DC, scaled to a size and encoded as image bytes: what window and control
// snapshots hand out.
#pragma once

#include <windows.h>

#include "graphics/image_encoding.h"
#include "services/bytes.h"

namespace tovik {

// Empty when the size is not positive, a bitmap cannot be made or no encoder has the format.
Bytes EncodeScaledArea(HDC source, const RECT& area, int width, int height, const Text& format,
                       const EncoderParameterList* parameters = nullptr);

}  // namespace tovik
