// Painting a check box in each of its looks, and the switch's geometry and drawing.
#include "graphics/decoded_image_cache.h"
#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "ui/controls/button_face.h"
#include "ui/controls/check_box.h"
#include "ui/controls/control_paint.h"
#include "ui/controls/paint_objects.h"
#include "ui/core/library_startup.h"

namespace tovik {

// A switch hands the whole redraw to DrawSwitch with the same state. Otherwise only the hover and
// leave states fade in, and only for a toggle button, a drawn mark or state images. For example, a
// box-mark check box (boxMark 1, imageMode 0, toggleMode 0) that is hovered gets fade false and is
// painted at once.
void CheckBox::Redraw(int state, INT_PTR toggleLook, INT_PTR toggleFrame) {
  SetDrawParameters();
  if (switchMode != 0) {
    DrawSwitch(state);
    return;
  }
  const bool hoverChange = state == static_cast<int>(CheckDrawState::Hovered) ||
                           state == static_cast<int>(CheckDrawState::Left);
  const bool fade = hoverChange && (toggleMode == 1 || boxMark == 0 || imageMode == 1);
  const bool painted = RunPaintPass(*this, {.mode = state, .fadeIn = fade}, [&](Canvas& canvas) {
    PaintLook(canvas, state, toggleLook == 1, static_cast<std::int32_t>(toggleFrame));
  });
  // A fading pass leaves bufferDc at its earlier value. Only a pass that is painted at once
  // records the record's current buffer.
  if (painted && !fade) {
    if (const ControlRecord* record = Record()) bufferDc = record->bufferDc;
  }
}

void CheckBox::PaintLook(Canvas& canvas, int state, bool toggleLook, std::int32_t toggleFrame) {
  const RECT rect = RectInHost();
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const FontSpec font = Font();
  SkinPainter skin;
  const std::int32_t useSkin = Skin(&skin);
  gdip::GdipSetTextRenderingHint(canvas.Graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
  const std::int32_t hovered = state == static_cast<int>(CheckDrawState::Hovered) ? 1 : 0;
  const std::int32_t pressedLook = state == static_cast<int>(CheckDrawState::Pressed) ? 1 : 0;
  const std::int32_t disabled = ControlBase::Disabled(std::nullopt);

  if (toggleMode == 1) {
    // Only flat and state-image faces are painted here. Any other face kind returns with the
    // canvas untouched.
    if (faceKind != ButtonFaceKind::Flat && faceKind != ButtonFaceKind::StateImages) return;
    // State-image faces pass the four toggle images and imageText and ignore pictureAbove. Flat
    // faces pass empty images so that the picture and accent colour draw the face.
    const bool images = faceKind == ButtonFaceKind::StateImages;
    DrawButtonFace(canvas, {.width = w,
                            .height = h,
                            .text = CaptionText(),
                            .picture = picture,
                            .accentColor = accentColor,
                            .textColor = font.color,
                            .disabledTextColor = 0x808080,
                            .hoverEffect = 1,
                            .kind = faceKind,
                            .normalImage = images ? toggleImages[0] : Bytes{},
                            .hoverImage = images ? toggleImages[1] : Bytes{},
                            .pressedImage = images ? toggleImages[2] : Bytes{},
                            .disabledImage = images ? toggleImages[3] : Bytes{},
                            .hover = hovered,
                            .pressed = pressedLook,
                            .disabled = disabled,
                            .pictureAbove = images ? 0 : pictureAbove,
                            .useSkin = useSkin,
                            .skin = &skin,
                            .fontName = font.name,
                            .fontSize = font.size,
                            .fontStyle = font.style,
                            .glow = font.glow,
                            .glowColor = font.glowColor,
                            .imageText = images ? imageText : 0,
                            .glowRadius = font.glowRadius,
                            .checked = IsChecked(),
                            .checkedPressed = checkedPressed});
    return;
  }
  // x and y stay 0 and no clipRect is given, so the mark is drawn from the canvas origin and
  // clipped to w + 1 by h + 1.
  const CheckMarkLook look{.width = static_cast<float>(w),
                           .height = static_cast<float>(h),
                           .caption = CaptionText(),
                           .hovered = hovered,
                           .checked = IsChecked(),
                           .pressed = pressedLook,
                           .disabled = disabled,
                           .font = font,
                           .textFormatFlags = textFormatFlags};
  // The toggle look and its strip frame only take effect for the box mark. The drawn mark always
  // shows the plain state look.
  if (boxMark == 1) {
    DrawBoxMark(canvas, LibraryGlobals().checkMarkStrip, look,
                {.toggleLook = toggleLook ? 1 : 0, .toggleFrame = toggleFrame,
                 .focused = HasFocus(), .focusFrame = focusFrame});
  } else {
    // No accentColor is passed, so the drawn mark's hover tint uses the extras' default colour.
    DrawVectorMark(canvas, look, {.imageMode = imageMode, .stateImages = &stateImages});
  }
}

// The track is inset 5 px across and 4 px down. The knob is an h-by-h square at the left when
// checked and at the right when unchecked. For example, at 65×26 the track is (5,4,60,22) and the
// knob is (0,0,26,26) checked or (39,0,65,26) unchecked.
void CheckBox::LayoutSwitch() {
  const std::int32_t w = width, h = height;
  trackRect = RECT{5, 4, w - 5, h - 4};
  knobRect = IsChecked() != 0 ? RECT{0, 0, h, h} : RECT{w - h, 0, w, h};
}

void CheckBox::DrawSwitch(int state) {
  // The geometry is laid out again before every pass, so the knob always follows the current
  // checked state whatever redraw state arrives.
  LayoutSwitch();
  const bool painted = RunPaintPass(*this, {.mode = state, .showAtNineOnly = true},
                                    [this](Canvas& canvas) { PaintSwitch(canvas); });
  if (painted) {
    if (const ControlRecord* record = Record()) bufferDc = record->bufferDc;
  }
}

void CheckBox::PaintSwitch(Canvas& canvas) {
  GpGraphics* graphics = canvas.Graphics();
  gdip::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintSingleBitPerPixelGridFit);
  gdip::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQuality);
  gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  const bool checked = IsChecked() != 0;
  // Both images must be present. With only one, the drawn switch is used. The chosen image is
  // drawn at the origin at its own size, and a failed decode leaves the canvas blank.
  if (!onImage.empty() && !offImage.empty()) {
    ImageHolder image;
    if (LoadCachedImage(checked ? onImage : offImage, image) == Gdiplus::Ok) {
      canvas.DrawImageRect(image.Image(), 0, 0);
    }
    return;
  }
  const float l = static_cast<float>(trackRect.left), t = static_cast<float>(trackRect.top);
  const float b = static_cast<float>(trackRect.bottom);
  const float tw = static_cast<float>(trackRect.right - trackRect.left), th = b - t;
  const float kl = static_cast<float>(knobRect.left), kt = static_cast<float>(knobRect.top);
  const float kw = static_cast<float>(knobRect.right - knobRect.left);
  const float kh = static_cast<float>(knobRect.bottom - knobRect.top);

