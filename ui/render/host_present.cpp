#include "ui/render/host_present.h"
#include "ui/core/window_property.h"
#include "ui/core/window_registry.h"
#include "ui/render/host_surface.h"

namespace tovik {
HDC GetWindowDcWithoutChildren(HWND window) {
  HDC dc = GetWindowDC(window);
  RECT outer = {};
  GetWindowRect(window, &outer);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT r = {};
    GetWindowRect(child, &r);
    OffsetRect(&r, -outer.left, -outer.top);
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  return dc;
}

namespace {

// True when the image reached the window.
bool Push(HWND window, HDC image, SIZE size, const RECT* dirty, const POINT* to) {
  HostSurface* owner = HostSurfaceOf(window);
  if (!to && owner && owner->PresentHeld()) {
    owner->Composite().unpushed = RECT{0, 0, size.cx, size.cy};
    return false;
  }
  const bool cache = owner && owner->Composite().dc && image == owner->Composite().dc.Get();
  RECT area = {};
  if (dirty) {
    area = *dirty;
    // What the cache changed since its last push goes too: the screen must show all of it.
    if (cache) UnionRect(&area, dirty, &owner->Composite().unpushed);
    if (IsRectEmpty(&area)) return true;
    dirty = &area;
  }
  RECT rect = {};
  GetWindowRect(window, &rect);
  POINT position = to ? *to : POINT{rect.left, rect.top};
  POINT origin = {0, 0};
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UPDATELAYEREDWINDOWINFO info = {};
  info.cbSize = sizeof info;
  info.pptDst = &position;
  info.psize = &size;
  info.hdcSrc = image;
  info.pptSrc = &origin;
  info.pblend = &blend;
  info.dwFlags = ULW_ALPHA;
  info.prcDirty = dirty;
  BOOL pushed = UpdateLayeredWindowIndirect(window, &info);
  if (!pushed && dirty) {
    // A window whose size changed since the image was made refuses a dirty rectangle.
    info.prcDirty = nullptr;
    pushed = UpdateLayeredWindowIndirect(window, &info);
  }
  if (owner && pushed) {
    // Another image on screen leaves all of the cache to push again.
    owner->Composite().unpushed = cache ? RECT{} : RECT{0, 0, size.cx, size.cy};
  }
  return pushed != FALSE;
}

}  // namespace

void PushLayered(HWND window, HDC image, SIZE size, const RECT* dirty) {
  Push(window, image, size, dirty, nullptr);
}

bool PresentCompositionResized(HWND window, const RECT& next) {
  const SIZE size = {next.right - next.left, next.bottom - next.top};
  const ComposeOptions options = WithFadeOf(window, {.size = size});
  ComposedArea composed = ComposeInPlace(window, options);
  MemoryDc uncached;
  if (!composed.dc) {
    uncached = ComposeWindowImage(window, options);
    composed.dc = uncached.Get();
  }
  if (!composed.dc || composed.size.cx != size.cx || composed.size.cy != size.cy) return false;
  // Place, size and picture in one call: the window must not move before its new picture
  // arrives, or the display would show the old one at the new place; nor is anything pushed
  // ahead of it, which the screen would show as a frame of its own.
  const POINT to = {next.left, next.top};
  return Push(window, composed.dc, size, nullptr, &to);
}

void BlitToWindow(HWND window, HDC image, const RECT& area) {
  HDC dc = GetWindowDcWithoutChildren(window);
  BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, image,
         area.left, area.top, SRCCOPY);
  ReleaseDC(window, dc);
}

void PresentComposition(HWND window, const ComposeOptions& options) {
  const bool partial = options.rect.has_value() || options.control.has_value();
  ComposedArea composed = ComposeInPlace(window, WithFadeOf(window, options));
  MemoryDc uncached;
  if (!composed.dc) {
    uncached = ComposeWindowImage(window, WithFadeOf(window, options));
    composed.dc = uncached.Get();
  }
  if (!composed.dc) return;
  if (Property(window, "FC_Jytm") == 1) {
    PushLayered(window, composed.dc, composed.size, partial ? &composed.area : nullptr);
  } else if (!IsRectEmpty(&composed.area)) {
    BlitToWindow(window, composed.dc, composed.area);
  }
}

}  // namespace tovik
