// The 3D flip of a host window, shown or hidden: twenty frames of the window image turning about
// its vertical axis, each drawn from ComputeFlipFrame (flip3d_geometry.h) into a layered window.
// Only library host windows ("CK_Fcck" = 1) flip; other windows are left alone.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tovik {

// The show: the window turns in and ends showing its whole image (layered = 1) or is handed
// back to plain painting (layered = 0, WS_EX_LAYERED removed and the window invalidated).
void ShowFlip3D(HWND window, std::int32_t layered);
// The hide: the window turns away; nothing is restored, the window is about to go.
void HideFlip3D(HWND window);
// Plays the twenty frames from `source`, the window image at width x height (read, never
// deleted).
void FlipWindow3D(HWND window, std::int32_t width, std::int32_t height, HDC source,
                  std::int32_t hide = 0);

}  // namespace tovik
