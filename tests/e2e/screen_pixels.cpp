#include "tests/e2e/screen_pixels.h"

#include <utility>

#include "tests/e2e/tovik_process.h"

namespace tovik::e2e {

std::vector<DWORD> Capture(HWND window, const RECT& client) {
  POINT origin = {client.left, client.top};
  ClientToScreen(window, &origin);
  const int width = client.right - client.left, height = client.bottom - client.top;
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                            static_cast<const DWORD*>(bits) + width * height);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

bool WaitForRedraw(HWND window, const RECT& client, const std::vector<DWORD>& before) {
  std::vector<DWORD> last;
  return PollUntil([&] {
    std::vector<DWORD> now = Capture(window, client);
    const bool settled = now != before && now == last;
    last = std::move(now);
    return settled;
  }, 10000);
}

int RedPixels(const std::vector<DWORD>& pixels) {
  int count = 0;
  for (DWORD p : pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (r > 180 && g < 90 && b < 90) ++count;
  }
  return count;
}

}  // namespace tovik::e2e
