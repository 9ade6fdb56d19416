// PushButton: the library's clickable button, one class for three looks.
//
// Design
// - A windowless control (ControlBase) whose whole face is painted by DrawButtonFace: a text
//   button (Styled face from a ButtonStyle), an image button (four state images, sized to the
//   normal image by default) or a picture button (Flat face: picture beside or above the
//   caption, a light frame on hover and press).
// - Rest and hover are reached through a fade: the target face is rendered once into an image
//   of the control's size (RenderState) and blended into the buffer by the control fades. The
//   press is drawn at once after every running fade is finished. The release is the host's:
//   it sends ControlMessage::Click, which fades to the hover face.
// - A hint is a tool of the button's own ToolTip on the host window, id = control index. Its
//   rectangle follows the button on hover, move and show; its text is set on hover and move.
//   An image button built with deferTip makes the tooltip window only in PrepareTip or when
//   the mouse first comes, so its window's first frame need not wait for it.
// - Releasing the space bar clicks the button (the Click handler, as a mouse click calls it).
// - A snapshot request makes the next Redraw paint into a bitmap and store it as PNG; the
//   buffer and the screen stay as they were.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"
#include "ui/controls/button_face.h"
#include "ui/controls/button_style.h"
#include "ui/controls/control_base.h"
#include "ui/controls/tooltip.h"

namespace tovik {

// The operations PushButton adds after ControlBase's, in order (1-based for MethodCallback).
// Those taking texts, byte buffers or option structs have no stub: MethodCallback gives 0.
enum class PushButtonSlot : std::int32_t {
  Create = 1, CreatePictureButton, CreateImageButton, SetPicture, RenderState, SetStateImages,
  StateImages, SetBackColors, BackColor, ClearState, TipText, SetTipText, Style, SetKind,
};

struct PushButtonOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 60, height = 25;
  Text caption = {};
  const SkinPainter* skin = nullptr;
  Text tipText = {};
  // Not given, or given with the first three words of its normal block all 0: the default
  // style. A given corner size replaces the style's only where the style has none.
  std::optional<ButtonStyle> style = std::nullopt;
  std::int32_t cornerRadius = 0;
};

struct PictureButtonOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::int32_t width = 60, height = 25;
  Text caption = {};
  Bytes picture = {};
  COLORREF accentColor = 0xFFFFFF;  // also the control's background colour
  std::int32_t pictureAbove = 0;
  std::int32_t hoverEffect = 1;
  const SkinPainter* skin = nullptr;
  Text tipText = {};
  std::int32_t alwaysFramed = 0;  // implies the hover effect
};

struct ImageButtonOptions {
  std::int32_t parentIndex = 0;
  std::int32_t left = 0, top = 0;
  std::optional<std::int32_t> width = std::nullopt;   // the normal image's
  std::optional<std::int32_t> height = std::nullopt;  // the normal image's
  Bytes normalImage = {};
  std::optional<Bytes> hoverImage = std::nullopt;     // the normal image
  std::optional<Bytes> pressedImage = std::nullopt;   // the normal image
  std::optional<Bytes> disabledImage = std::nullopt;  // the normal image
  Text tipText = {};
  Text caption = {};  // drawn over the image
  bool deferTip = false;  // see PrepareTip
};

// The four images of an image button; what is not given keeps the stored one.
struct StateImagesUpdate {
  std::optional<Bytes> normal = std::nullopt;
  std::optional<Bytes> hover = std::nullopt;
  std::optional<Bytes> pressed = std::nullopt;
  std::optional<Bytes> disabled = std::nullopt;
  std::int32_t redraw = 1;
};

struct StateImageSet {
  Bytes normal, hover, pressed, disabled;
};

// The button's own fields (copied with the object; the tooltip copy has no window).
struct PushButtonFields {
  ButtonFaceKind kind = ButtonFaceKind::Flat;
  std::int32_t alwaysFramed = 0;
  COLORREF accentColor = 0;
  COLORREF edgeColor = 0;
  Bytes picture;
  std::int32_t pictureAbove = 0;
  std::int32_t hoverEffect = 0;
  Bytes normalImage, hoverImage, pressedImage, disabledImage;
  std::int32_t hovered = 0;
  ToolTip toolTip;
  Text tipText;
  HDC bufferDc = nullptr;  // the buffer as last rebuilt; the record owns it
  ButtonStyle style{};
  std::int32_t imageText = 0;
  bool tipDeferred = false;  // built with deferTip and no tooltip window made yet
};

class PushButton : public ControlBase, protected PushButtonFields {
 public:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // Mode 9 shows the result, 0 leaves it to the host's next composition, 1 paints the hover
  // face and 3 the pressed face (both shown).
  void Redraw(int mode, INT_PTR value1 = 0, INT_PTR value2 = 0) override;

  // Each returns the control index (an existing control's without change), 0 when the window
  // is no library host.
  std::int32_t Create(HWND host, const PushButtonOptions& options = {});
  std::int32_t CreatePictureButton(HWND host, const PictureButtonOptions& options = {});
  std::int32_t CreateImageButton(HWND host, const ImageButtonOptions& options = {});

  // Stores the picture, and each flag that is given; refreshes when redraw is 1.
  void SetPicture(const Bytes& picture, std::optional<std::int32_t> pictureAbove = std::nullopt,
                  std::optional<std::int32_t> hoverEffect = std::nullopt,
                  std::optional<std::int32_t> alwaysFramed = std::nullopt,
                  std::int32_t redraw = 1);
  // A new owned DC (DeleteOwnedDc) with the hover (1) or resting (0) face; 0 when disabled.
  HDC RenderState(std::int32_t state);
  // 0 and nothing stored unless this is an image button. With redraw the button repaints and
  // hears a mouse leave, so it ends at rest even under the mouse.
  std::int32_t SetStateImages(const StateImagesUpdate& update);
  StateImageSet StateImages() const;
  void SetBackColors(COLORREF accent, std::optional<COLORREF> edge = std::nullopt);
  // The accent colour (ControlBase::BackColor is the control's background).
  COLORREF BackColor() const { return accentColor; }
  void ClearState();
  Text TipText() const { return tipText; }
  // A first non-empty hint makes the tooltip window; the tool gets the text on the next hover
  // or move and its rectangle on the next hover, move or show.
  void SetTipText(const Text& text);
  // Makes the tooltip window and the hint tool of a button with a hint, if not made yet.
  void PrepareTip();
  // The current style; a given one replaces it first (no check, no redraw).
  ButtonStyle Style(std::optional<ButtonStyle> style = std::nullopt);
  void SetKind(ButtonFaceKind value) { kind = value; }

  // For tests and the host.
  const PushButtonFields& ButtonFields() const { return *this; }

 protected:
  std::uintptr_t OwnMethodEntry(std::int32_t n) override;

 private:
  // The face as Redraw and RenderState describe it, without hover and pressed.
  ButtonFace Face(const FontSpec& font, SkinPainter& skin);
  void FadeTo(std::int32_t state);
  void UpdateTool();
  bool HostIsLibraryWindow(HWND host) const;
  void AddHintTool(HWND host, std::int32_t index);
};

}  // namespace tovik
