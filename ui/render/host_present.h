// Putting a composed window image on screen: pushed to a layered window, blitted into a plain
// one. A partial composition is pushed with its dirty rectangle, which leaves the rest of the
// window's screen image as it was, the same screen a whole push of the cache gives.
#pragma once

#include <windows.h>

#include <optional>

#include "ui/render/window_compose.h"

namespace tovik {

// GetWindowDC with every visible child window clipped out; the caller releases it.
HDC GetWindowDcWithoutChildren(HWND window);
// UpdateLayeredWindowIndirect of the image at alpha 255 at the window's position and size;
// with `dirty`, only that part of the screen image is replaced (an empty one replaces
// nothing). A dirty push of the window's composite cache also carries what the cache changed
// since its last push.
void PushLayered(HWND window, HDC image, SIZE size, const RECT* dirty = nullptr);
// BitBlt of the image's area into the window (children clipped out).
void BlitToWindow(HWND window, HDC image, const RECT& area);
// Composes the window (with its fade) for the options and puts what changed on screen: pushed
// when "FC_Jytm" is 1, else blitted. The partial update of a control or rectangle.
void PresentComposition(HWND window, const ComposeOptions& options = {});
// The whole composition pushed with the rectangle the window is about to take: its new size,
// position and image reach the window system in one call, held presents or not. True when they did:
// the window then has that rectangle already.
bool PresentCompositionResized(HWND window, const RECT& next);

}  // namespace tovik
