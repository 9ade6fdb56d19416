// One fade of a control: an image blended into the control's drawing buffer with rising
// constant alpha, then copied in at full strength.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "ui/core/owned_dc.h"

namespace tovik {

struct FadeAnimation {
  std::int32_t id = 0;        // a new fade with the same id finishes this one first
  std::int32_t finished = 0;
  OwnedDcHolder imageDc;      // until the fade finishes
  std::int32_t alpha = 0;     // of the next frame; above 200 the frame is the final copy
  std::int32_t cornerRadius = 0;
  std::int32_t x = 0, y = 0;  // destination in the buffer; the image's origin is (0,0)
  std::int32_t width = 0, height = 0;
  // Size of the host's parent window when the fade started: a change ends every fade.
  std::int32_t parentWidth = 0, parentHeight = 0;
};

// What StartFade takes besides the image; what is not given takes the default.
struct FadeOptions {
  std::int32_t cornerRadius = 0;
  std::int32_t startAlpha = 25;
  std::int32_t id = 1;
  std::int32_t x = 0, y = 0;
  std::optional<std::int32_t> width = std::nullopt;   // the control's width
  std::optional<std::int32_t> height = std::nullopt;  // the control's height
  UINT interval = 45;  // ms; a running fade timer keeps its own
};

}  // namespace tovik
