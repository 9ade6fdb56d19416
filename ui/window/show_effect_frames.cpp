/*
 * Turns a show-effect number and the window's screen rectangle into ten frames of position, size,
 * alpha and sleep time. Each effect sets a start rectangle and a per-frame growth: a centred 30 %
 * zoom from ZoomStart, or an edge or middle line of zero width or height. The loop then applies
 * that growth once per frame, raises alpha by a fixed step, and snaps the last frame to the full
 * window.
 */
#include "ui/window/show_effect_frames.h"

namespace tovik {
namespace {

// Every conversion of a computed value to a coordinate truncates toward zero.
std::int32_t Trunc(double value) { return static_cast<std::int32_t>(value); }

constexpr int kFrames = 10;
constexpr std::int32_t kAlphaStep = 25;

// A start rectangle, plus the width and height added per frame; sleepFactor times the frame number
// gives each frame's sleep in ms.
struct Start {
  std::int32_t x, y, w, h;
  std::int32_t sw = 0, sh = 0;
  double sleepFactor = 2;
};

// The zoom effects start at 30 % of the window, centred on it.
Start ZoomStart(std::int32_t L, std::int32_t T, std::int32_t W, std::int32_t H, double steps,
                double sleepFactor) {
  Start s{};
  s.w = Trunc(0.3 * W);
  s.h = Trunc(0.3 * H);
  s.x = Trunc(L + (W - s.w) / 2.0);
  s.y = Trunc(T + (H - s.h) / 2.0);
  s.sw = Trunc((W - s.w) / steps);
  s.sh = Trunc((H - s.h) / steps);
  s.sleepFactor = sleepFactor;
  return s;
}

}  // namespace

std::vector<EffectFrame> ShowEffectFrames(std::int32_t effect, const RECT& window) {
  const std::int32_t L = window.left, T = window.top;
  const std::int32_t W = window.right - window.left, H = window.bottom - window.top;
  // Members left out start at zero growth and sleep factor 2, so FadeIn keeps the full rectangle
  // and only its alpha rises.
  Start s{L, T, W, H};
  switch (static_cast<ShowEffect>(effect)) {
    case ShowEffect::ZoomIn: s = ZoomStart(L, T, W, H, 10, 2); break;
    case ShowEffect::FadeIn: s.sleepFactor = 4; break;
    case ShowEffect::ZoomBounce: s = ZoomStart(L, T, W, H, 6, 5); break;
    case ShowEffect::StretchFromLeft: s.w = 0; s.sw = Trunc(W / 10.0); break;
    case ShowEffect::StretchFromRight: s.x = L + W; s.w = 0; s.sw = Trunc(W / 10.0); break;
    case ShowEffect::StretchFromBottom: s.y = T + H; s.h = 0; s.sh = Trunc(H / 10.0); break;
    case ShowEffect::StretchFromTop: s.h = 0; s.sh = Trunc(H / 10.0); break;
    case ShowEffect::OpenFromMiddleY:
      s.h = 0;
      s.y = Trunc(T + H / 2.0);
      s.sh = Trunc(H / 10.0);
      break;
    case ShowEffect::OpenFromMiddleX:
      s.w = 0;
      s.x = Trunc(L + W / 2.0);
      s.sw = Trunc(W / 10.0);
      break;
    // Flip3D, Instant and unknown numbers get no frames at all.
    default:
      return {};
  }

  std::vector<EffectFrame> frames;
  std::int32_t x = s.x, y = s.y, w = s.w, h = s.h, alpha = 0;
  for (int i = 1; i <= kFrames; ++i) {
    // Alpha runs 25, 50, ... 225 over frames 1 to 9.
    alpha += kAlphaStep;
    switch (static_cast<ShowEffect>(effect)) {
      case ShowEffect::ZoomIn:
        // Worked example with L=0, T=0, W=200, H=100: the start is 60 x 30 at (70, 35) with sw=14
        // and sh=7, so frame 1 is 74 x 37 at (63, 31).
        x = Trunc(x - s.sw / 2.0), y = Trunc(y - s.sh / 2.0), w += s.sw, h += s.sh;
        break;
      case ShowEffect::ZoomBounce:
        if (i <= 6) {
          x = Trunc(x - s.sw / 2.0), y = Trunc(y - s.sh / 2.0), w += s.sw, h += s.sh;
          // It overshoots to one pixel short of the full size, then springs back.
          if (i == 6) w = W - 1, h = H - 1;
        } else {
          x += 3, y += 3, w -= 6, h -= 6;
        }
        break;
      case ShowEffect::StretchFromLeft: w += s.sw; break;
      case ShowEffect::StretchFromRight: x -= s.sw, w += s.sw; break;
      case ShowEffect::StretchFromBottom: y -= s.sh, h += s.sh; break;
      case ShowEffect::StretchFromTop: h += s.sh; break;
      case ShowEffect::OpenFromMiddleY: y = Trunc(y - s.sh / 2.0), h += s.sh; break;
      case ShowEffect::OpenFromMiddleX: x = Trunc(x - s.sw / 2.0), w += s.sw; break;
      default: break;
    }
    // Growth is truncated, so nine steps can fall short: StretchFromLeft with W=205 grows 20 a
    // frame to 180 by frame 9, and this snap gives 205 at alpha 255.
    if (i == kFrames) alpha = 255, x = L, y = T, w = W, h = H;
    // FadeIn's factor 4 gives sleeps of 4, 8, ... 40 ms.
    frames.push_back({x, y, w, h, alpha, static_cast<DWORD>(Trunc(s.sleepFactor * i))});
  }
  return frames;
}

}  // namespace tovik
