// Maximise, minimise and restore through the system commands, and the size limits the window
// manager is given. The host's message handling keeps the flags in step when the same commands
// come from the system menu or the taskbar.
#include "ui/core/window_property.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

RECT WorkArea() {
  RECT area = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace

LRESULT HostWindow::Maximize() {
  const HWND window = fields_.binding.hwnd;
  HostFrame& frame = fields_.frame;
  if (frame.layered == 1 && layoutMode == 1) {
    // A second Maximize must not save the maximised values: Restore would keep them for good.
    if (frame.borderSwapped == 0) {
      frame.savedBorderProperty = static_cast<std::int32_t>(Property(window, "CK_bkdkd"));
      frame.savedBorderWidth = frame.borderWidth;
      frame.borderSwapped = 1;
    }
    frame.borderWidth = frame.outlined == 0 ? 0 : (frame.singleOutline ? 2 : 3);
    SetProperty(window, "CK_bkdkd", frame.borderWidth);
    LayoutCaption();
  }
  const LRESULT result = SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  fields_.size.maximized = 1;
  return result;
}

LRESULT HostWindow::Minimize() {
  const LRESULT result = SendMessageA(fields_.binding.hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  fields_.size.minimized = 1;
  return result;
}

LRESULT HostWindow::Restore() {
  const HWND window = fields_.binding.hwnd;
  HostFrame& frame = fields_.frame;
  if (frame.layered == 1 && layoutMode == 1) {
    frame.borderWidth = frame.savedBorderWidth;
    SetProperty(window, "CK_bkdkd", frame.savedBorderProperty);
    frame.borderSwapped = 0;
    LayoutCaption();
  }
  HostSizeState& size = fields_.size;
  size.restoreMaximized = 0;
  const LRESULT result = SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  if (size.minimized == 0) size.maximized = 0;
  size.minimized = 0;
  return result;
}

void HostWindow::SetSizeLimits(const SizeLimits& limits) {
  const RECT area = WorkArea();
  HostSizeState& size = fields_.size;
  size.sizeLimitsOn = 1;
  if (limits.minWidth) size.minWidth = *limits.minWidth;
  if (limits.minHeight) size.minHeight = *limits.minHeight;
  if (limits.on) size.sizeLimitsOn = *limits.on;
  size.maxWidth = limits.maxWidth.value_or(area.right - area.left);
  size.maxHeight = limits.maxHeight.value_or(area.bottom - area.top);
}

}  // namespace tovik
