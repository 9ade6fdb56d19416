/*
 * Composes a window's image from its registered record: the redrawn region is cleared, then the
 * under-background (the parent chain, or the old fade image), the window's own background, every
 * shown control buffer in draw order then topmost order and, for a window whose "FC_Jytm" is 1,
 * its child windows are blended in, all clipped to the region. ComposeInPlace composes into the
 * host surface's composite cache, recreating it on a size change and widening its unpushed
 * rectangle; ComposeWindowImage returns a copy, or composes into a new DC for a window without a
 * host surface. Shared images and settings are window properties fetched by name.
 */
#include "ui/render/window_compose.h"
#include "ui/core/window_property.h"

#include <algorithm>
#include <vector>

#include "ui/core/window_registry.h"
#include "ui/render/dc_blend.h"
#include "ui/render/host_surface.h"
#include "ui/render/window_style_helpers.h"

namespace tovik {
namespace {

HDC PropertyDc(HWND window, const char* name) {
  // The property's handle value is taken as a DC; GetPropA gives null when it is not set.
  return reinterpret_cast<HDC>(GetPropA(window, name));
}

// Blends the source's area starting at `from` into `to`, both cut to what the source holds:
// an area reaching past the source would make the whole blend fail.
void BlendWithin(HDC destination, RECT to, HDC source, POINT from, BYTE alpha) {
  if (!source) return;
  const SIZE size = DcImageSize(source);
  RECT available = {0, 0, size.cx, size.cy};
  // Example: source 100x50, to {10, 10, 60, 40}, from (80, 20): wanted is {80, 20, 130, 50}, part
  // {80, 20, 100, 50}, dx -70 and dy -10, so a 20x30 area lands at (10, 10).
  RECT wanted = {from.x, from.y, from.x + to.right - to.left, from.y + to.bottom - to.top};
  RECT part = {};
  // No overlap, such as a starting point past the source, draws nothing.
  if (!IntersectRect(&part, &wanted, &available)) return;
  const int dx = to.left - from.x, dy = to.top - from.y;
  const int width = part.right - part.left, height = part.bottom - part.top;
  BlendDcPerPixel(destination, {part.left + dx, part.top + dy, width, height}, source,
                  {part.left, part.top, width, height}, alpha);
}

RECT ControlArea(const ControlRecord& control) {
  RECT area = control.rect;
  // Right and bottom grow by twice the state-effect size to cover the effect image; rect {10, 10,
  // 50, 30} with size 3 gives {10, 10, 56, 36}.
  area.right += 2 * control.stateEffect.size;
  area.bottom += 2 * control.stateEffect.size;
  return area;
}

// The area a composition draws again; `partial` tells whether it is less than the whole.
RECT UpdateRegion(WindowRecord& record, const ComposeOptions& options, SIZE size, bool* partial) {
  *partial = options.rect.has_value() || options.control.has_value();
  RECT region = {0, 0, size.cx, size.cy};
  if (options.rect) {
    region = *options.rect;
  } else if (options.control) {
    const ControlRecord* control = record.Control(*options.control);
    // An unknown control index gives an empty region, so nothing is drawn again.
    region = control ? ControlArea(*control) : RECT{};
  }
  // Clamped to the image: {-5, 10, 300, 20} in a 200x100 image becomes {0, 10, 200, 20}; a region
  // wholly right of the image, {250, 0, 300, 10}, collapses to zero width at 250.
  region.left = std::max<LONG>(region.left, 0);
  region.top = std::max<LONG>(region.top, 0);
  region.right = std::min<LONG>(region.right, size.cx);
  region.bottom = std::min<LONG>(region.bottom, size.cy);
  if (region.right < region.left) region.right = region.left;
  if (region.bottom < region.top) region.bottom = region.top;
  return region;
}

SIZE OuterSize(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  // The outer window rectangle, non-client area included, sets the default image size.
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// A new image starts transparent, and so does the area drawn again.
void ClearArea(HDC dc, const RECT& area) {
  // BLACKNESS sets the area's pixels to zero, which in a premultiplied 32-bit image is fully
  // transparent.
  PatBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, BLACKNESS);
}

void DrawControls(HWND window, WindowRecord& record, HDC dc, HRGN clip, const RECT& region) {
  // Topmost controls come after the draw order, so they are blended last and end up above the
  // others.
  for (const Array<std::int32_t>* list : {&record.drawOrder, &record.topmostControls}) {
    for (std::int32_t index : *list) {
      const ControlRecord* control = index != 0 ? record.Control(index) : nullptr;
      // Index 0, a missing record, a control without a buffer and any control whose shown is not 1
      // are skipped.
      if (!control || !control->bufferDc || control->shown != 1) continue;
      const RECT area = ControlArea(*control);
      RECT visible = {};
      if (!IntersectRect(&visible, &area, &region)) continue;
      // The clip is reset to the region before each control because ClipToControlAncestors ANDs
      // regions into it and would otherwise narrow every later control too.
      SelectClipRgn(dc, clip);
      ClipToControlAncestors(window, index, dc);
      // A control left of or above the window shows from inside its buffer.
      BlendWithin(dc, visible, control->bufferDc,
                  {visible.left - area.left, visible.top - area.top}, 255);
    }
  }
  // Leaves the region clip selected for the child-window pass that follows.
  SelectClipRgn(dc, clip);
}

void DrawChildWindows(HWND window, WindowRecord& record, HDC dc, const RECT& region,
                      bool partial) {
  for (HWND child : record.childWindows) {
    if (!IsWindowVisible(child)) continue;
    const RECT visible = RectClippedToParent(child);
    const RECT placement = RectRelativeToWindow(child, window);
    const RECT offset = WindowRectInParent(child);
    // For a child reaching left of or above its parent, the hidden part is skipped in its image:
    // an offset of -12 starts the source at x 12.
    const int sourceX = offset.left < 0 ? -offset.left : 0;
    const int sourceY = offset.top < 0 ? -offset.top : 0;
    HDC image = nullptr;
    MemoryDc uncached;
    RECT inside = {};
    // A whole composition composes every visible child again; a partial one composes only children
    // overlapping the region, with the overlap moved into the child's own coordinates, and the
    // others contribute their published composite unchanged.
    if (!partial || IntersectRect(&inside, &placement, &region)) {
      ComposeOptions options;
      if (partial) {
        OffsetRect(&inside, -placement.left, -placement.top);
        options.rect = inside;
      }
      // A child with a host surface composes into its own cache; otherwise a temporary image is
      // made and uncached keeps it alive until the blend.
      image = ComposeInPlace(child, options).dc;
      if (!image) {
        uncached = ComposeWindowImage(child, options);
        image = uncached.Get();
      }
    } else {
      image = PropertyDc(child, "Fcsx_gycj");
    }
    // The destination starts at the placement shifted past the hidden part and is as large as the
    // part visible in the parent.
    const RECT to = {placement.left + sourceX, placement.top + sourceY,
                     placement.left + sourceX + (visible.right - visible.left),
                     placement.top + sourceY + (visible.bottom - visible.top)};
    BlendWithin(dc, to, image, {sourceX, sourceY}, 255);
  }
}

void DrawComposition(HWND window, WindowRecord& record, HDC dc, const RECT& region,
                     bool partial, const ComposeOptions& options) {
  if (IsRectEmpty(&region)) return;
  HRGN clip = CreateRectRgnIndirect(&region);
  SelectClipRgn(dc, clip);
  // The host property holds a window handle; it is consulted only for a child host, whose
  // under-background depends on the host's "FC_Jytm".
  const HWND host = reinterpret_cast<HWND>(Property(window, "Fc_Fjb"));
  const bool childHost = Property(window, "Fc_Cjwzj") == 1;
  // A child host of a layered host gets no under-background: the host draws it.
  if (childHost) {
    if (Property(host, "FC_Jytm") == 0) DrawParentBackground(window, dc);
  } else if (options.oldBackground && *options.oldBackground) {
    BlendWithin(dc, region, *options.oldBackground, {region.left, region.top}, 255);
  }
  // The window's background is blended at the fade alpha, or 255 without a fade, so during a fade
  // it is laid over the old image.
  BlendWithin(dc, region, PropertyDc(window, "Fcsx_bjcj"), {region.left, region.top},
              static_cast<BYTE>(options.alpha.value_or(255)));
  DrawControls(window, record, dc, clip, region);
  if (Property(window, "FC_Jytm") == 1) DrawChildWindows(window, record, dc, region, partial);
  // SelectClipRgn keeps a copy of the region, so the clip is removed and the region freed
  // afterwards.
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
}

}  // namespace

SIZE DcImageSize(HDC dc) {
  BITMAP bitmap = {};
  HGDIOBJ selected = dc ? GetCurrentObject(dc, OBJ_BITMAP) : nullptr;
  // A null DC, or one whose bitmap cannot be read, gives a 0x0 size.
  if (!selected || GetObjectA(selected, sizeof bitmap, &bitmap) == 0) return SIZE{};
  return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

ComposeOptions WithFadeOf(HWND window, ComposeOptions options) {
  // Only while "Fc_Bjjbz" is 1 are the fade's old image and alpha taken from the window's
  // properties.
  if (Property(window, "Fc_Bjjbz") == 1) {
    options.oldBackground = PropertyDc(window, "Fc_Jbcj");
    options.alpha = static_cast<std::int32_t>(Property(window, "Fc_Jbtmd"));
  }
  return options;
}

ComposedArea ComposeInPlace(HWND window, const ComposeOptions& options) {
  ComposedArea out;
  WindowRecord* record = WindowRecordOf(window);
  if (!record) return out;
  // The image size is the one given, else the window's outer size.
  out.size = options.size.value_or(OuterSize(window));
  bool partial = false;
  out.area = UpdateRegion(*record, options, out.size, &partial);
  HostSurface* host = HostSurfaceOf(window);
  // Without a host surface out.dc stays null, which tells callers to compose an uncached image.
  if (!host) return out;
  const SurfaceCache cache = host->Composite();
  const SIZE kept = cache.size;
  if (!cache.dc || kept.cx != out.size.cx || kept.cy != out.size.cy) {
    MemoryDc fresh = CreateMemoryDc(RECT{0, 0, out.size.cx, out.size.cy});
    // A partial composition keeps the overlapping old pixels in the new cache so the area outside
    // the region stays valid; the whole new cache is marked unpushed and published again under
    // "Fcsx_gycj", where child-window drawing reads it.
    if (partial && cache.dc) {
      BitBlt(fresh.Get(), 0, 0, std::min(kept.cx, out.size.cx), std::min(kept.cy, out.size.cy),
             cache.dc.Get(), 0, 0, SRCCOPY);
    }
    cache.dc = std::move(fresh);
    cache.size = out.size;
    cache.unpushed = RECT{0, 0, out.size.cx, out.size.cy};
    SetPropA(window, "Fcsx_gycj", cache.dc.Get());
  }
  out.dc = cache.dc.Get();
  ClearArea(out.dc, out.area);
  DrawComposition(window, *record, out.dc, out.area, partial, options);
  // The unpushed rectangle grows by the redrawn region, which a later dirty push adds to its own
  // rectangle.
  UnionRect(&cache.unpushed, &cache.unpushed, &out.area);
  return out;
}

MemoryDc ComposeWindowImage(HWND window, const ComposeOptions& options) {
  WindowRecord* record = WindowRecordOf(window);
  if (!record) return MemoryDc();
  const ComposedArea composed = ComposeInPlace(window, options);
  const SIZE size = composed.size;
  MemoryDc result = CreateMemoryDc(RECT{0, 0, size.cx, size.cy});
  if (composed.dc) {
    // The copy gives the caller an image of its own, apart from the cache.
    BitBlt(result.Get(), 0, 0, size.cx, size.cy, composed.dc, 0, 0, SRCCOPY);
    return result;
  }
  // No object keeps this window's cache: compose into the result over what is published.
  bool partial = false;
  const RECT region = UpdateRegion(*record, options, size, &partial);
  // A partial composition starts from the published composite and clears only the region, so the
  // rest of the image keeps what was last composed.
  if (partial) {
    BitBlt(result.Get(), 0, 0, size.cx, size.cy, PropertyDc(window, "Fcsx_gycj"), 0, 0,
           SRCCOPY);
    ClearArea(result.Get(), region);
  }
  DrawComposition(window, *record, result.Get(), region, partial, options);
  return result;
}

void DrawParentBackground(HWND window, HDC dc) {
  std::vector<HWND> ancestors;
  for (HWND parent = GetParent(window); parent; parent = GetParent(parent)) {
    // Inserting at the front orders ancestors from the outermost inward, so inner backgrounds are
    // blended over outer ones.
    ancestors.insert(ancestors.begin(), parent);
  }
  const HWND host = reinterpret_cast<HWND>(Property(window, "Fc_Fjb"));
  for (HWND ancestor : ancestors) {
    const RECT placement = RectRelativeToWindow(window, ancestor);
    const RECT visible = RectClippedToParent(window, ancestor);
    const LONG x = placement.left < 0 ? -placement.left : 0;
    const LONG y = placement.top < 0 ? -placement.top : 0;
    // The destination starts where the window's visible part begins in its own coordinates; the
    // source starts at that part's top-left in the ancestor.
    const RECT to = {x, y, x + visible.right - visible.left, y + visible.bottom - visible.top};
    const POINT from = {visible.left, visible.top};
    // A fading host contributes its old image and then its background at the fade alpha, an alpha
    // of 0 being taken as 255.
    if (ancestor == host && Property(host, "Fc_Bjjbz") == 1) {
      BlendWithin(dc, to, PropertyDc(host, "Fc_Jbcj"), from, 255);
      const INT_PTR alpha = Property(host, "Fc_Jbtmd");
      BlendWithin(dc, to, PropertyDc(host, "Fcsx_bjcj"), from,
                  static_cast<BYTE>(alpha == 0 ? 255 : alpha));
    } else {
      BlendWithin(dc, to, PropertyDc(ancestor, "Fcsx_bjcj"), from, 255);
    }
  }
}

void ClipToControlAncestors(HWND window, std::int32_t control, HDC dc,
                            std::optional<RECT> rect) {
  auto andRegion = [dc](HRGN region) {
    // Each region narrows the current clip and is freed at once, since ExtSelectClipRgn keeps its
    // own copy.
    ExtSelectClipRgn(dc, region, RGN_AND);
    DeleteObject(region);
  };
  if (rect) andRegion(CreateRectRgnIndirect(&*rect));
  WindowRecord* record = WindowRecordOf(window);
  const ControlRecord* current = record ? record->Control(control) : nullptr;
  // Walks parent indices until one is 0 or negative or names no record.
  for (std::int32_t parent = current ? current->parentIndex : 0; parent > 0;) {
    const ControlRecord* ancestor = record->Control(parent);
    if (!ancestor) break;
    RECT r = ancestor->rect;
    // A positive inset shrinks the ancestor's rect on every side; a radius of 1 or more rounds the
    // corners.
    InflateRect(&r, -ancestor->childClipInset, -ancestor->childClipInset);
    const int radius = ancestor->childClipRadius;
    andRegion(radius >= 1
                  ? CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, radius, radius)
                  : CreateRectRgnIndirect(&r));
    parent = ancestor->parentIndex;
  }
  // A positive border clips to a rounded client area: border 2 in a 200x100 client gives the
  // region (2, 2, 199, 99), with the radius reduced by 2 when it is above 2.
  const int border = static_cast<int>(Property(window, "CK_bkdkd"));
  if (border > 0) {
    int radius = static_cast<int>(Property(window, "Ck_tmyjd"));
    if (radius > 2) radius -= 2;
    RECT client = {};
    GetClientRect(window, &client);
    andRegion(CreateRoundRectRgn(border, border, client.right - border + 1,
                                 client.bottom - border + 1, radius, radius));
  }
}

RECT RectClippedToParent(HWND window, std::optional<HWND> parent) {
  const HWND owner = parent ? *parent : GetParent(window);
  RECT w = {}, p = {};
  GetWindowRect(window, &w);
  GetWindowRect(owner, &p);
  // Example: parent (100, 100)-(300, 300) and window (80, 120)-(350, 200) give {0, 20, 200, 100};
  // a part left of or above the parent clamps to 0 and right and bottom are cut to the parent.
  return RECT{w.left < p.left ? 0 : w.left - p.left, w.top < p.top ? 0 : w.top - p.top,
              std::min(p.right, w.right) - p.left, std::min(p.bottom, w.bottom) - p.top};
}

RECT RectRelativeToWindow(HWND window, HWND other) {
  RECT w = {}, o = {};
  GetWindowRect(window, &w);
  GetWindowRect(other, &o);
  // Both rectangles are in screen coordinates, so subtracting the other's origin gives
  // window-relative ones.
  OffsetRect(&w, -o.left, -o.top);
  return w;
}

int WindowOriginInParent(HWND window, int* x, int* y) {
  RECT rect = {};
  // Returns 0 when the window's rectangle cannot be read, leaving x and y untouched.
  if (!GetWindowRect(window, &rect)) return 0;
  POINT origin = {rect.left, rect.top};
  // GA_PARENT gives the real parent, so the origin is in that parent's client coordinates.
  ScreenToClient(GetAncestor(window, GA_PARENT), &origin);
  if (x) *x = origin.x;
  if (y) *y = origin.y;
  return 1;
}

}  // namespace tovik
