// What HostWindow::TakeOverWindow and TakeOverChildWindow take: the window and every option,
// each with the value a caller that does not set it gets.
#pragma once

#include <windows.h>

#include <cstdint>

#include "services/bytes.h"
#include "ui/window/host_look.h"

namespace tovik {

// A top-level window becomes a host window.
struct TakeOverOptions {
  HWND window = nullptr;
  HWND owner = nullptr;
  HostLook look = {};
  std::int32_t dragMove = 1;
  std::int32_t clickThrough = 0;         // with layered: WS_EX_TRANSPARENT
  std::int32_t followOwner = 0;          // kept only with an owner
  std::int32_t layered = 1;
  std::int32_t showEffect = 0;
  std::int32_t hideEffect = 0;
  std::int32_t showCaption = 1;
  Bytes titleIcon = {};
  RECT titleIconRect{};
};

// A window becomes a host living inside another window (never layered).
struct TakeOverChildOptions {
  HWND window = nullptr;
  HWND parent = nullptr;                 // used only to adopt a popup window
  HostLook look = {};
  std::int32_t dragMove = 0;
  std::int32_t showCaption = 0;          // the caption text is drawn only when asked for
};

}  // namespace tovik
