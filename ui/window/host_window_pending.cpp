// Operations whose work belongs to parts of the library not built yet. Each body does only the
// step named in its comment; the work that fills it replaces the body, not the call sites.
#include "ui/window/host_window.h"

#include "ui/core/window_registry.h"
#include "ui/window/host_present.h"

namespace tovik {

// Caption commands: only the registration check; the commands come with the caption bar.
LRESULT HostWindow::OnCaptionCommand(HWND, INT_PTR, INT_PTR) {
  return RegistryIndexOf(State().binding.hwnd) >= 1 ? 1 : 0;
}

// Showing and hiding child windows and the background cache: with the rendering work.
void HostWindow::OnShowWindow(HWND, WPARAM, LPARAM) {}

// Pixel queries: with the window-property work.
COLORREF HostWindow::PixelAt(int, int) { return CLR_INVALID; }

// Show effects: with the animation work. Until then the window simply appears.
void HostWindow::PlayShowEffect(std::int32_t) { PresentComposition(State().binding.hwnd); }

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

// The hide animation: with its own work.
void HostWindow::PlayHideEffect() {}

}  // namespace tovik
