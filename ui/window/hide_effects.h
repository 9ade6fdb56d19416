// The hide effects a host window plays when it closes (HostWindow::CloseAnimated): each one
// drives the window through the frames of HideEffectFrames (hide_effect_frames.h) with
// UpdateLayeredWindow and leaves it in its last frame; nothing is restored, the window is on
// its way out. They block the UI thread and sleep between frames (EffectSleep).
//
// The window image is the composed image of a library host window ("CK_Fcck" = 1); any other
// window is first taken off the layered style as its effect says and captured from the screen.
#pragma once

#include <windows.h>

#include <cstdint>

#include "services/bytes.h"

namespace tovik {

void HideShrinkToCentre(HWND window);
void HidePulse(HWND window);
// `startDelay` 0 means 80 ms; `layered` 1 leaves the style alone.
void HideFadeOut(HWND window, std::int32_t layered, std::int32_t startDelay);
void HideCollapseToMiddleY(HWND window);
void HideCollapseUp(HWND window);
void HideCollapseDown(HWND window);
void HideCollapseLeft(HWND window);
void HideCollapseRight(HWND window);
void HideCollapseToMiddleX(HWND window);
// The picture shrinks to a line of light that shortens towards the middle.
void HideTvSwitchOff(HWND window);

// The window's current look on the screen (its window DC, whole window rectangle) as BMP
// bytes; empty when the handle is no window.
Bytes CaptureWindowImage(HWND window);

}  // namespace tovik
