// Creating a push button of each look, and its property operations.
#include "ui/controls/push_button.h"

#include "graphics/custom_draw_registry.h"
#include "graphics/decoded_image_cache.h"
#include "graphics/image_holder.h"
#include "ui/core/send_to_control.h"

namespace tovik {
namespace {

constexpr auto kType = [](ControlType type) { return static_cast<std::int32_t>(type); };

// The three words that mark a style the caller left empty.
bool IsEmptyStyle(const ButtonStyle& style) {
  return style.normal.fillColor == 0 && style.normal.fillAlpha == 0 &&
         style.normal.overlayColor == 0;
}

}  // namespace

// A window counts as a library host only if the registry gives it an index above 0.
bool PushButton::HostIsLibraryWindow(HWND host) const { return RegistryIndexOf(host) > 0; }

void PushButton::AddHintTool(HWND host, std::int32_t index) {
  // No tool is added when the control failed to be created (index 0) or the hint is empty, so the
  // tooltip window is never made for a button without a hint.
  if (index <= 0 || tipText.empty()) return;
  toolTip.Create(host);
  // An empty rectangle: the tool shows nothing until the button is hovered, moved or shown.
  toolTip.AddTool(RECT{}, tipText, index);
}

std::int32_t PushButton::Create(HWND host, const PushButtonOptions& o) {
  // A button that already exists keeps its index, and these options are ignored.
  if (controlIndex > 0) return controlIndex;
  if (!HostIsLibraryWindow(host)) return 0;
  kind = ButtonFaceKind::Styled;
  alwaysFramed = 1;
  tipText = o.tipText;
  // Example: with no style given and a corner radius of 6, the default style gets 6. With a given
  // style whose radius is 0, the option's radius is used; a given style with a radius of its own
  // keeps it.
  if (!o.style || IsEmptyStyle(*o.style)) {
    style = DefaultButtonStyle();
    if (o.cornerRadius != 0) style.cornerRadius = o.cornerRadius;
  } else {
    style = *o.style;
    if (style.cornerRadius == 0) style.cornerRadius = o.cornerRadius;
  }
  // The face covers the whole control, so the background it reports is opaque.
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .caption = o.caption, .backColor = 0xFFFFFF, .backAlpha = 255,
             .tabStop = 1, .skin = o.skin, .type = kType(ControlType::PushButton)});
  AddHintTool(host, index);
  return index;
}

std::int32_t PushButton::CreatePictureButton(HWND host, const PictureButtonOptions& o) {
  if (controlIndex > 0) return controlIndex;
  if (!HostIsLibraryWindow(host)) return 0;
  kind = ButtonFaceKind::Flat;
  picture = o.picture;
  accentColor = o.accentColor;
  pictureAbove = o.pictureAbove;
  alwaysFramed = o.alwaysFramed;
  // Example: alwaysFramed 1 with hoverEffect 0 stores a hover effect of 1.
  hoverEffect = o.alwaysFramed != 0 ? 1 : o.hoverEffect;
  tipText = o.tipText;
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .caption = o.caption,
             .backColor = static_cast<std::int32_t>(accentColor), .tabStop = 1,
             .skin = o.skin, .type = kType(ControlType::PictureButton)});
  AddHintTool(host, index);
  return index;
}

