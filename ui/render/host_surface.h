// What composing and presenting need of a host window's object, without the window itself:
// the composite cache it keeps and its own composition of an update. The host window, which
// sits above the controls and this drawing code, implements it; the object registered for a
// window is found as one by its handle.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/gdi_helpers.h"
#include "ui/render/window_compose.h"

namespace tovik {

// The window's composed image ("Fcsx_gycj"), lent by its owner.
struct SurfaceCache {
  MemoryDc& dc;
  SIZE& size;      // of dc's DIB
  RECT& unpushed;  // what dc changed since a layered push last put it on screen
};

class HostSurface {
 public:
  virtual ~HostSurface() = default;
  virtual SurfaceCache Composite() = 0;
  // Composes one control's area (its index) or an area of the window (`area`) into the
  // composite cache; the result's dc is null when nothing was composed.
  virtual ComposedArea ComposeForUpdate(std::int32_t controlIndex, const RECT* area) = 0;
  // True while the window is between a size it was told of and the size it has: an image made
  // for the one must not reach the screen in the other's rectangle.
  virtual bool PresentHeld() { return false; }
};

// The registered object of the window as a surface; null for a window without one.
HostSurface* HostSurfaceOf(HWND window);

}  // namespace tovik
