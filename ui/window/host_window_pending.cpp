// Operations whose work belongs to parts of the library not built yet. Each body does only the
// step named in its comment; the work that fills it replaces the body, not the call sites.
#include "ui/window/host_window.h"

#include "ui/window/host_present.h"
#include "ui/window/window_compose.h"

namespace tovik {

// A control's screen update composes through the window's own composition. It hands back a
// copy of the whole image; presenting the dirty area straight from the cache
// (PresentComposition) is the faster path the control update should move to.
MemoryDc HostWindow::ComposeForUpdate(std::int32_t controlIndex, const RECT* area) {
  ComposeOptions options;
  if (area) {
    options.rect = *area;
  } else if (controlIndex > 0) {
    options.control = controlIndex;
  }
  return ComposeWindowImage(State().binding.hwnd, WithFadeOf(State().binding.hwnd, options));
}

}  // namespace tovik
