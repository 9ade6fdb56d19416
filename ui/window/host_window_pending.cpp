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

// Hit testing: with the rendering work. Until then no control is ever under the mouse.
std::int32_t HostWindow::ControlAtPoint(int, int) { return 0; }

// Pixel queries: with the window-property work.
COLORREF HostWindow::PixelAt(int, int) { return CLR_INVALID; }

// Show effects: with the animation work. Until then the window simply appears.
void HostWindow::PlayShowEffect(std::int32_t) { PresentComposition(State().binding.hwnd); }

// Frame dragging and sizing: with the frame work.
void HostWindow::OnFrameDrag(HWND, LPARAM) {}
void HostWindow::UpdateFrameCursor(HWND, LPARAM) {}

// Mouse relays to controls: with the mouse-input work. Until then nothing is cancelled.
void HostWindow::TrackHover(HWND, LPARAM, WPARAM) {}
void HostWindow::ForwardMouse(HWND, UINT, WPARAM, LPARAM) {}
LRESULT HostWindow::OnLeftButtonDown(HWND, UINT, WPARAM, LPARAM) { return 1; }
LRESULT HostWindow::OnLeftButtonUp(HWND, UINT, WPARAM, LPARAM) { return 1; }
LRESULT HostWindow::OnLeftDoubleClick(HWND, UINT, WPARAM, LPARAM) { return 1; }
LRESULT HostWindow::OnRightButtonDown(HWND, UINT, WPARAM, LPARAM) { return 1; }
LRESULT HostWindow::OnRightButtonUp(HWND, UINT, WPARAM, LPARAM) { return 1; }
LRESULT HostWindow::OnRightDoubleClick(HWND, UINT, WPARAM, LPARAM) { return 1; }

// Size and move notifications (tracked controls, Resized and Moved events): with that work.
void HostWindow::OnSize(HWND, UINT, WPARAM, LPARAM) {}
void HostWindow::OnMove(HWND, UINT, WPARAM, LPARAM) {}

// Maximise and restore: with the size-state work.
void HostWindow::Maximize() {}
void HostWindow::Restore() {}

// Keyboard focus: with the focus work. Until then every focus request is refused.
std::int32_t HostWindow::FocusControl(std::int32_t) { return 0; }
void HostWindow::FocusNextControl() {}

// The caption bar: with ButtonBar.
void HostWindow::BuildCaptionButtons(std::int32_t, std::int32_t) {}
void HostWindow::UpdateMaximizeButton(bool) {}

// Shadows, the hide animation and the modal loop: with their own work. Until then a modal
// window's Create returns at once, with the window open and the others disabled.
void HostWindow::SyncShadowWindow(std::optional<int>) {}
void HostWindow::PlayHideEffect() {}
void HostWindow::RunModalLoop(HWND) {}

}  // namespace tovik
