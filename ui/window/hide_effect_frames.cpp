/*
 * Turns a hide-effect number and the window's screen rectangle into ten HideFrame records without
 * touching any window. Each frame lowers alpha by 25 and moves or shrinks the rectangle by a tenth
 * of the window's size, or a fiftieth for Pulse. The default sleep after frame i is 20 - i ms;
 * FadeOut, Pulse and the TV switch-off's bar frames set their own.
 */
#include "ui/window/hide_effect_frames.h"

namespace tovik {
namespace {

std::int32_t Trunc(double value) { return static_cast<std::int32_t>(value); }

constexpr int kFrames = 10;
constexpr std::int32_t kAlphaStep = 25;
constexpr std::int32_t kFadeOutDefaultDelay = 80;
constexpr int kTvFirstBarFrame = 8;

}  // namespace

std::vector<HideFrame> HideEffectFrames(std::int32_t effect, const RECT& window,
                                        std::int32_t fadeOutDelay) {
  const auto kind = static_cast<HideEffect>(effect);
  if (effect < 1 || effect > 11 || kind == HideEffect::Flip3D) return {};
  const std::int32_t W = window.right - window.left, H = window.bottom - window.top;
  std::int32_t x = window.left, y = window.top, w = W, h = H, alpha = 255;
  std::int32_t sw = Trunc(W / 10.0), sh = Trunc(H / 10.0);
  // Example: a 500-pixel-wide window pulses by 10 pixels per frame, 5 on each side.
  if (kind == HideEffect::Pulse) sw = Trunc(0.02 * W), sh = Trunc(0.02 * H);
  std::int32_t delay = fadeOutDelay != 0 ? fadeOutDelay : kFadeOutDefaultDelay;

  std::vector<HideFrame> frames;
  for (int i = 1; i <= kFrames; ++i) {
    // After ten steps alpha is 5, not 0; only FadeOut forces 0 on its last frame.
    alpha -= kAlphaStep;
    HideFrame frame;
    DWORD sleep = static_cast<DWORD>(20 - i);
    switch (kind) {
      case HideEffect::ShrinkToCentre:
        x = Trunc(x + sw / 2.0), y = Trunc(y + sh / 2.0), w -= sw, h -= sh;
        break;
      case HideEffect::Pulse:
        if (i <= 5) {
          x = Trunc(x + sw / 2.0), y = Trunc(y + sh / 2.0), w -= sw, h -= sh;
        } else {
          x = Trunc(x - sw / 2.0), y = Trunc(y - sh / 2.0), w += sw, h += sh;
        }
        sleep = static_cast<DWORD>(Trunc(30 - 2.0 * i));
        break;
      case HideEffect::FadeOut:
        if (i == kFrames) alpha = 0;
        // With the default of 80 ms the sleeps are 77, 71, 62, 50, 35 and 17, then 1 for the last
        // four frames.
        delay = Trunc(delay - 3.0 * i);
        if (delay <= 0) delay = 1;
        sleep = static_cast<DWORD>(delay);
        break;
      case HideEffect::CollapseToMiddleY:
      case HideEffect::TvSwitchOff:
        y = Trunc(y + sh / 2.0), h -= sh;
        frame.blend = true;
        break;
      case HideEffect::CollapseUp: h -= sh; break;
      case HideEffect::CollapseDown: y += sh, h -= sh; break;
      case HideEffect::CollapseLeft: w -= sw; break;
      case HideEffect::CollapseRight: x += sw, w -= sw; break;
      case HideEffect::CollapseToMiddleX: x = Trunc(x + sw / 2.0), w -= sw; break;
      default: break;
    }
    frame.drawWidth = w;
    frame.drawHeight = h;
    std::int32_t pushedAlpha = alpha;
    if (kind == HideEffect::TvSwitchOff && i >= kTvFirstBarFrame) {
      // The picture has become a thin line of light that shortens towards the middle.
      h = Trunc(h - h / 3.0);
      // The bar spans the full width W on frame 8, W / 2 on frame 9 and W / 3 on frame 10, while
      // the haze alpha falls through 50, 30 and 10.
      const std::int32_t barWidth = Trunc(static_cast<double>(W) / (i - 7));
      frame.bar = {true, Trunc(210 - 20.0 * i), (W - barWidth) / 2.0f, h / 2.0f,
                   static_cast<float>(barWidth)};
      // The bar frames are pushed fully opaque, whatever the falling alpha has reached.
      pushedAlpha = 255;
      sleep = static_cast<DWORD>(50 - i);
    }
    frame.pushed = {x, y, w, h, pushedAlpha, sleep};
    frames.push_back(frame);
  }
  return frames;
}

}  // namespace tovik
