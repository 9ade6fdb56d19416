/*
 * Sets a window class's cursor, choosing in order a cursor file, a one-byte standard cursor code,
 * cursor bytes or the standard cursor number. It reports whether the caller must later destroy the
 * cursor, which DestroyCursorIfAny does only for owned cursors.
 */
#include "ui/controls/class_cursor.h"

#include "ui/core/cursor_bytes.h"
#include "ui/core/input_helpers.h"

namespace tovik {

ClassCursor SetWindowClassCursor(HWND window, int standardCursor, const Text& file,
                                 const Bytes& bytes) {
  ClassCursor result;
  if (!file.empty()) {
    result = {LoadCursorFromFileA(file.c_str()), true};
  } else if (bytes.size() == 1) {
    result = {StandardCursor(bytes[0]), false};
  } else if (!bytes.empty()) {
    result = {CreateCursorFromBytes(bytes), true};
  } else {
    result = {StandardCursor(standardCursor), false};
  }
  // A failed load is never marked as owned, so DestroyCursorIfAny skips it.
  if (!result.cursor) result.owned = false;
  SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(result.cursor));
  return result;
}

void DestroyCursorIfAny(HCURSOR cursor, bool owned) {
  if (cursor && owned) DestroyCursor(cursor);
}

}  // namespace tovik
