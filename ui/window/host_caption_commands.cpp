// The caption buttons' commands. A click names its command by the clicked item's tip text;
// close, minimise and maximise or restore ask the application's handler first and run the
// library's own action only when there is none or it answered 0. Skin and menu only call their
// handler. The blocking switch stops the four commands that have a default action.
#include "ui/core/window_registry.h"
#include "ui/window/host_window.h"

namespace tovik {

LRESULT HostWindow::RunCaptionCommand(const Text& command, std::int32_t item) {
  const HWND window = fields_.binding.hwnd;
  if (RegistryIndexOf(window) < 1) return 0;
  const HostHandlers& handlers = fields_.handlers;
  const bool blocked = fields_.caption.captionCommandsBlocked != 0;
  if (command == "关闭") {
    if (blocked) return 1;
    if (!handlers.closeCommandHandler || handlers.closeCommandHandler(window) == 0) Close();
  } else if (command == "最小化") {
    if (blocked) return 1;
    if (!handlers.minimizeCommandHandler || handlers.minimizeCommandHandler(window) == 0) {
      Minimize();
    }
  } else if (command == "最大化" || command == "还原") {
    const bool maximize = command == "最大化";
    fields_.caption.maximizeItem = item;  // also while blocked
    if (blocked) return 1;
    MaximizeCommandHandler handler = handlers.maximizeCommandHandler;
    if (!handler || handler(window, maximize ? 1 : 0) == 0) {
      if (maximize) {
        Maximize();
      } else {
        Restore();
      }
    }
  } else if (command == "换肤") {
    if (handlers.skinCommandHandler) handlers.skinCommandHandler(window);
  } else if (command == "菜单") {
    if (handlers.menuCommandHandler) handlers.menuCommandHandler(window);
  }
  return 1;
}

void HostWindow::SetCaptionHandlers(const CaptionHandlers& given) {
  HostHandlers& handlers = fields_.handlers;
  handlers.menuCommandHandler = given.menu;
  handlers.skinCommandHandler = given.skin;
  handlers.minimizeCommandHandler = given.minimize;
  handlers.maximizeCommandHandler = given.maximize;
  handlers.closeCommandHandler = given.close;
}

std::int32_t HostWindow::CaptionHeight(std::int32_t value) {
  if (value != 0) fields_.caption.captionHeight = value;
  return fields_.caption.captionHeight;
}

}  // namespace tovik
