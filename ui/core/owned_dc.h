// Memory DCs that own the DIB selected into them, for DCs that travel as plain handles (a
// control's drawing buffer lives in its record as an HDC). Deleting such a DC with
// DeleteOwnedDc frees the DIB as well; DeleteDC alone would leave the DIB behind.
#pragma once

#include <windows.h>

#include "services/closing_handle.h"

namespace tovik {

// A screen-compatible memory DC with a new 32-bit DIB of the rectangle's size, all pixels 0.
HDC CreateOwnedDc(const RECT& rect);
// Deletes the DC and the bitmap selected into it. 0 for no DC, else 1 when DeleteDC succeeded.
int DeleteOwnedDc(HDC dc);

// Holds a DC that CreateOwnedDc made (or one handed over as such) and deletes it with its
// bitmap when it goes.
using OwnedDcHolder = ClosingHandle<HDC, &DeleteOwnedDc>;

}  // namespace tovik
