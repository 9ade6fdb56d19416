/*
 * Finds a window's registered record and offers its object as a HostSurface when it is one.
 */
#include "ui/render/host_surface.h"

#include "ui/core/ui_element.h"
#include "ui/core/window_registry.h"

namespace tovik {

HostSurface* HostSurfaceOf(HWND window) {
  WindowRecord* record = WindowRecordOf(window);
  return record ? dynamic_cast<HostSurface*>(record->object) : nullptr;
}

}  // namespace tovik
