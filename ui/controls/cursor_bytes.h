// A cursor made from the content of a cursor (.cur) file held in memory.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik {

// The first image of the file as a cursor the caller owns (DestroyCursor); 0 when the bytes
// are no cursor file.
HCURSOR CreateCursorFromBytes(const Bytes& file);

}  // namespace tovik
