// CheckBox: the two-state control, one class for six looks.
//
// Design
// - Looks: a check box with a box mark from the library-wide check-mark strip, with a drawn
//   mark, or with eight state images; a toggle button (state images or skin, with a hint); a
//   picture toggle (flat face with a picture); an on/off switch. The create operation and the
//   image settings pick the look.
// - The checked state is the element's checked value. A left press and a release on the
//   control toggle it; pressing, leaving and releasing does not. The host hands the release to
//   the control before it raises Click, so a click handler reads the new state.
// - Right after a box-mark check box toggles it shows its toggle look (box and the large mark,
//   or the small mark at 60 %) until its next redraw of any kind.
// - Hover and leave looks of the image, drawn-mark and toggle looks fade in (id = control
//   index); every other redraw paints the buffer at once.
// - Copies copy texts, images and rectangles; a copy owns no tooltip window.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

#include "graphics/skin_painter.h"
#include "ui/controls/button_style.h"
#include "ui/controls/check_mark_painters.h"
#include "ui/controls/control_base.h"
#include "ui/controls/tooltip.h"

namespace tovik {

// The operations CheckBox adds after ControlBase's, in order (1-based for MethodCallback).
enum class CheckBoxSlot : std::int32_t {
  CreateToggleButton = 1, CreatePictureToggle, Picture, Create, SetStateImages, Checked,
  FocusFrame, CreateSwitch, SetToggleImages, SetSwitchStyle, DrawSwitch, LayoutSwitch,
  ClearState, StateImages, BoxMark,
};

// Redraw's draw states besides 0 (buffer only) and 9 (whole redraw, shown).
enum class CheckDrawState : int { Hovered = 1, Left = 2, Pressed = 3 };

struct CheckBoxOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 80, height = 25;
  Text caption = {};
  std::int32_t checked = 0;
  std::int32_t markStyle = 1;        // 1 box mark, 0 drawn mark
  std::int32_t textFormatFlags = 0;  // GDI+ string-format flags; 0 = no wrap
  Bytes markStrip = {};              // empty: the built-in strip
};

struct ToggleButtonOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 80, height = 25;
  Text caption = {};
  Bytes normalImage = {};
  std::optional<Bytes> hoverImage = std::nullopt;     // the normal image
  std::optional<Bytes> pressedImage = std::nullopt;   // the normal image
  std::optional<Bytes> disabledImage = std::nullopt;  // the normal image
  const SkinPainter* skin = nullptr;
  std::optional<std::int32_t> imageText = std::nullopt;  // with a skin: 1
  Text tipText = {};
  std::int32_t checked = 0;
  std::int32_t checkedPressed = 0;
};

struct PictureToggleOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 80, height = 25;
  Text caption = {};
  Bytes picture = {};
  COLORREF accentColor = 0xFFFFFF;
  std::int32_t pictureAbove = 0;
  const SkinPainter* skin = nullptr;
  std::int32_t checked = 0;
  std::int32_t checkedPressed = 0;
};

struct SwitchOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 65, height = 26;
  Text onText = "开启";
  Text offText = "关闭";
  COLORREF onColor = 0x00CC00;
  COLORREF offColor = 0x0000FF;
  COLORREF knobColor = 0xFFFFFF;
  Bytes onImage = {};
  Bytes offImage = {};
};

// The switch style; what is not given keeps its value.
struct SwitchStyleUpdate {
  std::optional<Text> onText = std::nullopt;
  std::optional<Text> offText = std::nullopt;
  std::optional<COLORREF> onColor = std::nullopt;
  std::optional<COLORREF> offColor = std::nullopt;
  std::optional<COLORREF> knobColor = std::nullopt;
  std::optional<Bytes> onImage = std::nullopt;
  std::optional<Bytes> offImage = std::nullopt;
};

