// Mouse capture for the whole window, the mouse-idle routine and control rectangles.
#include "ui/core/input_helpers.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {

BOOL HostWindow::BeginCapture() {
  HostFrame& frame = fields_.frame;
  // The drag-move setting is remembered once per capture so EndCapture can put it back.
  if (frame.dragMove) {
    frame.savedDragMove = 2;
    frame.dragMove = 0;
  } else {
    frame.savedDragMove = 1;
  }
  const BOOL result = SetMouseCapture(fields_.binding.hwnd);
  fields_.input.capturing = 1;
  return result;
}

void HostWindow::EndCapture() {
  HostFrame& frame = fields_.frame;
  if (frame.savedDragMove == 0) return;
  frame.dragMove = frame.savedDragMove == 2 ? 1 : 0;
  ReleaseCapture();
  fields_.input.capturing = 0;
}

RECT HostWindow::ControlRect(std::int32_t index) {
  const ControlRecord* control = ControlRecordAt(fields_.binding.hwnd, index);
  return control ? control->rect : RECT{};
}

}  // namespace tovik
