// CheckBox: the four create operations and the property operations.
#include "ui/controls/check_box.h"

#include "services/resource_bytes.h"
#include "assets/asset_names.h"
#include "ui/core/library_startup.h"

namespace tovik {
namespace {

// Turns a ControlType into the plain int that the base Create takes.
constexpr auto kType = [](ControlType type) { return static_cast<std::int32_t>(type); };

}  // namespace

// An already created control returns its existing index, so a repeated create changes nothing. A
// host without a positive registry index returns 0. Otherwise nullopt lets creation go ahead.
std::optional<std::int32_t> CheckBox::RefuseCreate(HWND host) {
  if (controlIndex > 0) return controlIndex;
  if (RegistryIndexOf(host) <= 0) return 0;
  return std::nullopt;
}

std::int32_t CheckBox::Create(HWND host, const CheckBoxOptions& o) {
  if (auto refused = RefuseCreate(host)) return *refused;
  textFormatFlags = o.textFormatFlags;
  boxMark = o.markStyle;
  focusFrame = 0;
  // One strip serves every box-mark check box: the last Create's.
  LibraryGlobals().checkMarkStrip.LoadStrip(
      o.markStrip.empty() ? ResourceBytes(asset::kCheckMarkStrip) : o.markStrip, 0xFF00FF);
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .caption = o.caption, .tabStop = 1,
             .type = kType(ControlType::CheckBox)});
  // The checked state is applied whatever index the base Create returned.
  SetChecked(o.checked);
  return index;
}

std::int32_t CheckBox::CreateToggleButton(HWND host, const ToggleButtonOptions& o) {
  if (auto refused = RefuseCreate(host)) return *refused;
  tipText = o.tipText;
  toggleMode = 1;
  faceKind = ButtonFaceKind::StateImages;
  checkedPressed = o.checkedPressed;
  // A skin counts only if it IsSet. Images are taken only without a skin and with a normal image,
  // and each missing state falls back to the normal one. imageText defaults to 0 with images and 1
  // with a skin; with neither it is left unchanged.
  const bool skinned = o.skin && o.skin->IsSet();
  if (!skinned && !o.normalImage.empty()) {
    toggleImages = {o.normalImage, o.hoverImage.value_or(o.normalImage),
                    o.pressedImage.value_or(o.normalImage),
                    o.disabledImage.value_or(o.normalImage)};
    imageText = o.imageText.value_or(0);
  } else if (skinned) {
    imageText = o.imageText.value_or(1);
  }
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .caption = o.caption, .tabStop = 1, .skin = o.skin,
             .type = kType(ControlType::ToggleButton)});
  SetChecked(o.checked);
  // A tooltip is made only for a created control with tip text. The tool is registered under the
  // control index over its rectangle in the host.
  if (index > 0 && !tipText.empty()) {
    toolTip.Create(host);
    toolTip.AddTool(RectInHost(), tipText, index);
  }
  return index;
}

std::int32_t CheckBox::CreatePictureToggle(HWND host, const PictureToggleOptions& o) {
  if (auto refused = RefuseCreate(host)) return *refused;
  toggleMode = 1;
  picture = o.picture;
  accentColor = o.accentColor;
  pictureAbove = o.pictureAbove;
  checkedPressed = o.checkedPressed;
  faceKind = ButtonFaceKind::Flat;
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .caption = o.caption, .tabStop = 1, .skin = o.skin,
             .type = kType(ControlType::PictureToggle)});
  SetChecked(o.checked);
  return index;
}

std::int32_t CheckBox::CreateSwitch(HWND host, const SwitchOptions& o) {
  if (auto refused = RefuseCreate(host)) return *refused;
  SetFont({.color = 0xFFFFFF});
  SetCursor({.standard = 12});
  switchMode = 1;
  onText = o.onText;
  offText = o.offText;
  onColor = o.onColor;
  offColor = o.offColor;
  knobColor = o.knobColor;
  onImage = o.onImage;
  offImage = o.offImage;
  const std::int32_t index = ControlBase::Create(
      host, {.parentIndex = o.parentIndex, .left = o.left, .top = o.top, .width = o.width,
             .height = o.height, .tabStop = 1, .type = kType(ControlType::Switch)});
  // Switch geometry is laid out once here, and again by Checked on every change.
  LayoutSwitch();
  return index;
}

