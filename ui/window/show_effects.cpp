/*
 * Plays a host window's show effect: PlayShowEffect maps the effect number to one routine, and
 * each scaling or fading routine goes through RunShowFrames. That function composes the window
 * image and asks ShowEffectFrames for the frames. For each frame it scales the image into a DIB,
 * pushes it with PushEffectFrame and then sleeps. A window whose layered switch is 0 gets the
 * layered style only for the animation and is repainted afterwards. ShowInstant pushes a single
 * unscaled frame at full alpha.
 */
#include "ui/window/show_effects.h"

#include <iterator>

#include "ui/core/window_property.h"
#include "ui/core/window_queries.h"
#include "ui/render/dc_blend.h"
#include "ui/window/effect_timing.h"
#include "ui/window/flip3d.h"
#include "ui/window/host_window.h"
#include "ui/window/show_effect_frames.h"
#include "ui/render/window_compose.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {
namespace {

// The image ZoomBounce animates: the composed window, or for a window that is no library host
// the DC left in "CK_Ggcj", which the effect takes over (and the property is cleared, so the
// deleted DC is not found there again).
HDC TakeZoomBounceSource(HWND window, MemoryDc& composed) {
  // TakeRecordForWindow sets "CK_Fcck" to 1; with that value the image is composed here rather
  // than taken from a property.
  if (Property(window, "CK_Fcck") == 1) {
    composed = ComposeWindowImage(window);
    return composed.Get();
  }
  // RemovePropA hands back the stored handle and drops the property in one call; when there is no
  // property, the source is null.
  auto dc = reinterpret_cast<HDC>(RemovePropA(window, "CK_Ggcj"));
  return dc;
}

void RunShowFrames(HWND window, std::int32_t layered, ShowEffect effect) {
  RECT client = {};
  GetClientRect(window, &client);
  MemoryDc composed;
  HDC source = nullptr;
  if (effect == ShowEffect::ZoomBounce) {
    source = TakeZoomBounceSource(window, composed);
  } else {
    composed = ComposeWindowImage(window);
    source = composed.Get();
  }
  MemoryDc frame = CreateDibDc(client.right, client.bottom);
  // Dropping rows and columns keeps premultiplied pixels valid; the default mode ANDs them.
  SetStretchBltMode(frame.Get(), COLORONCOLOR);
  RECT rect = {};
  GetWindowRect(window, &rect);
  const int W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (layered == 0) SetLayeredStyle(window, 0);
  // Every frame scales the whole W x H window image into the top-left f.width x f.height of the
  // DIB.
  for (const EffectFrame& f : ShowEffectFrames(static_cast<std::int32_t>(effect), rect)) {
    StretchBlt(frame.Get(), 0, 0, f.width, f.height, source, 0, 0, W, H, SRCCOPY);
    PushEffectFrame(window, frame.Get(),
                    {.alpha = static_cast<BYTE>(f.alpha), .x = f.x, .y = f.y, .width = f.width,
                     .height = f.height});
    EffectSleep(f.sleepMs);
  }
  frame.Reset();
  // A DC taken from "CK_Ggcj" is not held by `composed`, so it is deleted here; a composed image
  // goes through its MemoryDc instead.
  if (!composed) DeleteDcIfSet(source);
  composed.Reset();
  // The style comes off only after the last push, and the invalidation makes the window paint
  // itself normally again.
  if (layered == 0) {
    ClearLayeredStyle(window);
    InvalidateRect(window, nullptr, FALSE);
  }
}

}  // namespace

void ShowZoomIn(HWND window, std::int32_t layered) {
  RunShowFrames(window, layered, ShowEffect::ZoomIn);
}
void ShowFadeIn(HWND window, std::int32_t layered) {
  RunShowFrames(window, layered, ShowEffect::FadeIn);
}
void ShowZoomBounce(HWND window, std::int32_t layered) {
  RunShowFrames(window, layered, ShowEffect::ZoomBounce);
}
void ShowStretchFromLeft(HWND window, std::int32_t layered) {
  RunShowFrames(window, layered, ShowEffect::StretchFromLeft);
}
void ShowStretchFromRight(HWND window, std::int32_t layered) {
  RunShowFrames(window, layered, ShowEffect::StretchFromRight);
}
void ShowStretchFromBottom(HWND window, std::int32_t layered) {
  RunShowFrames(window, layered, ShowEffect::StretchFromBottom);
}
void ShowStretchFromTop(HWND window, std::int32_t layered) {
  RunShowFrames(window, layered, ShowEffect::StretchFromTop);
}
void ShowOpenFromMiddleY(HWND window, std::int32_t layered) {
  RunShowFrames(window, layered, ShowEffect::OpenFromMiddleY);
}
void ShowOpenFromMiddleX(HWND window, std::int32_t layered) {
  RunShowFrames(window, layered, ShowEffect::OpenFromMiddleX);
}

void ShowInstant(HWND window, std::int32_t) {
  RECT client = {};
  GetClientRect(window, &client);
  MemoryDc source = ComposeWindowImage(window);
  MemoryDc frame = CreateDibDc(client.right, client.bottom);
  RECT rect = {};
  GetWindowRect(window, &rect);
  const int W = rect.right - rect.left, H = rect.bottom - rect.top;
  // Source and destination sizes match, so this is a plain copy; the layered switch is ignored.
  StretchBlt(frame.Get(), 0, 0, W, H, source.Get(), 0, 0, W, H, SRCCOPY);
  PushEffectFrame(window, frame.Get(),
                  {.alpha = 255, .x = rect.left, .y = rect.top, .width = W, .height = H});
}

void HostWindow::PlayShowEffect(std::optional<std::int32_t> effect) {
  using Routine = void (*)(HWND, std::int32_t);
  // The entries follow ShowEffect's values 1 to 11, so effect n runs entry n - 1.
  static constexpr Routine kRoutines[] = {
      ShowZoomIn,          ShowFadeIn,         ShowZoomBounce,      ShowStretchFromLeft,
      ShowStretchFromRight, ShowStretchFromBottom, ShowStretchFromTop, ShowOpenFromMiddleY,
      ShowOpenFromMiddleX, ShowFlip3D,         ShowInstant,
  };
  // With no effect given, FadeIn (2) plays; a number outside 1 to 11, such as 0 or 12, skips the
  // animation and only refreshes.
  const std::int32_t chosen = effect.value_or(static_cast<std::int32_t>(ShowEffect::FadeIn));
  if (chosen < 1 || chosen > static_cast<std::int32_t>(std::size(kRoutines))) {
    Refresh(0);
    return;
  }
  kRoutines[chosen - 1](State().binding.hwnd, State().frame.layered);
}

}  // namespace tovik
