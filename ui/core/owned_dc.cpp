#include "ui/core/owned_dc.h"

#include "graphics/gdi_helpers.h"

namespace tovik {

HDC CreateOwnedDc(const RECT& rect) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  BitmapHandle dib = CreateDib32(rect.right - rect.left, rect.bottom - rect.top);
  if (dib) SelectObject(dc, dib.release());
  return dc;
}

int DeleteOwnedDc(HDC dc) {
  if (!dc) return 0;
  // The DC's own 1x1 stock bitmap, when nothing else was selected, ignores DeleteObject.
  HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  const BOOL deleted = DeleteDC(dc);
  if (bitmap) DeleteObject(bitmap);
  return deleted ? 1 : 0;
}

}  // namespace tovik