// Getter and setter in one. It returns pictureAbove, not the picture, and does not redraw.
std::int32_t CheckBox::Picture(std::optional<Bytes> value, std::optional<std::int32_t> above) {
  if (value) picture = *value;
  if (above) pictureAbove = *above;
  return pictureAbove;
}

void CheckBox::SetStateImages(const CheckStateImages& im) {
  boxMark = 0;
  imageMode = 1;
  // Slots 0 to 3 hold the checked images and 4 to 7 the unchecked ones. Each missing variant falls
  // back to the normal image of the same check state.
  stateImages = {im.checkedNormal,
                 im.checkedHover.value_or(im.checkedNormal),
                 im.checkedPressed.value_or(im.checkedNormal),
                 im.checkedDisabled.value_or(im.checkedNormal),
                 im.uncheckedNormal,
                 im.uncheckedHover.value_or(im.uncheckedNormal),
                 im.uncheckedPressed.value_or(im.uncheckedNormal),
                 im.uncheckedDisabled.value_or(im.uncheckedNormal)};
  if (im.redraw != 0) Redraw(9);
}

// Called without a value, it only reads the state. Otherwise pending fades finish first. A switch
// is laid out again and fully redrawn, and a box-mark look, unless immediate, gets the toggle
// frame. The value passed is returned as given.
std::int32_t CheckBox::Checked(std::optional<std::int32_t> value, std::int32_t immediate) {
  if (!value) return IsChecked();
  SetChecked(*value);
  FinishFades();
  if (switchMode != 0) {
    LayoutSwitch();
    Redraw(9);
  } else if (IsBoxMarkLook() && immediate == 0) {
    RedrawToggled();
  } else {
    Redraw(9);
  }
  return *value;
}

void CheckBox::RedrawToggled() {
  // Redraws in the hovered state with the toggle frame that matches the new checked state.
  const MarkFrame frame = IsChecked() != 0 ? MarkFrame::ToggleChecked : MarkFrame::ToggleUnchecked;
  Redraw(static_cast<int>(CheckDrawState::Hovered), 1, static_cast<INT_PTR>(frame));
}

std::int32_t CheckBox::FocusFrame(std::optional<std::int32_t> value) {
  if (value) focusFrame = *value;
  return focusFrame;
}

std::int32_t CheckBox::BoxMark(std::optional<std::int32_t> value) {
  if (value) boxMark = *value;
  return boxMark;
}

// Only the given slots change, in the order normal, hover, pressed, disabled used by
// CreateToggleButton. Nothing is redrawn, and the current imageText is returned.
std::int32_t CheckBox::SetToggleImages(const ToggleImagesUpdate& u) {
  if (u.normal) toggleImages[0] = *u.normal;
  if (u.hover) toggleImages[1] = *u.hover;
  if (u.pressed) toggleImages[2] = *u.pressed;
  if (u.disabled) toggleImages[3] = *u.disabled;
  if (u.imageText) imageText = *u.imageText;
  return imageText;
}

// Only given fields change; no relayout or redraw follows.
void CheckBox::SetSwitchStyle(const SwitchStyleUpdate& u) {
  if (u.onText) onText = *u.onText;
  if (u.offText) offText = *u.offText;
  if (u.onColor) onColor = *u.onColor;
  if (u.offColor) offColor = *u.offColor;
  if (u.knobColor) knobColor = *u.knobColor;
  if (u.onImage) onImage = *u.onImage;
  if (u.offImage) offImage = *u.offImage;
}

// Turns every mode off and sets faceKind back to Flat. It empties all image bytes and texts,
// destroys the tooltip and zeroes the switch rectangles; textFormatFlags is not reset.
void CheckBox::ClearState() {
  imageMode = 0;
  boxMark = 0;
  bufferDc = nullptr;
  focusFrame = 0;
  toggleMode = 0;
  faceKind = ButtonFaceKind::Flat;
  accentColor = 0;
  pictureAbove = 0;
  checkedPressed = 0;
  imageText = 0;
  switchMode = 0;
  onColor = offColor = knobColor = 0;
  for (Bytes& image : stateImages) image.clear();
  for (Bytes& image : toggleImages) image.clear();
  onImage.clear();
  offImage.clear();
  picture.clear();
  tipText.clear();
  onText.clear();
  offText.clear();
  toolTip.Destroy();
  trackRect = RECT{};
  knobRect = RECT{};
}

}  // namespace tovik
