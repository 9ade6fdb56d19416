// The small properties and queries of a host window: topmost state and z-order, brush mode,
// the mouse position, clipping a DC to the controls and the list of control rectangles.
#include "ui/window/host_window.h"

#include "ui/core/window_registry.h"

namespace tovik {

// ShowWindowAsync posts the show request to the window's thread instead of waiting for it.
BOOL ShowWindowNoWait(HWND window, int command) { return ShowWindowAsync(window, command); }

std::int32_t HostWindow::Topmost(std::optional<std::int32_t> on) {
  // A child host has no topmost state: both query and set return 0 and change nothing.
  if (fields_.binding.isChildHost) return 0;
  const HWND window = fields_.binding.hwnd;
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  // Without an argument this is a query, read from WS_EX_TOPMOST in the extended style.
  if (!on) return (exStyle & WS_EX_TOPMOST) ? 1 : 0;
  const LONG_PTR topmost = WS_EX_TOPMOST;
  SetWindowLongPtrA(window, GWL_EXSTYLE, *on ? (exStyle | topmost) : (exStyle & ~topmost));
  // Not every system lets the style or HWND_BOTTOM end the topmost state; this does.
  if (!*on) {
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  }
  // Off drops the window to the bottom first; it then comes back to the foreground.
  SetWindowPos(window, *on ? HWND_TOPMOST : HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  ShowWindowNoWait(window, SW_SHOWNA);
  SetForegroundWindow(window);
  // The requested value is returned as given, so a nonzero argument other than 1 comes back
  // unchanged.
  return *on;
}

// Unlike Topmost, only the z-order changes and the style is left alone; any value other than 1
// ends topmost.
BOOL HostWindow::SetZOrderTopmost(std::int32_t on) {
  const HWND window = fields_.binding.hwnd;
  if (on == 1) {
    SetForegroundWindow(window);
    return SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  return SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

std::int32_t HostWindow::BrushMode(std::int32_t mode, const BrushModeOptions& options) {
  const HWND window = options.window ? options.window : fields_.binding.hwnd;
  WindowRecord* record = WindowRecordOf(window);
  // -1 means the window has no record; mode 0 is a query, and any other value, negative included,
  // is stored.
  if (!record) return -1;
  if (mode == 0) return record->brushMode;
  record->brushMode = mode;
  // A redraw value other than 1 stores the mode without refreshing.
  if (!options.redraw || *options.redraw == 1) Refresh(1);
  return mode;
}

int HostWindow::MouseX() {
  RECT rect = {};
  // The window rectangle includes the frame, and the result is negative or beyond the size when
  // the cursor is outside.
  GetWindowRect(fields_.binding.hwnd, &rect);
  POINT cursor = {};
  GetCursorPos(&cursor);
  return cursor.x - rect.left;
}

int HostWindow::MouseY() {
  RECT rect = {};
  GetWindowRect(fields_.binding.hwnd, &rect);
  POINT cursor = {};
  GetCursorPos(&cursor);
  return cursor.y - rect.top;
}

void HostWindow::ExcludeControls(HDC dc) {
  WindowRecord* record = WindowRecordOf(fields_.binding.hwnd);
  if (!record) return;
  for (const auto& control : record->controls) {
    // Only top-level controls (parentIndex 0) that are shown and not released are cut out of the
    // clip.
    if (control->parentIndex != 0 || control->shown == 0 || control->released != 0) continue;
    const RECT& r = control->rect;
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
}

void HostWindow::ClipToControls(HDC dc) {
  WindowRecord* record = WindowRecordOf(fields_.binding.hwnd);
  if (!record) return;
  for (const auto& control : record->controls) {
    // Each rectangle narrows the clip further, so the result is the area all top-level controls
    // share; unlike ExcludeControls, hidden and released controls count too.
    if (control->parentIndex != 0) continue;
    const RECT& r = control->rect;
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
}

void HostWindow::CollectControlRects(Array<std::int32_t>& indices, Array<std::int32_t>& parents,
                                     Array<RECT>& rectangles) {
  WindowRegistry& registry = WindowRegistry::Instance();
  // Every registered window's controls are gathered, not only this one's; the three arrays stay
  // parallel, so entry k of each describes one control.
  for (int w = 1; w <= registry.Count(); ++w) {
    for (const auto& control : registry[w].controls) {
      indices.Append(control->index);
      parents.Append(control->parentIndex);
      rectangles.Append(control->rect);
    }
  }
}

}  // namespace tovik
