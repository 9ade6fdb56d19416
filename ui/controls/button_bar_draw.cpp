// ButtonBar drawing: the whole bar, and one item painted alone and copied or faded into the
// bar's buffer.
#include <windows.h>

#include <algorithm>

#include "graphics/canvas.h"
#include "ui/controls/button_bar.h"
#include "ui/controls/button_face.h"
#include "ui/controls/control_paint.h"
#include "ui/core/owned_dc.h"
#include "ui/core/window_registry.h"

namespace tovik {

// The extra values are ignored. In picture mode neither buffer nor screen changes; otherwise the
// buffer is rebuilt, every item is painted into it, and a nonzero state shows it on screen.
void ButtonBar::Redraw(int state, INT_PTR, INT_PTR) {
  if (PictureRequested()) {
    PaintPicture();
    return;
  }
  state_.bufferDc = RebuildBuffer(state);
  if (!state_.bufferDc) return;  // hidden: no buffer
  // Default mode: no hover, no press (checked items in check mode still look pressed), no screen
  // update per item.
  for (std::int32_t i = 1; i <= ItemCount(); ++i) DrawItem(i);
  if (state != 0) UpdateOnScreen();
}

void ButtonBar::DrawItem(std::int32_t index, const ItemDrawMode& mode) {
  // An item with no rectangle yet is skipped.
  if (!Valid(index) || index > static_cast<std::int32_t>(state_.itemRects.size())) return;
  if (PictureRequested()) {
    PaintPicture();
    return;
  }
  const RECT rect = state_.itemRects[index - 1];
  HDC image = PaintItemImage(index, mode);
  // Items of zero size give no image and draw nothing.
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
  // The image is not deleted in this branch but goes to StartFade, with the item index as the fade
  // id, which FinishFades(item) also uses.
  if (mode.animate != 0 && HostHasUpdateRegion() == 0) {
    StartFade(image, {.id = index, .x = rect.left, .y = rect.top, .width = width,
                      .height = height});
  } else {
    // A pending paint of the host would show the buffer anyway: no fade then.
    BitBlt(buffer, rect.left, rect.top, width, height, image, 0, 0, SRCCOPY);
    DeleteOwnedDc(image);
    // An animated draw that could not fade is still shown at once.
    if (mode.animate != 0 || mode.update != 0) UpdateOnScreen();
  }
}

HDC ButtonBar::PaintItemImage(std::int32_t index, const ItemDrawMode& mode) {
  const RECT rect = state_.itemRects[index - 1];
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // Example: an item 0 pixels wide makes no DC, and DrawItem then returns.
  if (width <= 0 || height <= 0) return nullptr;
  HDC dc = CreateOwnedDc(RECT{0, 0, width, height});
  Canvas canvas;
  canvas.BeginOnDc(dc, {.item = ControlIndex(), .window = WindowHandle()});
  // Drawn at 0,0 since the image holds only this item; DrawItem copies it to the item's rectangle.
  PaintItemFace(canvas, index, mode, 0, 0);
  // The item's image is not the control's picture: no state effect is composed around it.
  AfterDrawingCall(*this, canvas.Graphics(), dc);
  canvas.EndDrawing();
  // The caller deletes the returned DC with DeleteOwnedDc or hands it to a fade.
  return dc;
}

void ButtonBar::PaintPicture() {
  // A hidden bar stores no picture.
  if (Shown() == 0) return;
  GdiplusPtr<GpImage> picture = NewPictureBitmap();
  if (!picture) return;
  Canvas canvas;
  if (!canvas.BeginOnImage(picture.get())) return;
  const auto count = std::min<std::int32_t>(ItemCount(), static_cast<std::int32_t>(state_.itemRects.size()));
  for (std::int32_t i = 1; i <= count; ++i) {
    const RECT& rect = state_.itemRects[i - 1];
    if (rect.right > rect.left && rect.bottom > rect.top) {
      // Each face at rest; in check mode checked items still look pressed, since PaintItemFace
      // reads their flag.
      PaintItemFace(canvas, i, {}, rect.left, rect.top);
    }
  }
  canvas.EndDrawing();
  StorePicture(picture.get());
}

void ButtonBar::PaintItemFace(Canvas& canvas, std::int32_t index, const ItemDrawMode& mode,
                              int x, int y) {
  // Only the rectangle's size is used; the position comes from x and y.
  const RECT rect = state_.itemRects[index - 1];
  const ButtonBarItem& item = items_[index - 1];
  const FontSpec font = Font();
  // The item index is a draw parameter only while this face is painted; the call without arguments
  // clears it afterwards.
  SetDrawParameters(index, 0, 0, 0, "按钮索引");

  const Bytes normal = imageList_.ImageBytes(item.imageIndex);
  const Bytes hover = imageList_.ImageBytes(item.hoverImageIndex);
  const Bytes pressed = imageList_.ImageBytes(item.pressedImageIndex);
  const Bytes disabled = imageList_.ImageBytes(item.disabledImageIndex);
  // A missing state image falls back to the normal one.
  auto orNormal = [](const Bytes& bytes) -> std::optional<Bytes> {
    if (bytes.empty()) return std::nullopt;
    return bytes;
  };
  // The one shared skin takes this item's images for each paint and is reset at the end, so no
  // item draws with another's images.
  itemSkin_.SetNineGridMode(normal, {.hot = orNormal(hover), .pressed = orNormal(pressed),
                                     .disabled = orNormal(disabled)});

  ButtonFace face;
  face.x = x;
  face.y = y;
  face.width = rect.right - rect.left;
  face.height = rect.bottom - rect.top;
  face.text = item.text;
  face.textColor = font.color;
  face.disabledTextColor = 0x808080;
  face.kind = ButtonFaceKind::StateImages;
  face.normalImage = normal;
  face.hoverImage = hover;
  face.pressedImage = pressed;
  face.disabledImage = disabled;
  face.hover = mode.hover;
  // In check mode the checked flag replaces the requested press: a checked item stays pressed, an
  // unchecked one can still show hover.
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
  itemSkin_.Reset();
}

}  // namespace tovik
