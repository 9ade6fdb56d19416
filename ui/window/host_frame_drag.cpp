// Moving a frameless window by dragging its client area and sizing it from zones along its
// edges. Both are handed to the system's own modal loops: a move is a WM_NCLBUTTONDOWN on the
// caption, a size a WM_SYSCOMMAND of SC_SIZE with the edge.
#include "ui/core/input_helpers.h"
#include "ui/core/window_registry.h"
#include "ui/window/host_focus.h"
#include "ui/window/host_window.h"

namespace tovik {
namespace {

struct SizingZone {
  WPARAM command = 0;  // SC_SIZE + WMSZ_*; 0 = the interior
  LPCSTR cursor = nullptr;
};

int SignedLow(LPARAM lParam) { return static_cast<std::int16_t>(LOWORD(lParam)); }
int SignedHigh(LPARAM lParam) { return static_cast<std::int16_t>(HIWORD(lParam)); }

// The zone of a client point in a W x H window with sizing band m and frame allowance b. The
// right side starts b further out and the bottom b further in, so with b = 0 all four bands
// are m wide.
SizingZone ZoneAt(int x, int y, int W, int H, int m, int b) {
  if (x >= W - m + b) {
    if (y < H - m - b && y > m - b) return {SC_SIZE + WMSZ_RIGHT, IDC_SIZEWE};
    if (y < H - m - b) return {SC_SIZE + WMSZ_TOPRIGHT, IDC_SIZENESW};
    return {SC_SIZE + WMSZ_BOTTOMRIGHT, IDC_SIZENWSE};
  }
  if (y >= H - m - b) {
    if (x > m - b) return {SC_SIZE + WMSZ_BOTTOM, IDC_SIZENS};
    return {SC_SIZE + WMSZ_BOTTOMLEFT, IDC_SIZENESW};
  }
  if (x <= m - b) {
    if (y > m - b) return {SC_SIZE + WMSZ_LEFT, IDC_SIZEWE};
    return {SC_SIZE + WMSZ_TOPLEFT, IDC_SIZENWSE};
  }
  if (y <= m - b) return {SC_SIZE + WMSZ_TOP, IDC_SIZENS};
  return {};
}

// How far inside the window rectangle the frame lies for the zone tests. A layered window laid
// out by its skin draws its frame to the edge; the drag and cursor tests then use no allowance,
// EdgeAtPoint its border width.
int FrameAllowance(std::int32_t layered, std::int32_t layoutMode, std::int32_t borderWidth,
                   bool forEdgeQuery) {
  if (!layered) return layoutMode != 0 ? 5 : borderWidth;
  if (layoutMode == 1 && !forEdgeQuery) return 0;
  return borderWidth;
}

}  // namespace

bool HostWindow::LeftButtonHeld() { return KeyIsDown(VK_LBUTTON) != 0; }

void HostWindow::OnFrameDrag(HWND window, LPARAM lParam) {
  HostInputState& in = fields_.input;
  const HostFrame& frame = fields_.frame;
  // Only the first move after the press may start a drag.
  if (in.lastMouseKeys == MK_LBUTTON) return;
  if (!LeftButtonHeld()) {
    in.pressedOnWindow = 0;
    return;
  }
  const std::int32_t hovered = in.hoveredControl;
  if (hovered != 0 && ControlFocusable(window, hovered) == 1) return;
  in.dragMoving = 0;
  const bool maximized = fields_.size.maximized != 0;
  auto startMove = [&] {
    in.dragMoving = 1;
    SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  };
  if (hovered != 0) {
    if (frame.dragMove && RegistryIndexOf(window) >= 1 && !maximized) return startMove();
  } else if (frame.dragMove && !frame.resizable && !maximized) {
    return startMove();
  }
  if (!frame.resizable || maximized) return;
  RECT rect = {};
  GetWindowRect(window, &rect);
  const SizingZone zone =
      ZoneAt(SignedLow(lParam), SignedHigh(lParam), rect.right - rect.left,
             rect.bottom - rect.top, frame.sizingBorder,
             FrameAllowance(frame.layered, layoutMode, frame.borderWidth, false));
  if (zone.command != 0) {
    ::SetCursor(LoadCursorA(nullptr, zone.cursor));
    SendMessageA(window, WM_SYSCOMMAND, zone.command, 0);
    return;
  }
  if (hovered == 0 && frame.dragMove) startMove();
}

void HostWindow::UpdateFrameCursor(HWND window, LPARAM lParam) {
  const HostInputState& in = fields_.input;
  const HostFrame& frame = fields_.frame;
  if (in.lastMouseKeys == MK_LBUTTON || !frame.resizable || fields_.size.maximized) return;
  if (in.hoveredControl != 0 && ControlFocusable(window, in.hoveredControl) == 1) return;
  RECT rect = {};
  GetWindowRect(window, &rect);
  const SizingZone zone =
      ZoneAt(SignedLow(lParam), SignedHigh(lParam), rect.right - rect.left,
             rect.bottom - rect.top, frame.sizingBorder,
             FrameAllowance(frame.layered, layoutMode, frame.borderWidth, false));
  if (zone.command != 0) ::SetCursor(LoadCursorA(nullptr, zone.cursor));
}

FrameEdge HostWindow::EdgeAtPoint(HWND window, LPARAM lParam) {
  if (fields_.input.hoveredControl > 0) return FrameEdge::OverControl;
  RECT client = {};
  GetClientRect(window, &client);
  const int W = client.right, H = client.bottom;
  const int x = SignedLow(lParam), y = SignedHigh(lParam);
  const int b = FrameAllowance(fields_.frame.layered, layoutMode, fields_.frame.borderWidth, true);
  const bool besideCorners = y >= 11 && y < H - 10;
  const bool betweenCorners = x >= 11 && x < W - 10;
  if (x <= b && besideCorners) return FrameEdge::Left;
  if (x >= W - b && besideCorners) return FrameEdge::Right;
  if (betweenCorners && y <= b) return FrameEdge::Top;
  if (betweenCorners && y >= H - b - 2) return FrameEdge::Bottom;
  if (x <= 10 && y <= 10) return FrameEdge::TopLeft;
  if (x >= W - 10 && y <= 10) return FrameEdge::TopRight;
  if (x <= 10 && y >= H - 10) return FrameEdge::BottomLeft;
  if (x >= W - 10 && y >= H - 10) return FrameEdge::BottomRight;
  return FrameEdge::None;
}

LRESULT HostWindow::ResizeByEdge(const Text& edge) {
  static constexpr struct {
    const char* name;
    WPARAM command;
  } kEdges[] = {
      {"左边", SC_SIZE + WMSZ_LEFT},    {"右边", SC_SIZE + WMSZ_RIGHT},
      {"顶边", SC_SIZE + WMSZ_TOP},     {"左上", SC_SIZE + WMSZ_TOPLEFT},
      {"右上", SC_SIZE + WMSZ_TOPRIGHT}, {"底边", SC_SIZE + WMSZ_BOTTOM},
      {"左下", SC_SIZE + WMSZ_BOTTOMLEFT}, {"右下", SC_SIZE + WMSZ_BOTTOMRIGHT},
  };
  for (const auto& entry : kEdges) {
    if (edge == entry.name) {
      return SendMessageA(fields_.binding.hwnd, WM_SYSCOMMAND, entry.command, 0);
    }
  }
  return 1;
}

std::int32_t HostWindow::DragMove(std::optional<std::int32_t> value) {
  if (value) fields_.frame.dragMove = *value;
  return fields_.frame.dragMove;
}

}  // namespace tovik
