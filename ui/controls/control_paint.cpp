// The paint pass and the caption drawing shared by the value controls.
#include "ui/controls/control_paint.h"

#include "graphics/geometry.h"
#include "ui/controls/paint_objects.h"
#include "ui/render/control_image.h"
#include "ui/render/halo_text.h"

namespace tovik {
namespace {

// Custom-draw slot 0 holds the routine as an integer, which is converted back to a callable here.
DrawHandler RoutineOf(ControlBase& control) {
  return FromRoutine<DrawHandler>(reinterpret_cast<Routine>(control.CustomDraw(0)));
}

// A hidden control, or a bitmap or canvas that cannot be made, returns false and leaves the store
// at the mark. Otherwise the PNG replaces the mark. The buffer is not touched in either case.
bool PaintPicture(ControlBase& control, const std::function<void(Canvas&)>& paint) {
  if (control.Shown() == 0) return false;
  GdiplusPtr<GpImage> picture = control.NewPictureBitmap();
  if (!picture) return false;
  Canvas canvas;
  if (!canvas.BeginOnImage(picture.get())) return false;
  paint(canvas);
  canvas.EndDrawing();
  control.StorePicture(picture.get());
  return true;
}

}  // namespace

void AfterDrawingCall(ControlBase& control, GpGraphics* graphics, HDC dc) {
  const DrawHandler routine = RoutineOf(control);
  const auto timing = static_cast<std::int32_t>(control.CustomDraw(1));
  // Timings 1 and 2 skip this call; with any other timing, and a routine set, the routine runs
  // once.
  if (!routine || timing == 1 || timing == 2) return;
  DrawHandlerArgs args;
  args.window = control.WindowHandle();
  args.item = control.ControlIndex();
  args.graphics = graphics;
  args.dc = dc;
  // Without a control record, visualState keeps the default that DrawHandlerArgs gives it.
  if (const ControlRecord* record = control.Record()) {
    args.visualState = static_cast<std::int32_t>(record->visualState);
  }
  routine(args);
}

bool RunPaintPass(ControlBase& control, const PaintPassOptions& options,
                  const std::function<void(Canvas&)>& paint) {
  if (control.PictureRequested()) return PaintPicture(control, paint);
  // Fading needs a nonzero mode; with mode 0, fadeIn is ignored and the buffer is rebuilt instead.
  const bool fade = options.fadeIn && options.mode != 0;
  // A fade paints into a fresh DC of the control's size instead of the rebuilt buffer. That DC is
  // then passed to StartFade with the control index as its id.
  HDC dc = fade ? control.CreateBufferDc() : control.RebuildBuffer(options.mode);
  if (!dc) return false;
  Canvas canvas;
  canvas.BeginOnDc(dc, {.item = static_cast<DrawWord>(control.ControlIndex()),
                        .window = control.WindowHandle()});
  paint(canvas);
  if (fade) {
    // A fade image is not the control's picture: no state effect is composed around it.
    AfterDrawingCall(control, canvas.Graphics(), dc);
    canvas.EndDrawing();
    control.StartFade(dc, {.id = control.ControlIndex()});
    return true;
  }
  // A normal pass goes through DrawControlImage, which receives both the routine and its timing,
  // so AfterDrawingCall is not used on this path.
  DrawControlImage({.window = control.WindowHandle(),
                    .routine = RoutineOf(control),
                    .timing = static_cast<std::int32_t>(control.CustomDraw(1)),
                    .item = static_cast<DrawWord>(control.ControlIndex()),
                    .graphics = canvas.Graphics(),
                    .dc = dc});
  canvas.EndDrawing();
  // Mode 0 never shows the buffer. With showAtNineOnly only mode 9 does: mode 5, for example,
  // rebuilds the buffer but leaves the screen as it is.
  if (options.mode != 0 && (!options.showAtNineOnly || options.mode == 9)) control.UpdateOnScreen();
  return true;
}


void DrawCaption(Canvas& canvas, const Text& text, const FontSpec& font,
                 const CaptionLayout& l) {
  // A glowing font takes the halo path, using haloLayout when it is given and the plain layout
  // otherwise; the layout's unit is not passed to that path.
  if (font.glow != 0) {
    DrawHaloText(canvas, text, l.haloLayout.value_or(l.layout), font.color, font.glowColor,
                 {.blur = static_cast<double>(font.glowRadius),
                  .fontName = font.name,
                  .fontStyle = font.style,
                  .fontSize = static_cast<float>(font.size),
                  .align = l.align,
                  .lineAlign = l.lineAlign,
                  .wrap = l.wrap,
                  .ellipsis = l.ellipsis,
                  .format = l.format});
    return;
  }
  GdiplusPtr<GpFont> gpFont =
      CreateGdipFont(font.name, static_cast<float>(font.size), font.style, l.unit);
  // A font that cannot be created draws nothing, and nothing is reported.
  if (gpFont) {
    canvas.DrawString(text, gpFont.get(), SolidBrush(ToArgb(font.color, 254)).get(), l.layout,
                      l.format);
  }
}

}  // namespace tovik
