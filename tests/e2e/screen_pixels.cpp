/*
 * Reads screen pixels by copying an area from the screen's device context into a top-down 32-bit
 * DIB section and masking each to 0x00RRGGBB. Capture converts a client rectangle to screen
 * coordinates for GrabScreen, and WaitForRedraw polls captures until one differs from a baseline
 * and repeats.
 */
#include "tests/e2e/screen_pixels.h"

#include <utility>

#include "tests/e2e/tovik_process.h"
#include "tests/support/test_environment.h"

namespace tovik::e2e {

ScreenShot GrabScreen(const RECT& area) {
  test::ExpectDisplayAlone("GrabScreen");
  ScreenShot shot;
  shot.area = area;
  const int width = area.right - area.left, height = area.bottom - area.top;
  // An empty or inverted area returns before any GDI object is made.
  if (width <= 0 || height <= 0) return shot;
  BITMAPINFO info = {};
  // A negative height makes the DIB top-down, so row 0 is the area's top; 32 bits gives one DWORD
  // per pixel.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // Flushed so the copy has landed in the bits before they are read.
  GdiFlush();
  const auto* source = static_cast<const DWORD*>(bits);
  // The display may leave anything in the top byte.
  shot.pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < shot.pixels.size(); ++i) shot.pixels[i] = source[i] & 0xFFFFFF;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return shot;
}

std::vector<DWORD> Capture(HWND window, const RECT& client) {
  POINT origin = {client.left, client.top};
  ClientToScreen(window, &origin);
  return GrabScreen({origin.x, origin.y, origin.x + client.right - client.left,
                     origin.y + client.bottom - client.top})
      .pixels;
}

bool WaitForRedraw(HWND window, const RECT& client, const std::vector<DWORD>& before) {
  std::vector<DWORD> last;
  return PollUntil([&] {
    std::vector<DWORD> now = Capture(window, client);
    // The first poll compares with an empty last and never settles; changed frame A then A again
    // gives true, within 10 s.
    const bool settled = now != before && now == last;
    last = std::move(now);
    return settled;
  }, 10000);
}

int RedPixels(const std::vector<DWORD>& pixels) {
  int count = 0;
  for (DWORD p : pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // For example 0xE03020 gives r 224, g 48, b 32 and counts.
    if (r > 180 && g < 90 && b < 90) ++count;
  }
  return count;
}

}  // namespace tovik::e2e
