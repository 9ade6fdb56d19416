// Reading and writing the premultiplied pixels of 32-bit DIBs that tests draw into: Xvfb has
// no compositor, so the images are checked where they are made.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tovik::test {

struct DibView {
  std::uint32_t* bits = nullptr;
  int width = 0, height = 0;
  bool bottomUp = true;

  explicit DibView(HBITMAP bitmap) {
    DIBSECTION section = {};
    if (GetObjectA(bitmap, sizeof section, &section) != static_cast<int>(sizeof section)) return;
    bits = static_cast<std::uint32_t*>(section.dsBm.bmBits);
    width = section.dsBm.bmWidth;
    height = section.dsBm.bmHeight;
    bottomUp = section.dsBmih.biHeight > 0;
  }
  explicit DibView(HDC dc) : DibView(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP))) {}

  bool Contains(int x, int y) const { return bits && x >= 0 && y >= 0 && x < width && y < height; }
  // 0xAARRGGBB as stored (premultiplied).
  std::uint32_t& At(int x, int y) {
    GdiFlush();
    return bits[(bottomUp ? height - 1 - y : y) * width + x];
  }
  std::uint32_t Alpha(int x, int y) { return At(x, y) >> 24; }
  void Fill(std::uint32_t pixel) {
    GdiFlush();
    for (int i = 0; i < width * height; ++i) bits[i] = pixel;
  }
};

}  // namespace tovik::test
