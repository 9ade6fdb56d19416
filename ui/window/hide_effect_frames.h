// The frames of the hide effects, as numbers: the window's rectangle and alpha per frame, how
// the window image is drawn into the frame, the TV switch-off's light bar, and the sleep after
// each frame. The drawing loop (hide_effects.h) only applies them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "ui/window/show_effect_frames.h"

namespace tovik {

// The numbers held in HostWindow's hideEffect; any other number closes without animation.
enum class HideEffect : std::int32_t {
  ShrinkToCentre = 1, Pulse = 2, FadeOut = 3, CollapseToMiddleY = 4, CollapseUp = 5,
  CollapseDown = 6, CollapseLeft = 7, CollapseRight = 8, CollapseToMiddleX = 9, Flip3D = 10,
  TvSwitchOff = 11,
};

// The last frames of the TV switch-off: the frame is cleared to a white haze and the light bar
// is drawn across it.
struct TvBar {
  bool shown = false;
  std::int32_t hazeAlpha = 0;
  float x = 0, y = 0, width = 0;  // the bar's height is the image's own
  bool operator==(const TvBar&) const = default;
};

struct HideFrame {
  EffectFrame pushed;  // what UpdateLayeredWindow gets
  // The whole window image is scaled into drawWidth x drawHeight at the frame's top-left,
  // copied, or blended over what earlier frames left there.
  std::int32_t drawWidth = 0, drawHeight = 0;
  bool blend = false;
  TvBar bar;
};

// The ten frames of a hide effect other than the flip for a window whose screen rectangle is
// `window`; FadeOut starts its sleeps from `fadeOutDelay` (0 means 80 ms). Empty for the flip
// and for numbers that are no hide effect.
std::vector<HideFrame> HideEffectFrames(std::int32_t effect, const RECT& window,
                                        std::int32_t fadeOutDelay = 0);

}  // namespace tovik
