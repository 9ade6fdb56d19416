// The bare program the start-up benchmark compares Tovik with: one 900 x 600 layered window,
// centred on the work area, filled with one opaque colour and put on screen with one
// UpdateLayeredWindow. Ends on WM_CLOSE.
#include <windows.h>

#include <cstdint>

namespace {

constexpr int kWidth = 900, kHeight = 600;
// Every pixel gets alpha 0xFF, so with per-pixel alpha the window is fully opaque.
constexpr std::uint32_t kColour = 0xFF5384F5;  // opaque ARGB, the shape of Tovik's blue

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_QUIT makes GetMessageA return 0, which ends the loop below.
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = &Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "TovikBareLayeredWindow";
  RegisterClassA(&windowClass);
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  // On a 1920-pixel-wide work area starting at 0, left is (1920 - 900) / 2 = 510.
  const POINT at = {area.left + (area.right - area.left - kWidth) / 2,
                    area.top + (area.bottom - area.top - kHeight) / 2};
  HWND window = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOPMOST, windowClass.lpszClassName, "bare",
                                WS_POPUP, at.x, at.y, kWidth, kHeight, nullptr, nullptr, instance,
                                nullptr);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kWidth;
  // A negative height makes the DIB top-down, so pixels[0] is the top-left pixel.
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // The buffer holds 900 * 600 = 540,000 32-bit pixels.
  for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = kColour;
  HGDIOBJ old = SelectObject(memory, bitmap);
  POINT origin = {0, 0};
  SIZE size = {kWidth, kHeight};
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ShowWindow(window, SW_SHOWNA);
  // This single call places the window at `at`, sizes it and sets its content from the memory DC,
  // using per-pixel alpha at a constant alpha of 255.
  UpdateLayeredWindow(window, screen, const_cast<POINT*>(&at), &size, memory, &origin, 0, &blend,
                      ULW_ALPHA);
  MSG message;
  // GetMessageA returns -1 on error, so testing > 0 also stops the loop on failure.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The bitmap is selected out before it is deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return 0;
}
