// Painting a colour picker: background, frame or skin, swatch and drop arrow.
#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "ui/controls/color_picker.h"
#include "ui/controls/control_paint.h"
#include "ui/controls/paint_objects.h"
#include "ui/core/library_startup.h"

namespace tovik {

void ColorPicker::Redraw(int mode, INT_PTR, INT_PTR) {
  // RunPaintPass drives the pass and calls Paint with its canvas; when it reports failure the
  // cached buffer handle is left as it was.
  if (!RunPaintPass(*this, {.mode = mode, .showAtNineOnly = true}, [this](Canvas& canvas) { Paint(canvas); })) return;
  // The field mirrors the record's buffer after every successful pass.
  if (const ControlRecord* record = Record()) bufferDc = record->bufferDc;
}

void ColorPicker::Paint(Canvas& canvas) {
  GpGraphics* graphics = canvas.Graphics();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  SetDrawParameters();
  SkinPainter skin;
  Skin(&skin);

  GdiplusPtr<GpPath> clip;
  // With a skin, the background fill is clipped to the skin's rounded rectangle inset by the
  // border width, so no background shows past the rounded corners.
  if (skin.IsSet()) {
    const float b = static_cast<float>(borderWidth);
    clip = RoundedRectPath(RectF(b, b, w - 2 * b, h - 2 * b), static_cast<float>(skin.Radius()));
    gdip::GdipSetClipPath(graphics, clip.get(), Gdiplus::CombineModeReplace);
  }
  // Always filled: a picker without a background colour is white at its alpha.
  canvas.FillRectangle(SolidBrush(ToArgb(static_cast<COLORREF>(ControlBase::BackColor()),
                                         static_cast<std::uint8_t>(BackAlphaValue())))
                           .get(),
                       0, 0, w, h);
  // Cleared before the frame so the skin or border can draw over the control's full edge.
  gdip::GdipResetClip(graphics);

  if (skin.IsSet()) {
    skin.SetBounds(0, 0, width, height);
    // Disabled wins over focus; a focused picker uses the skin's pressed state.
    if (ControlBase::Disabled(std::nullopt) == 1) {
      skin.DrawDisabled(canvas);
    } else if (HasFocus() == 1) {
      skin.DrawPressed(canvas);
    } else {
      skin.DrawNormal(canvas);
    }
  } else if (borderWidth > 0) {
    // Two outlines: the border colour at alpha 120 on the outer pixel and white at alpha 100 one
    // pixel in.
    canvas.DrawRectangle(SolidPen(ToArgb(borderColor, 120)).get(), 0, 0, w - 1, h - 1);
    canvas.DrawRectangle(SolidPen(ToArgb(0xFFFFFF, 100)).get(), 1, 1, w - 3, h - 3);
  }

  // The width stops 2 pixels short of the button, matching swatchRect's right edge: 61 - 3 - 2 =
  // 56, ending at 59 in the LayoutParts example.
  canvas.FillRectangle(SolidBrush(ToArgb(color)).get(), static_cast<float>(swatchRect.left),
                       static_cast<float>(swatchRect.top),
                       static_cast<float>(buttonRect.left - swatchRect.left - 2),
                       static_cast<float>(swatchRect.bottom - swatchRect.top));

  ImageHolder arrow;
  // The arrow is decoded from the library's image bytes at each paint and turned 90 degrees; if
  // decoding fails the button is drawn without it.
  if (arrow.LoadBytes(LibraryGlobals().images.pointerArrowImage) == Gdiplus::Ok) {
    gdip::GdipImageRotateFlip(arrow.Image(), Gdiplus::Rotate90FlipNone);
    // A hovered drop button passes 1 with the red channel, which gives the red arrow.
    DrawImageCentered(canvas, arrow.Image(), buttonRect.left, buttonRect.top,
                      buttonRect.right - buttonRect.left, buttonRect.bottom - buttonRect.top,
                      hoveredPart == 1 ? 1 : 0, static_cast<std::int32_t>(TintChannel::Red));
  }
}

}  // namespace tovik
