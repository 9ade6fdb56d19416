// Operations whose work belongs to parts of the library not built yet. Each body does only the
// step named in its comment; the work that fills it replaces the body, not the call sites.
#include "ui/window/host_window.h"

#include "ui/core/window_registry.h"
#include "ui/window/host_present.h"
#include "ui/window/window_compose.h"

namespace tovik {

// Caption commands: only the registration check; the commands come with the caption bar.
LRESULT HostWindow::OnCaptionCommand(HWND, INT_PTR, INT_PTR) {
  return RegistryIndexOf(State().binding.hwnd) >= 1 ? 1 : 0;
}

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

// Frame dragging and sizing: with the frame work.
void HostWindow::OnFrameDrag(HWND, LPARAM) {}
void HostWindow::UpdateFrameCursor(HWND, LPARAM) {}

// Size and move notifications (tracked controls, Resized and Moved events): with that work.
void HostWindow::OnSize(HWND, UINT, WPARAM, LPARAM) {}
void HostWindow::OnMove(HWND, UINT, WPARAM, LPARAM) {}

// Maximise and restore: with the size-state work.
void HostWindow::Maximize() {}
void HostWindow::Restore() {}

// The caption bar: with ButtonBar.
void HostWindow::BuildCaptionButtons(std::int32_t, std::int32_t) {}
void HostWindow::UpdateMaximizeButton(bool) {}

}  // namespace tovik
