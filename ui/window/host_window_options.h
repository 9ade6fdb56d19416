// What HostWindow::Create takes: every option named, each with the value a caller that does not
// set it gets. Call sites name the fields they set, so no call depends on positions.
#pragma once

#include "graphics/skin_painter.h"

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"
#include "ui/core/handler_types.h"

namespace tovik {

struct HostWindowOptions {
  HWND owner = nullptr;                    // a handle that is no window counts as none
  std::optional<std::int32_t> left = std::nullopt;        // centred on the owner or the work area
  std::optional<std::int32_t> top = std::nullopt;
  std::int32_t width = 420;
  std::int32_t height = 300;
  std::int32_t visible = 1;
  Text caption = {};
  Bytes backgroundImage = {};
  std::int32_t backgroundPlacement = 0;    // kept only with a background image
  std::int32_t backgroundColor = -1;       // -1 = none
  std::int32_t backgroundAlpha = 255;
  std::int32_t dragMove = 1;
  std::int32_t resizable = 0;
  std::int32_t clickThrough = 0;           // WS_EX_TRANSPARENT
  std::int32_t followOwner = 0;            // stored only with an owner
  std::int32_t layered = 1;                // WS_EX_LAYERED
  std::int32_t modal = 0;
  NotifyHandler createdHandler = nullptr;  // (window, 0) after WM_CREATE
  std::int32_t outlined = 0;
  COLORREF outlineColor = 0;
  std::int32_t roundCorners = 0;
  std::int32_t showEffect = 0;
  std::int32_t hideEffect = 0;
  std::int32_t showCaption = 1;
  Bytes titleIcon = {};
  std::int32_t topmost = 0;                // WS_EX_TOPMOST
  std::int32_t inTaskbar = 1;              // WS_EX_APPWINDOW, else WS_EX_TOOLWINDOW
  std::int32_t captionButtons = 0;         // CaptionButtonMask bits
  std::int32_t captionButtonStyle = 0;
  std::int32_t singleOutline = 0;
  std::int32_t captionHeight = -1;         // 0 also means none (-1)
  std::int32_t acceptFiles = 0;
  std::int32_t outlineAlpha = 255;         // 0 also gives 255
  COLORREF innerOutlineColor = 0;
  std::int32_t innerOutlineAlpha = 0;
  std::int32_t cornerSize = 0;
  Text iconName = {};                           // empty = the library's icons
  std::int32_t iconSize = 32;              // 0 also gives 32
  UINT iconType = IMAGE_ICON;
  RECT titleIconRect{};
  std::int32_t sizingBorder = 3;
  Text className = {};                          // empty = "hbfcWindow_" + registry index
  DWORD style = 0;                         // non-zero replaces the computed style
  SkinPainter skin = {};                   // set: the frame follows it (layout mode 1)
};

}  // namespace tovik