std::int32_t PushButton::CreateImageButton(HWND host, const ImageButtonOptions& o) {
  if (controlIndex > 0) return controlIndex;
  if (!HostIsLibraryWindow(host)) return 0;
  normalImage = o.normalImage;
  // Each state image that is not given falls back to the normal image, so all four always hold
  // something to draw.
  hoverImage = o.hoverImage.value_or(o.normalImage);
  pressedImage = o.pressedImage.value_or(o.normalImage);
  disabledImage = o.disabledImage.value_or(o.normalImage);
  tipText = o.tipText;
  // A caption is drawn over the image only when it is not empty.
  imageText = o.caption.empty() ? 0 : 1;
  kind = ButtonFaceKind::StateImages;
  std::int32_t width = o.width.value_or(0), height = o.height.value_or(0);
  // The normal image is decoded only when a size is missing. Example: a width of 80, no height and
  // a 100×40 image give 80×40. An empty normal image with no sizes gives 0×0.
  if ((!o.width || !o.height) && !normalImage.empty()) {
    ImageHolder image;
    LoadCachedImage(normalImage, image);
    const auto [w, h] = ImageSizeOf(image.Image());
    if (!o.width) width = w;
    if (!o.height) height = h;
  }
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = width,
             .height = height, .caption = o.caption, .tabStop = 1,
             .type = kType(ControlType::ImageButton)});
  // The tip is deferred only if it was asked for, the creation succeeded and there is a hint;
  // otherwise the tool is added at once.
  tipDeferred = o.deferTip && index > 0 && !tipText.empty();
  if (!tipDeferred) AddHintTool(host, index);
  return index;
}

void PushButton::SetPicture(const Bytes& value, std::optional<std::int32_t> above,
                            std::optional<std::int32_t> effect,
                            std::optional<std::int32_t> framed, std::int32_t redraw) {
  picture = value;
  if (above) pictureAbove = *above;
  if (effect) hoverEffect = *effect;
  if (framed) alwaysFramed = *framed;
  if (redraw == 1) Refresh();
}

std::int32_t PushButton::SetStateImages(const StateImagesUpdate& u) {
  if (kind != ButtonFaceKind::StateImages) return 0;
  if (u.normal) normalImage = *u.normal;
  if (u.hover) hoverImage = *u.hover;
  if (u.pressed) pressedImage = *u.pressed;
  if (u.disabled) disabledImage = *u.disabled;
  // The mouse leave after the repaint brings the button back to rest even when the pointer is over
  // it.
  if (u.redraw == 1) {
    Redraw(9);
    SendToControl(controlIndex, windowHandle, WM_MOUSELEAVE, 0, 0);
  }
  return 1;
}

StateImageSet PushButton::StateImages() const {
  return {normalImage, hoverImage, pressedImage, disabledImage};
}

void PushButton::SetBackColors(COLORREF accent, std::optional<COLORREF> edge) {
  accentColor = accent;
  // With no edge colour given, the edge takes the accent colour.
  edgeColor = edge.value_or(accent);
  Refresh();
}

void PushButton::ClearState() {
  kind = ButtonFaceKind::Flat;
  alwaysFramed = 0;
  accentColor = 0;
  edgeColor = 0;
  pictureAbove = 0;
  hoverEffect = 0;
  hovered = 0;
  picture.clear();
  normalImage.clear();
  hoverImage.clear();
  pressedImage.clear();
  disabledImage.clear();
  toolTip.Destroy();
  tipText.clear();
  tipDeferred = false;
  // Only the handle is forgotten here; the record owns the DC.
  bufferDc = nullptr;
}

void PushButton::PrepareTip() {
  if (!tipDeferred) return;
  // The flag is cleared before the tool is added, so repeated calls make one tool at most.
  tipDeferred = false;
  AddHintTool(windowHandle, controlIndex);
}

void PushButton::SetTipText(const Text& text) {
  tipText = text;
  // A deferred tip is made with this hint when the button prepares it.
  if (tipDeferred) return;
  // AddHintTool makes nothing when the text is empty, so clearing the hint never creates a window,
  // and the text is then set only if a window exists.
  if (!toolTip.Handle()) AddHintTool(windowHandle, controlIndex);
  // A tip that is showing shows the new text at once.
  if (toolTip.Handle()) toolTip.SetToolText(controlIndex, tipText);
}

ButtonStyle PushButton::Style(std::optional<ButtonStyle> value) {
  if (value) style = *value;
  return style;
}

}  // namespace tovik
