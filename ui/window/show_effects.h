// The show effects a host window plays on its first paint: each one drives the window through
// the frames of ShowEffectFrames (show_effect_frames.h), pushed with UpdateLayeredWindow, and
// leaves it showing its whole image at its own rectangle. They block the UI thread and sleep
// between frames (EffectSleep) without pumping messages.
//
// `layered` is the window's layered switch: 1 when it is already presented with
// UpdateLayeredWindow; with 0 the window is made layered for the animation only, then handed
// back to plain painting (WS_EX_LAYERED removed, window invalidated).
#pragma once

#include <windows.h>

#include <cstdint>

namespace tovik {

void ShowZoomIn(HWND window, std::int32_t layered);
void ShowFadeIn(HWND window, std::int32_t layered);
void ShowZoomBounce(HWND window, std::int32_t layered);
void ShowStretchFromLeft(HWND window, std::int32_t layered);
void ShowStretchFromRight(HWND window, std::int32_t layered);
void ShowStretchFromBottom(HWND window, std::int32_t layered);
void ShowStretchFromTop(HWND window, std::int32_t layered);
void ShowOpenFromMiddleY(HWND window, std::int32_t layered);
void ShowOpenFromMiddleX(HWND window, std::int32_t layered);
// One push of the whole image at full alpha; the style is left as it is, so a plain window
// shows through its own paint.
void ShowInstant(HWND window, std::int32_t layered);

}  // namespace tovik
