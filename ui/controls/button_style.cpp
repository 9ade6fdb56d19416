/*
 * Fills the ButtonStyle that faces use when none is given. The rest state is an opaque light grey
 * fill lit by a white-to-black gradient with a white inner border. Hover adds translucent white
 * fills over a similar gradient. Pressed flips its gradient to dark-on-top so the face looks sunk.
 * Every state has a 1 px black outer border, which is fainter on hover.
 */
#include "ui/controls/button_style.h"

namespace tovik {

ButtonStyle DefaultButtonStyle() {
  ButtonStyle style;
  style.normal = {.fillColor = 0xECECEC, .fillAlpha = 255,
                  .overlayColor = 0xECECEC, .overlayAlpha = 50,
                  .gradientTopColor = 0xFFFFFF, .gradientTopAlpha = 80,
                  .gradientBottomColor = 0x000000, .gradientBottomAlpha = 30,
                  .borderColor = 0x000000, .borderAlpha = 100, .borderWidth = 1,
                  .innerBorderColor = 0xFFFFFF, .innerBorderAlpha = 120, .innerBorderWidth = 1};
  style.pressed = {.fillColor = 0xFFFFFF, .fillAlpha = 100,
                   .overlayColor = 0xECECEC, .overlayAlpha = 60,
                   .gradientTopColor = 0x000000, .gradientTopAlpha = 60,
                   .gradientBottomColor = 0xFFFFFF, .gradientBottomAlpha = 30,
                   .borderColor = 0x000000, .borderAlpha = 100, .borderWidth = 1,
                   .innerBorderColor = 0x000000, .innerBorderAlpha = 30, .innerBorderWidth = 1};
  style.hover = {.fillColor = 0xFFFFFF, .fillAlpha = 60,
                 .overlayColor = 0xFFFFFF, .overlayAlpha = 30,
                 .gradientTopColor = 0xFFFFFF, .gradientTopAlpha = 100,
                 .gradientBottomColor = 0x000000, .gradientBottomAlpha = 40,
                 .borderColor = 0x000000, .borderAlpha = 60, .borderWidth = 1,
                 .innerBorderColor = 0x000000, .innerBorderAlpha = 30, .innerBorderWidth = 1};
  // A corner of 3 is inside the 1..100 range, so every outline is rounded.
  style.cornerRadius = 3;
  return style;
}

}  // namespace tovik
