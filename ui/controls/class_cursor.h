// The class cursor of a library window chosen by number, file or bytes.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik {

struct ClassCursor {
  HCURSOR cursor = nullptr;
  bool owned = false;  // made from a file or bytes: the caller destroys it
};

// A non-empty file: LoadCursorFromFileA. Else non-empty bytes: one byte is a StandardCursor
// number, more are a cursor file. Else StandardCursor(number). The result becomes the window
// class's cursor.
ClassCursor SetWindowClassCursor(HWND window, int standardCursor, const Text& file = {},
                                 const Bytes& bytes = {});
// DestroyCursor when there is a cursor and it is the caller's own.
void DestroyCursorIfAny(HCURSOR cursor, bool owned = true);

}  // namespace tovik
