// What the background and layer setters of HostWindow take. A field left empty keeps the
// window's current value (or takes the default named beside it).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"

namespace tovik {

struct BackgroundUpdate {
  std::optional<std::int32_t> color = std::nullopt;  // COLORREF; negative = no fill
  std::optional<std::int32_t> alpha = std::nullopt;
  std::optional<Bytes> image = std::nullopt;         // given empty: no image
  std::optional<std::int32_t> placement = std::nullopt;
  std::int32_t crossFade = 0;                        // fade from the old background
  std::optional<UINT> fadeInterval = std::nullopt;   // ms per fade step, default 60
  // 0: only store it; for a window not yet shown, whose next refresh draws it anyway.
  std::int32_t redraw = 1;
};

struct LayerPlacement {
  std::optional<std::int32_t> x = std::nullopt;       // 0
  std::optional<std::int32_t> y = std::nullopt;       // 0
  std::optional<std::int32_t> width = std::nullopt;   // the window's width
  std::optional<std::int32_t> height = std::nullopt;  // the window's height
  std::optional<std::int32_t> alpha = std::nullopt;   // 255
  std::int32_t redraw = 0;
};

struct LayerBoundsUpdate {
  std::optional<std::int32_t> layer = std::nullopt;  // 1
  std::optional<std::int32_t> x = std::nullopt;
  std::optional<std::int32_t> y = std::nullopt;
  std::optional<std::int32_t> width = std::nullopt;
  std::optional<std::int32_t> height = std::nullopt;
  std::optional<std::int32_t> redraw = std::nullopt;  // 1
};

}  // namespace tovik
