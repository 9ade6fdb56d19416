// Composing a host window's image: the rendered background ("Fcsx_bjcj"), an old background
// during a cross-fade, each shown control's buffer clipped to its ancestors and, in a layered
// window, the embedded library child windows, composed the same way.
//
// The window keeps its last composition as the composite cache ("Fcsx_gycj", owned by the
// HostWindow object). A composition for a control or a rectangle redraws only that area, and
// does it in the cache itself: the cache is cleared there and drawn again, everything else
// stays as it was. ComposeInPlace is that step and returns the cache, which the present
// routines push as is; ComposeWindowImage hands the caller a copy of its own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "graphics/gdi_helpers.h"

namespace tovik {

struct ComposeOptions {
  std::optional<HDC> oldBackground = std::nullopt;  // cross-fade: drawn under the background
  std::optional<std::int32_t> alpha = std::nullopt;  // of the background, 255
  std::optional<std::int32_t> control = std::nullopt;  // only this control's area
  std::optional<RECT> rect = std::nullopt;  // only this area (window coordinates); wins
  // The image's size: the window's outer size when not given. A window about to take another
  // size composes at that one before it has it.
  std::optional<SIZE> size = std::nullopt;
};

// The options that compose the window with its running cross-fade ("Fc_Bjjbz"), if any.
ComposeOptions WithFadeOf(HWND window, ComposeOptions options = {});

struct ComposedArea {
  HDC dc = nullptr;  // the window's composite cache; not the caller's
  RECT area{};       // what was drawn again (the whole image in full mode)
  SIZE size{};       // the image: the window's outer size
};
// Composes into the window's cache. dc is null for a library window without a HostWindow
// object (no cache to keep) and for a window that is not registered.
ComposedArea ComposeInPlace(HWND window, const ComposeOptions& options = {});
// A new image of the whole window, the caller's. Empty for a window that is not registered.
MemoryDc ComposeWindowImage(HWND window, const ComposeOptions& options = {});

// Paints into `dc` what lies under a child host in its ancestors' backgrounds.
void DrawParentBackground(HWND window, HDC dc);
// Narrows the DC's clip region to what the control may show: its ancestors' rectangles (less
// their child clip inset, rounded by their radius) and the window's rounded border area.
void ClipToControlAncestors(HWND window, std::int32_t control, HDC dc,
                            std::optional<RECT> rect = std::nullopt);
// The window's rectangle relative to the parent's top-left corner, cut to the parent (parent
// not given: GetParent).
RECT RectClippedToParent(HWND window, std::optional<HWND> parent = std::nullopt);
// The window's screen rectangle less the other window's top-left corner.
RECT RectRelativeToWindow(HWND window, HWND other);
// The window's top-left corner in its parent's client coordinates; 0 when GetWindowRect fails.
int WindowOriginInParent(HWND window, int* x, int* y);
// Width and height of the DIB selected into a DC; 0 x 0 when none.
SIZE DcImageSize(HDC dc);

}  // namespace tovik
