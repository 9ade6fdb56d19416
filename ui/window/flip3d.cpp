/*
 * Drives the 3D flip of a window. ShowFlip3D and HideFlip3D compose the window into an image, give
 * the window the layered style where needed, and hand the image to FlipWindow3D. For each frame,
 * FlipWindow3D gets the geometry from ComputeFlipFrame, draws the strips, then pushes the frame
 * and sleeps through the effect hooks. Windows whose CK_Fcck property is 0 are not animated.
 */
#include "ui/window/flip3d.h"

#include "ui/core/window_property.h"
#include "ui/core/window_queries.h"
#include "ui/render/dc_blend.h"
#include "ui/window/effect_timing.h"
#include "ui/window/flip3d_geometry.h"
#include "ui/render/window_compose.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {

void FlipWindow3D(HWND window, std::int32_t width, std::int32_t height, HDC source,
                  std::int32_t hide) {
  for (int i = 1; i <= kFlipFrames; ++i) {
    const FlipFrame frame = ComputeFlipFrame(width, height, i, hide != 0);
    // The image squeezed to the projected width, so each strip is a plain column copy that is
    // only stretched vertically.
    MemoryDc squeezed = CreateDibDc(frame.projectedWidth, height);
    BlendDcPerPixel(squeezed.Get(), {0, 0, frame.projectedWidth, height}, source,
                    {0, 0, width, height}, 255);
    MemoryDc image = CreateDibDc(width, height);
    const BLENDFUNCTION blend = MakeBlendFunction(frame.alpha);
    for (const FlipStrip& strip : frame.strips) {
      // Each strip stretches its run of squeezed columns, taken at full height, to the strip's
      // height, at the frame's constant alpha combined with per-pixel source alpha.
      GdiAlphaBlend(image.Get(), strip.x, strip.y, strip.width, strip.height, squeezed.Get(),
                    strip.sourceX, 0, strip.width, height, blend);
    }
    PushEffectFrame(window, image.Get());
    // Both per-frame DCs are released before the sleep, so only the source image lives across all
    // twenty frames.
    image.Reset();
    squeezed.Reset();
    EffectSleep(frame.sleepMs);
  }
}

void ShowFlip3D(HWND window, std::int32_t layered) {
  if (Property(window, "CK_Fcck") == 0) return;
  RECT client = {};
  GetClientRect(window, &client);
  // Frames are pushed as layered images, so a window that is not layered yet gets the style first.
  if (layered == 0) SetLayeredStyle(window, 0);
  MemoryDc source = ComposeWindowImage(window);
  FlipWindow3D(window, client.right, client.bottom, source.Get(), 0);
  // Only 1 ends on the full, unturned image; 0 and any other value remove the style and repaint
  // normally.
  if (layered == 1) {
    PushEffectFrame(window, source.Get());
  } else {
    ClearLayeredStyle(window);
    InvalidateRect(window, nullptr, FALSE);
  }
}

void HideFlip3D(HWND window) {
  if (Property(window, "CK_Fcck") == 0) return;
  RECT client = {};
  GetClientRect(window, &client);
  if (HasTransparentStyle(window) == 0) SetLayeredStyle(window, 0);
  MemoryDc source = ComposeWindowImage(window);
  FlipWindow3D(window, client.right, client.bottom, source.Get(), 1);
}

}  // namespace tovik
