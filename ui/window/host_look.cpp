/*
 * Copies a HostLook's background, frame and caption settings into a host's fields. A caption
 * height of 0 becomes -1 and an outline alpha of 0 becomes 255. The picture and its placement go
 * to StoreBackgroundPicture.
 */
#include "ui/window/host_look.h"

#include "ui/window/host_window_fields.h"
#include "ui/window/take_over_steps.h"

namespace tovik {

void StoreHostLook(const HostLook& look, HostWindowFields& fields) {
  HostFrame& frame = fields.frame;
  HostCaption& caption = fields.caption;
  HostBackground& back = fields.background;
  StoreBackgroundPicture(back, look.backgroundImage, look.backgroundPlacement);
  back.backgroundColor = look.backgroundColor;
  back.backgroundAlpha = look.backgroundAlpha;
  frame.resizable = look.resizable;
  frame.outlined = look.outlined;
  frame.outlineColor = look.outlineColor;
  frame.outlineAlpha = look.outlineAlpha == 0 ? 255 : look.outlineAlpha;
  frame.innerOutlineColor = look.innerOutlineColor;
  frame.innerOutlineAlpha = look.innerOutlineAlpha;
  frame.singleOutline = look.singleOutline;
  frame.roundCorners = look.roundCorners;
  frame.cornerSize = look.cornerSize;
  frame.sizingBorder = look.sizingBorder;
  caption.captionHeight = look.captionHeight == 0 ? -1 : look.captionHeight;
  caption.captionButtons = look.captionButtons;
  caption.captionButtonStyle = look.captionButtonStyle;
}

}  // namespace tovik
