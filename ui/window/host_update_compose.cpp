// A control's screen update composes only its area, in place in the window's composite cache:
// no window-sized image is made per update, and the caller pushes just that area.
#include "ui/window/host_window.h"

namespace tovik {

ComposedArea HostWindow::ComposeForUpdate(std::int32_t controlIndex, const RECT* area) {
  ComposeOptions options;
  if (area) {
    options.rect = *area;
  } else if (controlIndex > 0) {
    options.control = controlIndex;
  }
  const HWND window = State().binding.hwnd;
  return ComposeInPlace(window, WithFadeOf(window, options));
}

}  // namespace tovik
