// What HostWindow::TakeOverWindow and TakeOverChildWindow take: the window and every option,
// each with the value a caller that does not set it gets.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/skin_painter.h"
#include "services/bytes.h"

namespace tovik {

// A top-level window becomes a host window.
struct TakeOverOptions {
  HWND window = nullptr;
  HWND owner = nullptr;
  Bytes backgroundImage = {};
  std::int32_t backgroundPlacement = 0;  // kept only with a background image
  std::int32_t backgroundColor = -1;     // -1 = none
  std::int32_t backgroundAlpha = 255;
  std::int32_t dragMove = 1;
  std::int32_t resizable = 0;
  std::int32_t clickThrough = 0;         // with layered: WS_EX_TRANSPARENT
  std::int32_t followOwner = 0;          // kept only with an owner
  std::int32_t layered = 1;
  SkinPainter skin = {};                 // set: decides the border and gets a shadow
  std::int32_t outlined = 0;
  COLORREF outlineColor = 0;
  std::int32_t roundCorners = 0;
  std::int32_t showEffect = 0;
  std::int32_t hideEffect = 0;
  std::int32_t showCaption = 1;
  Bytes titleIcon = {};
  std::int32_t captionButtons = 0;       // CaptionButtonMask bits
  std::int32_t captionButtonStyle = 0;
  std::int32_t singleOutline = 0;
  std::int32_t captionHeight = -1;       // 0 also means none (-1)
  std::int32_t acceptFiles = 0;
  std::int32_t outlineAlpha = 255;       // 0 also gives 255
  COLORREF innerOutlineColor = 0;
  std::int32_t innerOutlineAlpha = 0;
  std::int32_t cornerSize = 0;           // also the corner radius of an outlined round window
  RECT titleIconRect{};
  std::int32_t sizingBorder = 3;
};

// A window becomes a host living inside another window (never layered).
struct TakeOverChildOptions {
  HWND window = nullptr;
  HWND parent = nullptr;                 // used only to adopt a popup window
  Bytes backgroundImage = {};
  std::int32_t backgroundPlacement = 0;  // kept only with a background image
  std::int32_t backgroundColor = -1;
  std::int32_t backgroundAlpha = 255;
  std::int32_t dragMove = 0;
  std::int32_t resizable = 0;
  SkinPainter skin = {};
  std::int32_t outlined = 0;
  COLORREF outlineColor = 0;
  std::int32_t captionButtons = 0;
  std::int32_t captionButtonStyle = 0;
  std::int32_t singleOutline = 0;
  std::int32_t roundCorners = 0;
  std::int32_t captionHeight = -1;       // 0 also means none (-1)
  std::int32_t acceptFiles = 0;
  std::int32_t outlineAlpha = 255;       // 0 also gives 255
  COLORREF innerOutlineColor = 0;
  std::int32_t innerOutlineAlpha = 0;
  std::int32_t cornerSize = 0;
  std::int32_t sizingBorder = 3;
  std::int32_t showCaption = 0;          // the caption text is drawn only when asked for
};

}  // namespace tovik
