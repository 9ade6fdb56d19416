// Optional arguments of the host window's small property operations.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "graphics/image_encoding.h"
#include "services/bytes.h"

namespace tovik {

struct BrushModeOptions {
  HWND window = nullptr;                              // none: the object's own window
  std::optional<std::int32_t> redraw = std::nullopt;  // not given or 1: the window refreshes
};

struct WindowSnapshotOptions {
  Text format = kBmpFormat;                          // an image format GUID as text
  std::optional<std::int32_t> width = std::nullopt;  // default: the window's width
  std::optional<std::int32_t> height = std::nullopt;
};

}  // namespace tovik
