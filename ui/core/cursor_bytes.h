// A cursor made from the content of a cursor (.cur) file held in memory.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik {

// The first image of the file as a cursor the caller owns (DestroyCursor), at the size its entry
// names (0: the system's); 0 when the bytes are no cursor file or the system refuses the image.
HCURSOR CreateCursorFromBytes(const Bytes& file);

}  // namespace tovik
