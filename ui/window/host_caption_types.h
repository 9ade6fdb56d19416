// Values the caption commands, the size limits and the frame tests take or give.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace tovik {

// Close and minimise commands: (window). A non-zero result means the handler did the work and
// the library's own action is skipped. Skin and menu handlers have the same form; their result
// is not used.
using CaptionCommandHandler = LRESULT(CALLBACK*)(HWND window);
// Maximise and restore: (window, 1 for maximise or 0 for restore); non-zero skips the default.
using MaximizeCommandHandler = LRESULT(CALLBACK*)(HWND window, INT_PTR maximize);

// Every call of SetCaptionHandlers writes all five: a handler left out becomes none.
struct CaptionHandlers {
  CaptionCommandHandler menu = nullptr;
  CaptionCommandHandler skin = nullptr;
  CaptionCommandHandler minimize = nullptr;
  MaximizeCommandHandler maximize = nullptr;
  CaptionCommandHandler close = nullptr;
};

// Minimum and maximum window size. Minima left out keep their values, maxima left out become
// the work area's size; `on` left out switches the limits on.
struct SizeLimits {
  std::optional<std::int32_t> minWidth = std::nullopt;
  std::optional<std::int32_t> minHeight = std::nullopt;
  std::optional<std::int32_t> maxWidth = std::nullopt;
  std::optional<std::int32_t> maxHeight = std::nullopt;
  std::optional<std::int32_t> on = std::nullopt;
};

// Where a client point lies against the window's frame (EdgeAtPoint).
enum class FrameEdge : std::int32_t {
  OverControl = -1, None = 0, Left = 1, Top = 2, Right = 3, Bottom = 4, TopLeft = 5,
  TopRight = 6, BottomRight = 7, BottomLeft = 8,
};

}  // namespace tovik
