// The composed window as encoded image bytes, and pixel queries on the composed image.
#include "ui/window/host_window.h"

#include "graphics/gdiplus_holders.h"
#include "graphics/image_encoding.h"
#include "ui/core/window_property.h"
#include "ui/core/window_registry.h"
#include "ui/render/area_encoding.h"
#include "ui/render/dc_blend.h"
#include "ui/render/window_compose.h"

namespace tovik {
namespace {

// StoreComposite keeps this cache up to date.
HDC CompositeCache(HWND window) { return reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")); }

COLORREF PixelOfFreshImage(HWND window, int x, int y) {
  // A new image is composed on every call and released when the call ends.
  MemoryDc image = ComposeWindowImage(window);
  return GetPixel(image.Get(), x, y);
}

}  // namespace

Bytes HostWindow::Snapshot(const WindowSnapshotOptions& options) {
  const int windowWidth = fields_.size.windowWidth;
  const int windowHeight = fields_.size.windowHeight;
  const int width = options.width.value_or(windowWidth);
  const int height = options.height.value_or(windowHeight);
  const MemoryDc composite = ComposeWindowImage(fields_.binding.hwnd);
  const EncoderParameterList noParameters;
  // The source is always the stored window size; the options only scale the output, e.g. a 200x100
  // window with width 100 alone encodes 100x100.
  return EncodeScaledArea(composite.Get(), RECT{0, 0, windowWidth, windowHeight}, width, height,
                          options.format, &noParameters);
}

COLORREF HostWindow::PixelAt(int x, int y) {
  const HWND window = fields_.binding.hwnd;
  if (!WindowRecordOf(window)) return CLR_INVALID;
  const HWND owner = fields_.binding.ownerWindow;
  // A child host of a layered owner samples the owner's fresh image with x and y unchanged.
  if (fields_.binding.isChildHost && Property(owner, "FC_Jytm") == 1) {
    return PixelOfFreshImage(owner, x, y);
  }
  if (fields_.frame.layered && !fields_.binding.isChildHost) {
    return PixelOfFreshImage(window, x, y);
  }
  // CLR_INVALID is returned only when the window has no record; otherwise this reads the composite
  // cache.
  return GetPixel(CompositeCache(window), x, y);
}

std::int32_t HostWindow::IsTransparentAt(int x, int y) {
  // A pixel value of 0, which is what a cleared buffer holds, counts as transparent; unlike
  // PixelAt there is no record check.
  return GetPixel(CompositeCache(fields_.binding.hwnd), x, y) == 0 ? 1 : 0;
}

}  // namespace tovik
