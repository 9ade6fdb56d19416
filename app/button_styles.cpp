#include "app/button_styles.h"

namespace tovik {
namespace {

void SetBlock(ButtonStateStyle& block, COLORREF fill, std::optional<COLORREF> border, int alpha,
              int borderWidth) {
  block.overlayColor = static_cast<std::int32_t>(fill);
  block.overlayAlpha = alpha;
  if (!border) return;
  block.innerBorderColor = static_cast<std::int32_t>(*border);
  block.innerBorderAlpha = alpha;
  block.innerBorderWidth = borderWidth;
}

}  // namespace

ButtonStyle MakeButtonStyle(COLORREF fill, std::optional<COLORREF> border,
                            std::optional<int> cornerRadius) {
  ButtonStyle style;
  // At rest the face is a little see-through with a heavier rim; hot and pressed are solid.
  SetBlock(style.normal, fill, border, 200, 2);
  SetBlock(style.pressed, fill, border, 255, 1);
  SetBlock(style.hover, fill, border, 255, 1);
  if (cornerRadius) style.cornerRadius = *cornerRadius;
  return style;
}

}  // namespace tovik
