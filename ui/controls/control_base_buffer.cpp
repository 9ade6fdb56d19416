// The control's drawing buffer and the way a changed buffer reaches the screen.
//
// UpdateOnScreen guards against nested updates of one host with the "Fc_Gxzy" property and
// drops updates until the host's first paint ("Fc_Ckscxswc"). The host composes just the
// changed area into its composite cache, and only that area goes to the screen: a layered
// push with a dirty rectangle, or a blit into a plain window.
#include "graphics/canvas.h"
#include "ui/core/window_property.h"
#include "graphics/gdiplus_api.h"
#include "graphics/gdiplus_session.h"
#include "ui/controls/control_base.h"
#include "ui/controls/control_buffer.h"
#include "ui/core/owned_dc.h"
#include "ui/core/window_queries.h"
#include "ui/render/host_present.h"
#include "ui/render/host_surface.h"

namespace tovik {
namespace {

// The composed area onto a layered window at its own position and size.
void PresentComposed(HWND window, std::int32_t controlIndex, const RECT* area) {
  HostSurface* host = HostSurfaceOf(window);
  if (!host) return;
  const ComposedArea composed = host->ComposeForUpdate(controlIndex, area);
  if (composed.dc) PushLayered(window, composed.dc, composed.size, &composed.area);
}

}  // namespace

INT_PTR PropertyValue(HWND window, const char* name) {
  return reinterpret_cast<INT_PTR>(GetPropA(window, name));
}

BlitArea ControlBlitArea(const RECT& r, std::int32_t s) {
  return BlitArea{.clip = {r.left, r.top, r.right + 2 * s, r.bottom + 2 * s},
                  .x = r.left,
                  .y = r.top,
                  .width = (r.right - r.left) + 2 * s + 1,
                  .height = (r.bottom - r.top) + 2 * s + 1};
}

void BlitControlArea(HWND window, std::int32_t controlIndex) {
  const ControlRecord* record = ControlRecordAt(window, controlIndex);
  HostSurface* host = HostSurfaceOf(window);
  if (!record || !host) return;
  const BlitArea area = ControlBlitArea(record->rect, record->stateEffect.size);
  const ComposedArea composed = host->ComposeForUpdate(controlIndex, nullptr);
  if (!composed.dc) return;
  HDC dc = GetDC(window);
  IntersectClipRect(dc, area.clip.left, area.clip.top, area.clip.right, area.clip.bottom);
  ClipOutChildWindows(window, dc);
  BitBlt(dc, area.x, area.y, area.width, area.height, composed.dc, area.x, area.y, SRCCOPY);
  ReleaseDC(window, dc);
}

int BlendDc(HDC destination, int destX, int destY, int destWidth, int destHeight, HDC source,
            int srcX, int srcY, int srcWidth, int srcHeight, std::optional<BYTE> alpha,
            std::int32_t sourceAlpha) {
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha.value_or(255),
                               static_cast<BYTE>(sourceAlpha == 1 ? AC_SRC_ALPHA : 0)};
  if (GdiAlphaBlend(destination, destX, destY, destWidth, destHeight, source, srcX, srcY,
                    srcWidth, srcHeight, blend)) {
    return 1;
  }
  lastGdiplusStatus = static_cast<GpStatus>(1);
  return 0;
}

int DeleteDcChecked(HDC dc) { return DeleteOwnedDc(dc); }

HDC ControlBase::CreateBufferDc() {
  RECT rect = RectInHost();
  OffsetRect(&rect, -rect.left, -rect.top);
  return CreateOwnedDc(rect);
}

HDC ControlBase::RebuildBuffer(int updateScreen) {
  registryIndex = RegistryIndexOf(windowHandle);
  WindowRecord* window = WindowRegistry::Instance().Find(registryIndex);
  ControlRecord* record = window ? window->Control(controlIndex) : nullptr;
  if (!record) return nullptr;
  // Drawn with all the others when the window is first rendered whole.
  if (window->drawingDeferred) return nullptr;
  DeleteOwnedDc(record->bufferDc);
  record->bufferDc = CreateBufferDc();
  if (Shown() != 0) return record->bufferDc;
  // A hidden control keeps no buffer; the update runs while the empty one is still there.
  if (updateScreen != 0) UpdateOnScreen();
  if ((record = Record()) != nullptr) {
    DeleteOwnedDc(record->bufferDc);
    record->bufferDc = nullptr;
  }
  return nullptr;
}

