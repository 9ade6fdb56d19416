// The frames of the show effects, as numbers: where the window stands, how large it is and how
// opaque, and how long the effect sleeps after each frame. The drawing loop (show_effects.h)
// only applies them, so the animation can be checked without a window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tovik {

// The numbers held in HostWindow's showEffect; any other number means no animation.
enum class ShowEffect : std::int32_t {
  ZoomIn = 1, FadeIn = 2, ZoomBounce = 3, StretchFromLeft = 4, StretchFromRight = 5,
  StretchFromBottom = 6, StretchFromTop = 7, OpenFromMiddleY = 8, OpenFromMiddleX = 9,
  Flip3D = 10, Instant = 11,
};

// One frame pushed with UpdateLayeredWindow: the window at (x, y) sized width x height, showing
// the whole window image scaled into that size at constant alpha `alpha`.
struct EffectFrame {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t alpha = 255;
  DWORD sleepMs = 0;  // after the push
  bool operator==(const EffectFrame&) const = default;
};

// The ten frames of a scaling or fading show effect (ZoomIn to OpenFromMiddleX) for a window
// whose screen rectangle is `window`; empty for any other effect. Frame 10 is always the whole
// window at its own rectangle at alpha 255.
std::vector<EffectFrame> ShowEffectFrames(std::int32_t effect, const RECT& window);

}  // namespace tovik
