// ButtonBar drawing: the whole bar, and one item painted alone and copied or faded into the
// bar's buffer.
#include <windows.h>

#include "graphics/canvas.h"
#include "ui/controls/button_bar.h"
#include "ui/controls/button_face.h"
#include "ui/controls/owned_dc.h"
#include "ui/core/window_registry.h"

namespace tovik {

void ButtonBar::Redraw(int state, INT_PTR, INT_PTR) {
  state_.bufferDc = RebuildBuffer(state);
  if (!state_.bufferDc) return;  // hidden: no buffer
  for (std::int32_t i = 1; i <= ItemCount(); ++i) DrawItem(i);
  if (state != 0) UpdateOnScreen();
}

void ButtonBar::DrawItem(std::int32_t index, const ItemDrawMode& mode) {
  if (!Valid(index) || index > static_cast<std::int32_t>(state_.itemRects.size())) return;
  const RECT rect = state_.itemRects[index - 1];
  HDC image = PaintItemImage(index, mode);
  if (!image) return;
  // The buffer as the record holds it now: fades and resizes may have replaced the one the
  // last Redraw saw.
  const ControlRecord* record = Record();
  HDC buffer = record ? record->bufferDc : nullptr;
  if (!buffer) {
    DeleteOwnedDc(image);
    return;
  }
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (mode.animate != 0 && HostHasUpdateRegion() == 0) {
    StartFade(image, {.id = index, .x = rect.left, .y = rect.top, .width = width,
                      .height = height});
  } else {
    // A pending paint of the host would show the buffer anyway: no fade then.
    BitBlt(buffer, rect.left, rect.top, width, height, image, 0, 0, SRCCOPY);
    DeleteOwnedDc(image);
    if (mode.animate != 0 || mode.update != 0) UpdateOnScreen();
  }
}

HDC ButtonBar::PaintItemImage(std::int32_t index, const ItemDrawMode& mode) {
  const RECT rect = state_.itemRects[index - 1];
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return nullptr;
  const ButtonBarItem& item = items_[index - 1];
  const FontSpec font = Font();
  SetDrawParameters(index, 0, 0, 0, "按钮索引");
  HDC dc = CreateOwnedDc(RECT{0, 0, width, height});

  const Bytes normal = imageList_.ImageBytes(item.imageIndex);
  const Bytes hover = imageList_.ImageBytes(item.hoverImageIndex);
  const Bytes pressed = imageList_.ImageBytes(item.pressedImageIndex);
  const Bytes disabled = imageList_.ImageBytes(item.disabledImageIndex);
  // A missing state image falls back to the normal one.
  auto orNormal = [](const Bytes& bytes) -> std::optional<Bytes> {
    if (bytes.empty()) return std::nullopt;
    return bytes;
  };
  itemSkin_.SetNineGridMode(normal, {.hot = orNormal(hover), .pressed = orNormal(pressed),
                                     .disabled = orNormal(disabled)});

  Canvas canvas;
  canvas.BeginOnDc(dc, {.item = ControlIndex(), .window = WindowHandle()});
  ButtonFace face;
  face.width = width;
  face.height = height;
  face.text = item.text;
  face.textColor = font.color;
  face.disabledTextColor = 0x808080;
  face.kind = ButtonFaceKind::StateImages;
  face.normalImage = normal;
  face.hoverImage = hover;
  face.pressedImage = pressed;
  face.disabledImage = disabled;
  face.hover = mode.hover;
  face.pressed = state_.checkMode != 0 ? item.checked : mode.pressed;
  face.disabled = item.disabled;
  face.useSkin = 1;
  face.skin = &itemSkin_;
  face.fontName = font.name;
  face.fontSize = font.size;
  face.fontStyle = font.style;
  face.glow = font.glow;
  face.glowColor = font.glowColor;
  face.imageText = 1;
  DrawButtonFace(canvas, face);
  SetDrawParameters();
  AfterDrawingCall(canvas.Graphics(), dc);
  canvas.EndDrawing();
  itemSkin_.Reset();
  return dc;
}

// The control's after-drawing custom-draw call for one item. The item's image is not the
// control's picture, so the control's state effect is not composed around it.
void ButtonBar::AfterDrawingCall(GpGraphics* graphics, HDC dc) {
  const Routine routine = reinterpret_cast<Routine>(CustomDraw(0));
  const auto timing = static_cast<std::int32_t>(CustomDraw(1));
  if (!routine || timing == 1 || timing == 2) return;
  DrawHandlerArgs args;
  args.window = WindowHandle();
  args.item = ControlIndex();
  args.graphics = graphics;
  args.dc = dc;
  if (const ControlRecord* record = Record()) {
    args.visualState = static_cast<std::int32_t>(record->visualState);
  }
  FromRoutine<DrawHandler>(routine)(args);
}

}  // namespace tovik
