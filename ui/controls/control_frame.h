// The redraw frame that the shape box, link label, slideshow, GIF player and progress bar share.
//
// Design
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