void ControlBase::UpdateOnScreen() {
  const HWND host = windowHandle;
  if (!host || PropertyValue(host, "Fc_Gxzy") == 1) return;
  SetProperty(host, "Fc_Gxzy", 1);
  if (PropertyValue(host, "Fc_Ckscxswc") == 0) {
    // Nothing reaches the screen before the host's first paint, which composes everything.
  } else if (PropertyValue(host, "FC_Jytm") == 1) {
    PresentComposed(host, controlIndex, nullptr);
  } else if (const HWND parent = reinterpret_cast<HWND>(PropertyValue(host, "Fc_Fjb"));
             PropertyValue(host, "Fc_Cjwzj") == 1 && PropertyValue(parent, "FC_Jytm") == 1) {
    // A child host inside a layered host is shown through its parent.
    RECT childRect = {}, parentRect = {};
    GetWindowRect(host, &childRect);
    GetWindowRect(parent, &parentRect);
    RECT area = RectInHost();
    OffsetRect(&area, childRect.left - parentRect.left, childRect.top - parentRect.top);
    PresentComposed(parent, 0, &area);
  } else {
    BlitControlArea(host, controlIndex);
  }
  SetProperty(host, "Fc_Gxzy", 0);
}

HDC ControlBase::PaintDc(std::int32_t newDc) {
  ControlRecord* record = Record();
  if (RegistryIndexOf(windowHandle) <= 0 || !record) return nullptr;
  return newDc == 1 ? CreateBufferDc() : record->bufferDc;
}

std::int32_t ControlBase::CommitPaintDc(HDC dc, std::int32_t mode) {
  ControlRecord* record = Record();
  if (RegistryIndexOf(windowHandle) <= 0 || !record) return 0;
  HDC buffer = record->bufferDc;
  if (dc != buffer) {
    const int w = width, h = height;
    switch (mode) {
      case 0:
        BitBlt(buffer, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        DeleteDcChecked(dc);
        break;
      case 1:
        BlendDc(buffer, 0, 0, w, h, dc, 0, 0, w, h, 255, 1);
        DeleteDcChecked(dc);
        break;
      case 2:
        BlendDc(dc, 0, 0, w, h, buffer, 0, 0, w, h, 255, 1);
        BitBlt(buffer, 0, 0, w, h, dc, 0, 0, SRCCOPY);
        DeleteDcChecked(dc);
        break;
      default:
        break;  // nothing merged, and the DC stays the caller's
    }
  }
  UpdateOnScreen();
  return 1;
}

void ControlBase::ClipOutChildrenGdiplus(Canvas& canvas) {
  Array<std::int32_t> children;
  ChildIndices(children);
  for (std::int32_t child : children) {
    const ControlRecord* record = ControlRecordAt(windowHandle, child);
    if (!record || record->shown == 0 || record->released != 0) continue;
    const RECT& r = record->rect;
    gdip::GdipSetClipRect(canvas.Graphics(), static_cast<REAL>(r.left), static_cast<REAL>(r.top),
                    static_cast<REAL>(r.right - r.left), static_cast<REAL>(r.bottom - r.top),
                    Gdiplus::CombineModeExclude);
  }
}

void ControlBase::ClipOutChildren(HDC dc) {
  Array<std::int32_t> children;
  ChildIndices(children);
  for (std::int32_t child : children) {
    const ControlRecord* record = ControlRecordAt(windowHandle, child);
    if (!record || record->shown == 0 || record->released != 0) continue;
    ExcludeClipRect(dc, record->rect.left, record->rect.top, record->rect.right,
                    record->rect.bottom);
  }
}

}  // namespace tovik