// The eight state images: each group's missing images take its normal one.
struct CheckStateImages {
  Bytes checkedNormal;
  std::optional<Bytes> checkedHover = std::nullopt;
  std::optional<Bytes> checkedPressed = std::nullopt;
  std::optional<Bytes> checkedDisabled = std::nullopt;
  Bytes uncheckedNormal;
  std::optional<Bytes> uncheckedHover = std::nullopt;
  std::optional<Bytes> uncheckedPressed = std::nullopt;
  std::optional<Bytes> uncheckedDisabled = std::nullopt;
  std::int32_t redraw = 0;
};

// The toggle button's faces; what is not given keeps its value.
struct ToggleImagesUpdate {
  std::optional<Bytes> normal = std::nullopt;
  std::optional<Bytes> hover = std::nullopt;
  std::optional<Bytes> pressed = std::nullopt;
  std::optional<Bytes> disabled = std::nullopt;
  std::optional<std::int32_t> imageText = std::nullopt;
};

struct CheckBoxFields {
  std::int32_t imageMode = 0;
  // Checked normal, hover, pressed, disabled, then the same unchecked.
  std::array<Bytes, 8> stateImages;
  std::int32_t boxMark = 0;
  HDC bufferDc = nullptr;  // the buffer as last rebuilt; the record owns it
  std::int32_t focusFrame = 0;
  std::int32_t toggleMode = 0;
  ButtonFaceKind faceKind = ButtonFaceKind::Flat;
  Bytes picture;
  COLORREF accentColor = 0;
  std::int32_t pictureAbove = 0;
  std::int32_t checkedPressed = 0;
  std::array<Bytes, 4> toggleImages;  // normal, hover, pressed, disabled
  std::int32_t imageText = 0;
  ToolTip toolTip;
  Text tipText;
  std::int32_t switchMode = 0;
  Text onText, offText;
  COLORREF onColor = 0, offColor = 0, knobColor = 0;
  RECT trackRect{}, knobRect{};
  Bytes onImage, offImage;
  std::int32_t pressed = 0;
  std::int32_t textFormatFlags = 0;
};

class CheckBox : public ControlBase, protected CheckBoxFields {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // state: 0 buffer only, 9 whole redraw, or a CheckDrawState; toggleLook 1 shows the box
  // mark's toggle look with the strip frame given.
  void Redraw(int state, INT_PTR toggleLook = 0, INT_PTR toggleFrame = 0) override;

  // Each returns the control index (an existing control's without change), 0 when the window
  // is no library host.
  std::int32_t CreateToggleButton(HWND host, const ToggleButtonOptions& options = {});
  std::int32_t CreatePictureToggle(HWND host, const PictureToggleOptions& options = {});
  std::int32_t Create(HWND host, const CheckBoxOptions& options = {});
  std::int32_t CreateSwitch(HWND host, const SwitchOptions& options = {});

  // Replaces what is given; returns pictureAbove. No redraw.
  std::int32_t Picture(std::optional<Bytes> value = std::nullopt,
                       std::optional<std::int32_t> above = std::nullopt);
  void SetStateImages(const CheckStateImages& images);
  std::array<Bytes, 8> StateImages() const { return stateImages; }
  // Given: stores it, finishes the fades and redraws (a box mark in its toggle look unless
  // immediate). Returns the checked state.
  std::int32_t Checked(std::optional<std::int32_t> value = std::nullopt,
                       std::int32_t immediate = 0);
  std::int32_t FocusFrame(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t BoxMark(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t SetToggleImages(const ToggleImagesUpdate& update);
  void SetSwitchStyle(const SwitchStyleUpdate& update);
  void DrawSwitch(int state);
  void LayoutSwitch();
  void ClearState();

  const CheckBoxFields& CheckState() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  // The checks every create operation starts with: the existing index, or 0 for no host.
  std::optional<std::int32_t> RefuseCreate(HWND host);
  void PaintLook(Canvas& canvas, int state, bool toggleLook, std::int32_t toggleFrame);
  void PaintSwitch(Canvas& canvas);
  bool IsBoxMarkLook() const { return boxMark == 1 && switchMode == 0 && toggleMode == 0; }
  void RedrawToggled();
};

}  // namespace tovik
