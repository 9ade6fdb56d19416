/*
 * Plays a window's hide animation and captures a window's on-screen look as BMP bytes. Each public
 * Hide function passes its effect to RunHideFrames. RunHideFrames takes a source picture from
 * SourceImage, calls SetLayeredStyle, then walks the frame list from HideEffectFrames: it draws
 * each frame into a client-sized DIB, adds the TV bar where the frame asks for it, pushes the
 * frame to the window and sleeps. HostWindow::PlayHideEffect picks the function from the stored
 * effect number; Flip3D is handed to HideFlip3D and does not go through RunHideFrames.
 */
#include "ui/window/hide_effects.h"

#include <cstring>

#include "graphics/canvas.h"
#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "graphics/win_holders.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_property.h"
#include "ui/core/window_queries.h"
#include "ui/render/dc_blend.h"
#include "ui/window/effect_timing.h"
#include "ui/window/flip3d.h"
#include "ui/window/hide_effect_frames.h"
#include "ui/window/host_window.h"
#include "ui/render/window_compose.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {
namespace {

// How a window that is no library host is readied before it is captured.
enum class Preparation { ClearLayered, ClearLayeredWhenLayered, None };

// Pulse clears the layered style only when the window already has it, FadeOut never touches it,
// and every other effect clears it unconditionally.
Preparation PreparationOf(HideEffect effect) {
  switch (effect) {
    case HideEffect::Pulse: return Preparation::ClearLayeredWhenLayered;
    case HideEffect::FadeOut: return Preparation::None;
    default: return Preparation::ClearLayered;
  }
}

// A window whose "CK_Fcck" property is 1 is composed directly and its style is left alone; any
// other window has its style cleared first, so the screen capture that follows already reflects
// that change.
MemoryDc SourceImage(HWND window, HideEffect effect) {
  if (Property(window, "CK_Fcck") == 1) return ComposeWindowImage(window);
  const Preparation preparation = PreparationOf(effect);
  if (preparation == Preparation::ClearLayered ||
      (preparation == Preparation::ClearLayeredWhenLayered && IsLayeredWindow(window))) {
    ClearLayeredStyle(window);
  }
  return CreateDibDc(0, 0, CaptureWindowImage(window));
}

// The haze and the light bar of the TV switch-off's last frames.
void DrawTvBar(HDC frame, const TvBar& bar) {
  Canvas canvas;
  canvas.BeginOnDc(frame);  // no window: no custom-draw routine is asked
  // GdipGraphicsClear replaces every pixel of the frame, not blends, so the window picture is gone
  // and the whole frame becomes white at hazeAlpha.
  gdip::GdipGraphicsClear(canvas.Graphics(),
                          ToArgb(RGB(255, 255, 255), static_cast<std::uint8_t>(bar.hazeAlpha)));
  ImageHolder light;
  light.LoadBytes(LibraryGlobals().images.tvLightImage);
  UINT height = 0;
  // When the light image fails to load, height stays 0. Otherwise the image keeps its natural
  // height and is stretched to bar.width.
  if (light.Image()) gdip::GdipGetImageHeight(light.Image(), &height);
  canvas.DrawImageRect(light.Image(), bar.x, bar.y, bar.width, static_cast<float>(height));
  light.Dispose();
  canvas.EndDrawing();
}

// layered and fadeOutDelay only matter for FadeOut; every other effect runs with both at 0.
void RunHideFrames(HWND window, HideEffect effect, std::int32_t layered = 0,
                   std::int32_t fadeOutDelay = 0) {
  RECT client = {};
  GetClientRect(window, &client);
  MemoryDc source = SourceImage(window, effect);
  // The frame is client-sized, but the source covers the whole window rectangle (W x H), which is
  // scaled into drawWidth x drawHeight of it.
  MemoryDc frame = CreateDibDc(client.right, client.bottom);
  // COLORONCOLOR drops rows and columns when shrinking rather than averaging them.
  SetStretchBltMode(frame.Get(), COLORONCOLOR);
  RECT rect = {};
  GetWindowRect(window, &rect);
  const int W = rect.right - rect.left, H = rect.bottom - rect.top;
  // FadeOut on a window with layered nonzero keeps its current style; every other case calls
  // SetLayeredStyle with 0 before the first frame is pushed.
  if (effect != HideEffect::FadeOut || layered == 0) SetLayeredStyle(window, 0);
  for (const HideFrame& f :
       HideEffectFrames(static_cast<std::int32_t>(effect), rect, fadeOutDelay)) {
    if (f.blend) {
      // Over what the earlier frames left: the frame image is never cleared.
      BlendDcPerPixel(frame.Get(), {0, 0, f.drawWidth, f.drawHeight}, source.Get(),
                      {0, 0, W, H}, 255);
    } else {
      StretchBlt(frame.Get(), 0, 0, f.drawWidth, f.drawHeight, source.Get(), 0, 0, W, H,
                 SRCCOPY);
    }
    if (f.bar.shown) DrawTvBar(frame.Get(), f.bar);
    const EffectFrame& p = f.pushed;
    // The frame DC is pushed whole; the frame's alpha and target rectangle come from the pushed
    // record.
    PushEffectFrame(window, frame.Get(),
                    {.alpha = static_cast<BYTE>(p.alpha), .x = p.x, .y = p.y, .width = p.width,
                     .height = p.height});
    // Blocks the calling thread between frames, so the whole animation runs inside this call.
    EffectSleep(p.sleepMs);
  }
}

}  // namespace

