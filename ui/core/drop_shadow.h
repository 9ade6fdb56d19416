// Drop shadows for any top-level window: a layered, click-through "Morwa.Shadow" window owned
// by the shadowed window, kept around it grown by the shadow size on every side.
//
// The shadowed window is subclassed with SetWindowSubclass, so subclasses installed before or
// after it stay intact when it goes; everything else lives in window properties
// ("Morwa.WndShadow" and its ".Proc", the subclass mark, on the window, ".Color" and ".Size" on the
// shadow), so no object has to outlive anything. The shadow is s rings of one colour whose
// alpha rises toward the window, or for sizes 5 and 10 without a colour one of the two built-in
// images drawn in nine slices. The ring alpha and corner radius are shared by every shadow and
// read at each repaint.
#pragma once

#include <windows.h>

#include <optional>

#include "graphics/gdiplus_holders.h"

namespace tovik {

struct DropShadowGlobals {
  int maxAlpha = 100;      // the innermost ring's alpha is the largest multiple of the step below it
  int cornerRadius = 4;
};
DropShadowGlobals& DropShadowSettings();

struct DropShadowOptions {
  std::optional<COLORREF> color = std::nullopt;   // 0: the built-in images for sizes 5 and 10
  std::optional<int> size = std::nullopt;         // 5; below 1 removes the shadow
  std::optional<int> maxAlpha = std::nullopt;     // 100
  std::optional<int> cornerRadius = std::nullopt; // 4
};

// 1 when a shadow is in place, else 0. The shared alpha and radius are set first, always.
int SetDropShadow(HWND window, const DropShadowOptions& options = {});
// The window's shadow window (existing or new), nullptr on failure.
HWND CreateDropShadowWindow(HWND window);
int RegisterDropShadowClass(const char* name);
// Places, shows or hides and repaints the shadow; visibility not given: the window's own.
void UpdateDropShadow(HWND window, std::optional<int> visible = std::nullopt);
// Repaints the shadow at that size (0: the shadow window's own size).
void RenderDropShadow(HWND window, int width = 0, int height = 0);
// Draws the shadow into a DC holding a 32-bit DIB of width x height.
void PaintDropShadow(HWND shadow, HDC dc, int width, int height);

// Nine slices of the image over (x, y, width, height): corners unscaled, edges stretched along
// their length. Margins (left, top, right, bottom), right and bottom being where the right
// column and bottom row begin in the image; not given: corners of 20, 10 or 5 by image size.
void DrawNineSliceImage(GpGraphics* graphics, GpImage* image, int x, int y, REAL width,
                        REAL height, const std::optional<RECT>& margins = std::nullopt);
ARGB ColorRefToArgb(COLORREF colour, int alpha);
// A rounded rectangle of corner radius 1..100 (0 or below: a plain rectangle).
GdiplusPtr<GpPath> NewRoundRectPath(REAL x, REAL y, REAL width, REAL height, int radius);

// The subclass (SetWindowSubclass) of a shadowed window.
LRESULT CALLBACK DropShadowSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR data);
LRESULT DropShadowOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallPreviousShadowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DropShadowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DropShadowDefProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tovik
