// Painting a push button: its buffer, a snapshot of its face, and the target images of fades.
#include "graphics/custom_draw_registry.h"
#include "graphics/gdiplus_holders.h"
#include "graphics/image_encoding.h"
#include "ui/core/owned_dc.h"
#include "ui/controls/push_button.h"
#include "ui/core/window_registry.h"
#include "ui/render/control_image.h"

namespace tovik {
namespace {

DrawHandler CustomDrawRoutine(UiElement& element) {
  // The routine is read from custom-draw slot 0; slot 1, read by the callers, holds its timing.
  return FromRoutine<DrawHandler>(reinterpret_cast<Routine>(element.CustomDraw(0)));
}

// The face for a Redraw mode: 1 hovered and 3 pressed, both without the rest frame flag.
void ApplyMode(ButtonFace& face, int mode, std::int32_t alwaysFramed, COLORREF edgeColor) {
  if (mode == 1) {
    face.hover = 1;
    face.edgeColor = edgeColor;
  } else if (mode == 3) {
    face.pressed = 1;  // the edge line takes the style's normal fill colour
  } else {
    // Any mode other than 1 and 3 (0 and 9) draws the resting face, framed only when alwaysFramed
    // is set.
    face.alwaysFramed = alwaysFramed;
    face.edgeColor = edgeColor;
  }
}

void Paint(UiElement& element, Canvas& canvas, const ButtonFace& face) {
  // The hint and the draw parameters are set before each face, so a face drawn into a snapshot,
  // the buffer or a fade image looks the same.
  gdip::GdipSetTextRenderingHint(canvas.Graphics(), Gdiplus::TextRenderingHintAntiAliasGridFit);
  element.SetDrawParameters();
  DrawButtonFace(canvas, face);
}

}  // namespace

ButtonFace PushButton::Face(const FontSpec& font, SkinPainter& skin) {
  const RECT rect = RectInHost();
  // Skin is given the painter, and its result becomes useSkin.
  const std::int32_t useSkin = Skin(&skin);
  return ButtonFace{.width = rect.right - rect.left,
                    .height = rect.bottom - rect.top,
                    .text = ControlBase::Caption(),
                    .picture = picture,
                    .disabledPicture = picture,
                    .accentColor = accentColor,
                    .textColor = font.color,
                    .disabledTextColor = 0x808080,
                    .hoverEffect = hoverEffect,
                    .kind = kind,
                    .normalImage = normalImage,
                    .hoverImage = hoverImage,
                    .pressedImage = pressedImage,
                    .disabledImage = disabledImage,
                    .disabled = ControlBase::Disabled(std::nullopt),
                    .pictureAbove = pictureAbove,
                    .useSkin = useSkin,
                    .skin = &skin,
                    .fontName = font.name,
                    .fontSize = font.size,
                    .fontStyle = font.style,
                    .glow = font.glow,
                    .glowColor = font.glowColor,
                    .imageText = imageText,
                    .glowRadius = font.glowRadius,
                    .style = style};
}

void PushButton::Redraw(int mode, INT_PTR, INT_PTR) {
  // A button whose host window is gone paints nothing.
  if (!IsWindow(windowHandle)) return;
  const FontSpec font = Font();
  SkinPainter skin;

  // The snapshot request is a stored one-byte value. A hidden button returns with the request
  // still pending. A shown one replaces the request with the PNG bytes, so the next Redraw paints
  // normally.
  if (SnapshotData() == Bytes{0x01}) {
    // The face goes into a bitmap of its own: the buffer and the screen stay as they were.
    if (Shown() == 0) return;
    GdiplusPtr<GpBitmap> bitmap = NewArgbBitmap(Width(std::nullopt), Height(std::nullopt));
    Canvas canvas;
    canvas.BeginOnImage(bitmap.get());
    ButtonFace face = Face(font, skin);
    ApplyMode(face, mode, alwaysFramed, edgeColor);
    Paint(*this, canvas, face);
    canvas.EndDrawing();
    SnapshotData(SaveImageToBytes(bitmap.get(), kPngFormat));
    return;
  }

  bufferDc = RebuildBuffer(mode);
  // When no buffer could be rebuilt, nothing is painted and bufferDc holds the null result.
  if (!bufferDc) return;
  Canvas canvas;
  canvas.BeginOnDc(bufferDc, {.item = static_cast<DrawWord>(controlIndex), .window = windowHandle});
  ButtonFace face = Face(font, skin);
  ApplyMode(face, mode, alwaysFramed, edgeColor);
  Paint(*this, canvas, face);
  // The custom draw routine runs after the face, on the same graphics and buffer, with its stored
  // timing.
  DrawControlImage({.window = windowHandle,
                    .routine = CustomDrawRoutine(*this),
                    .timing = static_cast<std::int32_t>(CustomDraw(1)),
                    .item = static_cast<DrawWord>(controlIndex),
                    .graphics = canvas.Graphics(),
                    .dc = bufferDc});
  canvas.EndDrawing();
  // Mode 0 leaves the buffer for the host's next composition; every other mode puts it on the
  // screen.
  if (mode != 0) UpdateOnScreen();
}

HDC PushButton::RenderState(std::int32_t state) {
  if (ControlBase::Disabled(std::nullopt) == 1) return nullptr;
  // The caller owns this DC, sized to the control, and must release it with DeleteOwnedDc.
  HDC dc = CreateOwnedDc(RECT{0, 0, Width(std::nullopt), Height(std::nullopt)});
  Canvas canvas;
  canvas.BeginOnDc(dc, {.item = static_cast<DrawWord>(controlIndex), .window = windowHandle});
  SkinPainter skin;
  ButtonFace face = Face(Font(), skin);
  face.hover = state;
  // The fade image is always drawn with a white accent and a glow radius of 4, whatever the stored
  // accent is.
  face.accentColor = 0xFFFFFF;
  face.glowRadius = 4;
  face.alwaysFramed = alwaysFramed;
  face.edgeColor = edgeColor;
  Paint(*this, canvas, face);
  // The after-drawing call only: a state effect is composed around the buffer, not around a
  // fade image, which must stay this DC and this size.
  const DrawHandler routine = CustomDrawRoutine(*this);
  const std::int32_t timing = static_cast<std::int32_t>(CustomDraw(1));
  if (routine && timing != 1 && timing != 2) {
    const ControlRecord* record = ControlRecordAt(windowHandle, controlIndex);
    DrawHandlerArgs args;
    args.window = windowHandle;
    args.item = static_cast<DrawWord>(controlIndex);
    args.graphics = canvas.Graphics();
    args.dc = dc;
    // A missing record passes visual state 0.
    args.visualState = record ? static_cast<std::int32_t>(record->visualState) : 0;
    routine(args);
  }
  canvas.EndDrawing();
  return dc;
}

}  // namespace tovik
