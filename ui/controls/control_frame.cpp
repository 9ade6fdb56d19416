// The shared redraw frame of the picture and shape controls.
#include "ui/controls/control_frame.h"

#include "ui/core/event_handlers.h"
#include "ui/render/control_image.h"

namespace tovik {

bool ControlPaint::Begin(ControlBase& control, int mode, HWND boundWindow) {
  control_ = &control;
  window_ = boundWindow;
  if (control.PictureRequested()) {
    // The picture of a hidden control is none: its buffer would not be drawn either.
    if (control.Shown() == 0) return false;
    picture_ = control.NewPictureBitmap();
    if (!picture_) return false;
    return canvas_.BeginOnImage(picture_.get());
  }
  buffer_ = control.RebuildBuffer(mode);
  if (!buffer_) return false;
  return canvas_.BeginOnDc(
      buffer_, {.item = static_cast<DrawWord>(control.ControlIndex()), .window = boundWindow});
}

void ControlPaint::Finish(bool show) {
  if (!control_) return;
  if (picture_) {
    canvas_.EndDrawing();
    control_->StorePicture(picture_.get());
    picture_.reset();
    return;
  }
  if (!buffer_) return;
  DrawControlImage({.window = window_,
                    .routine = FromRoutine<DrawHandler>(
                        reinterpret_cast<Routine>(control_->CustomDraw(0))),
                    .timing = static_cast<std::int32_t>(control_->CustomDraw(1)),
                    .item = static_cast<DrawWord>(control_->ControlIndex()),
                    .graphics = canvas_.Graphics(),
                    .dc = buffer_});
  canvas_.EndDrawing();
  if (show) control_->UpdateOnScreen();
}

}  // namespace tovik
