// The record that describes a drawn button face, and the library's default face.
//
// A face has three state blocks (rest, pressed, hover), each a stack of fills (a plain fill, an
// overlay and a vertical gradient) with an outer and an inner border, plus one corner size for
// every rounded outline. Colours are COLORREFs with a separate alpha, of which only the low 8
// bits count. Plain values, copied wherever they are stored or passed.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tovik {

struct ButtonStateStyle {
  std::int32_t fillColor = 0;
  std::int32_t fillAlpha = 0;
  std::int32_t overlayColor = 0;
  std::int32_t overlayAlpha = 0;
  std::int32_t gradientTopColor = 0;
  std::int32_t gradientTopAlpha = 0;
  std::int32_t gradientBottomColor = 0;
  std::int32_t gradientBottomAlpha = 0;
  std::int32_t borderColor = 0;
  std::int32_t borderAlpha = 0;
  std::int32_t borderWidth = 0;  // pixels; 0 is the thinnest pen
  std::int32_t innerBorderColor = 0;
  std::int32_t innerBorderAlpha = 0;
  std::int32_t innerBorderWidth = 0;

  bool operator==(const ButtonStateStyle&) const = default;
};

struct ButtonStyle {
  ButtonStateStyle normal;
  ButtonStateStyle pressed;  // also a checked control shown as pressed
  ButtonStateStyle hover;    // also a checked control shown as hovered
  // Corner size of every rounded outline: 0 and -1 square, else clamped to 1..100.
  std::int32_t cornerRadius = 0;

  bool operator==(const ButtonStyle&) const = default;
};

// The record is plain words: 14 per state block, 43 in all.
static_assert(sizeof(ButtonStateStyle) == 14 * sizeof(std::int32_t));
static_assert(sizeof(ButtonStyle) == 43 * sizeof(std::int32_t));

// How DrawButtonFace paints a face. Any other value paints the Flat face and lays its caption
// out like Styled.
enum class ButtonFaceKind : std::int32_t {
  Flat = 0,         // nothing at rest; a light frame around a picture on hover and press
  Styled = 1,       // drawn from a ButtonStyle
  StateImages = 2,  // one of four state images
};

// The light grey face with a soft top highlight and corner size 3.
ButtonStyle DefaultButtonStyle();

}  // namespace tovik
