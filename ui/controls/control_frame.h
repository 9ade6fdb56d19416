// The message frame and the redraw frame that the shape box, link label, slideshow, GIF player
// and progress bar share.
//
// Design
// - Message frame: the filter's phase 0, the hook (an answer of 1 consumes the message with
//   0), the class's own handling, the filter's phase 1, then the default handling. A class
//   leaves out the steps it does not have (FrameSteps).
// - Redraw frame: a pass draws either into the control's rebuilt buffer, on a canvas bound to
//   the host and control index so that the custom-draw routine sees each operation, or, while a
//   picture is asked of the control (snapshot request mark), into a bitmap of the control's
//   size whose PNG goes to the snapshot store; that pass leaves the buffer and the screen as
//   they were. Finish hands a buffer to the host's control drawing (state effect and
//   after-drawing call) and puts it on screen when asked.
#pragma once

#include <windows.h>

#include "graphics/canvas.h"
#include "graphics/gdiplus_holders.h"
#include "ui/controls/control_base.h"

namespace tovik {

// RunMessageFilter with the element's own filter and timing.
LRESULT RunMessageFilterOf(UiElement& element, std::int32_t phase, HWND window, INT_PTR index,
                           UINT message, WPARAM wParam, LPARAM lParam);

struct FrameSteps {
  bool hook = true;         // ask the control's hook routine first
  bool afterFilter = true;  // run the filter's phase 1
};

// Runs `own` (a callable taking nothing) inside the frame; returns the default handling's answer.
template <typename Own>
LRESULT RunControlFrame(ControlBase& control, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam, const FrameSteps& steps, Own own) {
  const INT_PTR index = control.ControlIndex();
  RunMessageFilterOf(control, 0, window, index, message, wParam, lParam);
  if (steps.hook && control.HookMessage(window, message, wParam, lParam) == 1) return 0;
  own();
  if (steps.afterFilter) RunMessageFilterOf(control, 1, window, index, message, wParam, lParam);
  return control.CallDefaultHandler(window, message, wParam, lParam);
}

class ControlPaint {
 public:
  ControlPaint() = default;
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;

  // Starts a pass for the Redraw mode; false when there is nothing to draw on (the control is
  // hidden). `boundWindow` is the window drawing is bound to (nullptr: not bound).
  bool Begin(ControlBase& control, int mode, HWND boundWindow);
  Canvas& canvas() { return canvas_; }
  GpGraphics* graphics() const { return canvas_.Graphics(); }
  // The rebuilt buffer; nullptr in a picture pass.
  HDC buffer() const { return buffer_; }
  bool PicturePass() const { return static_cast<bool>(picture_); }
  // Ends the pass; a buffer pass goes on screen when `show`.
  void Finish(bool show);

 private:
  ControlBase* control_ = nullptr;
  HWND window_ = nullptr;
  Canvas canvas_;
  GdiplusPtr<GpImage> picture_;
  HDC buffer_ = nullptr;
};

}  // namespace tovik
