// How the show and hide effects wait between frames and push a frame to the screen.
//
// The effects block the UI thread on purpose: they sleep between frames and pump nothing. The
// wait and the push go through these two functions so that a caller can swap the wait (tests
// record the sleeps instead of spending them) and watch every frame that is pushed.
#pragma once

#include <windows.h>

#include <functional>

#include "graphics/gdi_helpers.h"

namespace tovik {

// One frame an effect put on a layered window: the frame image and what UpdateLayeredWindow
// was given (a value left out means the window's own position, size or alpha 255).
struct EffectFramePushed {
  HWND window = nullptr;
  HDC frame = nullptr;
  LayeredPresentOptions options;
};

struct EffectHooks {
  std::function<void(DWORD)> sleep;                        // empty: Sleep
  std::function<void(const EffectFramePushed&)> framePushed;  // called after each push
};

// Installs the hooks for every later effect; returns the ones in place before.
EffectHooks SetEffectHooks(EffectHooks hooks);

void EffectSleep(DWORD milliseconds);
// PresentLayeredWindow, then the observer.
void PushEffectFrame(HWND window, HDC frame, const LayeredPresentOptions& options = {});

}  // namespace tovik
