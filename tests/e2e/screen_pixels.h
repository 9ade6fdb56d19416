// What the user sees of the program: pixels read off the shared screen, where a layered
// window shows (a window's own image under Wine would not).
#pragma once

#include <windows.h>

#include <vector>

namespace tovik::e2e {

// A screen area as the display shows it: 0x00RRGGBB, rows top down.
struct ScreenShot {
  RECT area = {};
  std::vector<DWORD> pixels;

  int Width() const { return area.right - area.left; }
  DWORD At(int x, int y) const {  // screen coordinates
    return pixels[static_cast<size_t>(y - area.top) * Width() + (x - area.left)];
  }
  const DWORD* Row(int y) const { return &pixels[static_cast<size_t>(y - area.top) * Width()]; }
  bool Bright(int x, int y) const {
    const DWORD p = At(x, y);
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
  }
  bool Black(int x, int y) const { return At(x, y) == 0; }
};

// An empty area gives no pixels.
ScreenShot GrabScreen(const RECT& area);

// The screen's pixels (0x00RRGGBB) of a client rectangle of `window`, row by row from the top.
std::vector<DWORD> Capture(HWND window, const RECT& client);

// Waits until the rectangle shows something other than `before` and holds still.
bool WaitForRedraw(HWND window, const RECT& client, const std::vector<DWORD>& before);

// How many pixels are the time-up red: strong red, little green and blue.
int RedPixels(const std::vector<DWORD>& pixels);

}  // namespace tovik::e2e
