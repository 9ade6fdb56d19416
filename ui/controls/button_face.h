// DrawButtonFace: the one painter of every button-like face in the library (push buttons,
// button-bar items, button-like check boxes).
//
// The caller binds a Canvas to its buffer and describes the face in a ButtonFace; the painter
// draws in the caller's coordinates. Layers, bottom to top: the resting face, then either the
// pressed or the hover face, then the caption and picture (or, for StateImages, one state
// image and an optional caption over it). Every GDI+ object is made and freed within the
// call. Canvas settings it leaves behind: anti-aliased text with grid fit, anti-aliased
// smoothing, the default pixel offset after any kind but StateImages, and no clip (unless
// noClip), so a clip the caller set before is gone.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "graphics/canvas.h"
#include "graphics/skin_painter.h"
#include "services/bytes.h"
#include "ui/controls/button_style.h"

namespace tovik {

struct ButtonFace {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  Text text = {};
  Bytes picture = {};          // shown with the caption (kinds other than StateImages)
  Bytes disabledPicture = {};  // used instead of `picture` while disabled
  COLORREF accentColor = 0;  // Flat frames' gradients and outline, Styled checked line
  COLORREF textColor = 0;
  COLORREF disabledTextColor = 0;  // text-only layout while disabled
  std::int32_t flatTextAlign = 0;  // Flat, text only: 1 left, 2 right, other centred
  std::int32_t hoverEffect = 0;    // Flat: frame on hover and press, underlined hover caption
  ButtonFaceKind kind = ButtonFaceKind::Flat;
  // StateImages: at rest, hovered or checked, pressed, disabled.
  Bytes normalImage = {}, hoverImage = {}, pressedImage = {}, disabledImage = {};
  std::int32_t hover = 0;
  std::int32_t pressed = 0;
  std::int32_t disabled = 0;
  std::int32_t pictureAbove = 0;  // else the picture sits left of the caption
  std::int32_t useSkin = 0;       // paint with `skin` instead of the style or the images
  SkinPainter* skin = nullptr;
  Text fontName = {};             // empty: the library's default face
  std::int32_t fontSize = 12;
  std::int32_t fontStyle = 0;     // GDI+ FontStyle bits
  std::int32_t glow = 0;          // caption with a halo
  COLORREF glowColor = 0xFFFFFF;
  std::optional<RECT> clipRect = std::nullopt;  // (x, y, x + width + 1, y + height + 1)
  std::int32_t imageText = 0;     // StateImages: caption over the image
  std::int32_t glowRadius = 4;
  std::int32_t textAlign = 1;     // 1 centred, 2 right, other left
  std::int32_t alwaysFramed = 0;  // Flat: frame at rest too
  std::int32_t checked = 0;
  std::int32_t checkedPressed = 0;  // a checked face shows pressed (else hovered)
  // Extra line of the Styled pressed and hover faces; 0xFFFFFF: none. Not given: the style's
  // normal fill colour.
  std::optional<COLORREF> edgeColor = std::nullopt;
  std::int32_t noClip = 0;
  std::optional<ButtonStyle> style = std::nullopt;  // not given: DefaultButtonStyle()
};

// Paints the face on the canvas. Undecodable or empty images draw nothing and count as 0 x 0.
void DrawButtonFace(Canvas& canvas, const ButtonFace& face);

}  // namespace tovik
