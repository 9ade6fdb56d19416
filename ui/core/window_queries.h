// Helpers that work on window handles rather than objects: calling a library window's own
// message handler directly, style queries, clipping and refreshing child windows, and the test
// whether a window or control has an active state effect.
#pragma once

#include <windows.h>

#include <optional>

#include "graphics/gdi_helpers.h"

namespace tovik {

// The host's own handler called directly (no window procedure chain, no queue): its result,
// or -1 when the window is no library window. `firstWord` replaces the window as first argument.
LRESULT CallRegisteredHandler(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                              std::optional<HWND> firstWord = std::nullopt);

// For a handler at its entry: true when this message is the CallRegisteredHandler call being
// made now, i.e. it comes from the program itself and not through the window procedure, which
// any process can reach. Requests that store a routine or an index are honoured only then.
// Answers true once per call.
bool TakeDirectCall(HWND window, UINT message);

// 1 when the state effect of the window (control index outside its list) or of the control is
// active, else 0; 0 for a registry index outside the registry.
int HasStateEffect(int registryIndex, int controlIndex);

// 0 when there is no DC, else deletes it and returns 1. The MemoryDc form frees its DIB too.
int DeleteDcIfSet(HDC dc);
int DeleteDcIfSet(MemoryDc& dc);

int WindowIsVisible(HWND window);
// GetAncestor with the flags when they are non-zero, else GetParent.
HWND ParentOrAncestor(HWND window, UINT flags = 0);
// GetWindowLongPtrA by kind: 1 exstyle, 2 instance, 3 id, 4 style, 5 procedure, 6 parent,
// 7 index -26. Any other kind is the fatal run-time error.
LONG_PTR WindowLongByKind(HWND window, int kind);
int HasTransparentStyle(HWND window);
int HasDialogFrame(HWND window);

// Excludes every visible direct child window from the DC's clip region (GetDC of the window
// when no DC is given; the caller releases it). Returns the DC.
HDC ClipOutChildWindows(HWND window, HDC dc = nullptr);
// The child's outer rectangle in its parent's client coordinates.
RECT ChildRectInParent(HWND child);
// Tells every visible library child host (depth first) that the background changed.
void BroadcastBackgroundChanged(HWND window);
// Re-activates and repaints the frames of the visible descendants; with `skipChildHosts` the
// library child hosts of the first level (and what is under them) are left alone.
void RefreshChildFrames(HWND window, bool skipChildHosts = false);

}  // namespace tovik