void HideShrinkToCentre(HWND window) { RunHideFrames(window, HideEffect::ShrinkToCentre); }
void HidePulse(HWND window) { RunHideFrames(window, HideEffect::Pulse); }
// startDelay is passed through as fadeOutDelay to the frame list.
void HideFadeOut(HWND window, std::int32_t layered, std::int32_t startDelay) {
  RunHideFrames(window, HideEffect::FadeOut, layered, startDelay);
}
void HideCollapseToMiddleY(HWND window) { RunHideFrames(window, HideEffect::CollapseToMiddleY); }
void HideCollapseUp(HWND window) { RunHideFrames(window, HideEffect::CollapseUp); }
void HideCollapseDown(HWND window) { RunHideFrames(window, HideEffect::CollapseDown); }
void HideCollapseLeft(HWND window) { RunHideFrames(window, HideEffect::CollapseLeft); }
void HideCollapseRight(HWND window) { RunHideFrames(window, HideEffect::CollapseRight); }
void HideCollapseToMiddleX(HWND window) { RunHideFrames(window, HideEffect::CollapseToMiddleX); }
void HideTvSwitchOff(HWND window) { RunHideFrames(window, HideEffect::TvSwitchOff); }

Bytes CaptureWindowImage(HWND window) {
  // Returns empty bytes for a handle that is not a window, and also for a window rectangle with no
  // width or height.
  if (!IsWindow(window)) return {};
  RECT rect = {};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return {};
  // 24 bits per pixel: the copy of the screen has no alpha to keep, and decodes as opaque.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height makes a bottom-up DIB, which is the row order of a BMP file, so the bits are
  // copied unchanged.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // Each row is padded to a multiple of 4 bytes. For example, width 5 gives 15 bytes, and (15 + 3)
  // / 4 * 4 = 16.
  const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
  const DWORD pixelBytes = stride * static_cast<DWORD>(height);
  info.bmiHeader.biSizeImage = pixelBytes;
  void* bits = nullptr;
  BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return {};
  {
    CompatibleDc work(CreateCompatibleDC(nullptr));
    SelectedObject selected(work.get(), bitmap.get());
    // GetWindowDC covers the non-client area too, so its origin matches GetWindowRect's top-left
    // corner.
    HDC windowDc = GetWindowDC(window);
    BitBlt(work.get(), 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    ReleaseDC(window, windowDc);
  }
  // Finishes pending GDI drawing into the DIB section before the CPU reads its bits.
  GdiFlush();
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;  // "BM"
  // A 24-bit image has no colour table, so the pixels start right after the two headers: 14 + 40 =
  // 54 bytes in.
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + pixelBytes;
  Bytes bytes(file.bfSize, '\0');
  std::memcpy(bytes.data(), &file, sizeof file);
  std::memcpy(bytes.data() + sizeof file, &info.bmiHeader, sizeof(BITMAPINFOHEADER));
  std::memcpy(bytes.data() + file.bfOffBits, bits, pixelBytes);
  return bytes;
}

// The FadeOut case passes the frame's layered flag and a delay of 0. Effect numbers not listed
// here play nothing.
void HostWindow::PlayHideEffect() {
  const HWND window = State().binding.hwnd;
  switch (static_cast<HideEffect>(State().paint.hideEffect)) {
    case HideEffect::ShrinkToCentre: HideShrinkToCentre(window); break;
    case HideEffect::Pulse: HidePulse(window); break;
    case HideEffect::FadeOut: HideFadeOut(window, State().frame.layered, 0); break;
    case HideEffect::CollapseToMiddleY: HideCollapseToMiddleY(window); break;
    case HideEffect::CollapseUp: HideCollapseUp(window); break;
    case HideEffect::CollapseDown: HideCollapseDown(window); break;
    case HideEffect::CollapseLeft: HideCollapseLeft(window); break;
    case HideEffect::CollapseRight: HideCollapseRight(window); break;
    case HideEffect::CollapseToMiddleX: HideCollapseToMiddleX(window); break;
    case HideEffect::Flip3D: HideFlip3D(window); break;
    case HideEffect::TvSwitchOff: HideTvSwitchOff(window); break;
    default: break;
  }
}

}  // namespace tovik