  GdiplusPtr<GpPath> track = NewPath();
  AddCapsulePath(track.get(), l, t, tw, th);
  canvas.FillPath(SolidBrush(ToArgb(0xFFFFFF, 200)).get(), track.get());
  const COLORREF fill = ControlBase::Disabled(std::nullopt) != 0 ? 0x808080
                        : checked                                 ? onColor
                                                                  : offColor;
  canvas.FillPath(SolidBrush(ToArgb(fill, 200)).get(), track.get());
  canvas.FillPath(LineGradient(PointF(l, t), PointF(l, b), ToArgb(0, 50), ToArgb(0xFFFFFF, 50)).get(),
                  track.get());
  canvas.DrawPath(SolidPen(ToArgb(0, 130)).get(), track.get());
  GdiplusPtr<GpPath> inner = NewPath();
  AddCapsulePath(inner.get(), l + 1, t + 1, tw - 2, th - 2);
  canvas.DrawPath(SolidPen(ToArgb(0xFFFFFF, 80)).get(), inner.get());

  GdiplusPtr<GpPath> knob = NewPath();
  // The knob circle sits 3 px inside the knob square. A 26×26 knob gives a 20×20 circle.
  gdip::GdipAddPathEllipse(knob.get(), kl + 3, kt + 3, kw - 6, kh - 6);
  canvas.FillPath(SolidBrush(ToArgb(0xFFFFFF, 254)).get(), knob.get());
  canvas.FillPath(SolidBrush(ToArgb(knobColor, 200)).get(), knob.get());
  // The two gradient colours swap with the checked state, so the shading of the knob reverses when
  // it toggles.
  GdiplusPtr<GpBrush> shade =
      PathGradient(knob.get(), checked ? ToArgb(0xFFFFFF, 220) : ToArgb(0, 20),
                   checked ? ToArgb(0, 80) : ToArgb(0xFFFFFF, 220));
  // When the gradient brush cannot be made, the shading is skipped and the knob keeps its flat
  // fills.
  if (shade) {
    auto* gradient = reinterpret_cast<Gdiplus::GpPathGradient*>(shade.get());
    gdip::GdipSetPathGradientLinearBlend(gradient, 1.0f, 1.0f);
    gdip::GdipSetPathGradientFocusScales(gradient, 0.6f, 0.6f);
    canvas.FillPath(shade.get(), knob.get());
  }
  auto ring = [&](float inset, ARGB colour) {
    canvas.DrawEllipse(SolidPen(colour).get(), kl + inset, kt + inset, kw - 2 * inset,
                       kh - 2 * inset);
  };
  // A checked knob gets two extra rings, at insets 3 and 1, before the three rings that every knob
  // gets.
  if (checked) {
    ring(3, ToArgb(0xFFFFFF, 50));
    ring(1, ToArgb(0xFF8800, 80));
  }
  ring(2, ToArgb(0xFF8800, 80));
  ring(3, ToArgb(0, 180));
  ring(4, ToArgb(0xFF8800, 80));

  const FontSpec font = Font();
  // The generic format is GDI+'s own: only a clone may be changed and deleted.
  GpStringFormat* generic = nullptr;
  gdip::GdipStringFormatGetGenericTypographic(&generic);
  GdiplusPtr<GpStringFormat> own;
  gdip::GdipCloneStringFormat(generic, own.Receive());
  gdip::GdipSetStringFormatAlign(own.get(), Gdiplus::StringAlignmentCenter);
  gdip::GdipSetStringFormatLineAlign(own.get(), Gdiplus::StringAlignmentCenter);
  // The text fills the track beside the knob. At 65×26 the track is 55×18. Checked, the text box
  // is (26, 5, 29, 18), right of the knob. Unchecked, it is (5, 5, 39, 18), left of the knob.
  const RectF layout = checked ? RectF(static_cast<float>(knobRect.right), t + 1, tw - kw, th)
                               : RectF(l, t + 1, static_cast<float>(width) - kw, th);
  DrawCaption(canvas, checked ? onText : offText, font,
              {.layout = layout, .format = own.get(),
               .align = Gdiplus::StringAlignmentCenter,
               .lineAlign = Gdiplus::StringAlignmentCenter, .wrap = 0});
}

}  // namespace tovik
