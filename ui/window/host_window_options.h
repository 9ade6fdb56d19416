// What HostWindow::Create takes: every option named, each with the value a caller that does not
// set it gets. Call sites name the fields they set, so no call depends on positions.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"
#include "ui/core/handler_types.h"
#include "ui/window/host_look.h"

namespace tovik {

struct HostWindowOptions {
  HWND owner = nullptr;                    // a handle that is no window counts as none
  std::optional<std::int32_t> left = std::nullopt;        // centred on the owner or the work area
  std::optional<std::int32_t> top = std::nullopt;
  std::int32_t width = 420;
  std::int32_t height = 300;
  std::int32_t visible = 1;
  // With visible 0: controls and background are drawn once, at the first full render (a
  // refresh) or show, instead of at every change made while the window is built.
  std::int32_t deferDrawing = 0;
  Text caption = {};
  HostLook look = {};
  std::int32_t dragMove = 1;
  std::int32_t clickThrough = 0;           // WS_EX_TRANSPARENT
  std::int32_t followOwner = 0;            // stored only with an owner
  std::int32_t layered = 1;                // WS_EX_LAYERED
  std::int32_t modal = 0;
  NotifyHandler createdHandler = nullptr;  // (window, 0) after WM_CREATE
  std::int32_t showEffect = 0;
  std::int32_t hideEffect = 0;
  std::int32_t showCaption = 1;
  Bytes titleIcon = {};
  std::int32_t topmost = 0;                // WS_EX_TOPMOST
  std::int32_t inTaskbar = 1;              // WS_EX_APPWINDOW, else WS_EX_TOOLWINDOW
  Text iconName = {};                           // empty = the library's icons
  std::int32_t iconSize = 32;              // 0 also gives 32
  UINT iconType = IMAGE_ICON;
  RECT titleIconRect{};
  Text className = {};                          // empty = "hbfcWindow_" + registry index
  DWORD style = 0;                         // non-zero replaces the computed style
};

}  // namespace tovik
