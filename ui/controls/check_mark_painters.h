// The check-box looks' painters: the box mark from the check-mark strip, the drawn mark (or
// eight state images) with its tint routine, and the capsule path of the switch track.
// Both draw into a canvas the check box has begun, each fill and draw offered to the control's
// custom drawing first.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

#include "graphics/canvas.h"
#include "graphics/image_list.h"
#include "services/bytes.h"
#include "ui/core/fontspec.h"

namespace tovik {

// Frames of the check-mark strip (1-based).
enum class MarkFrame : std::int32_t {
  ToggleUnchecked = 1, HoverBox = 2, CheckedMark = 3, ToggleChecked = 4, RestBox = 5,
  DisabledBox = 6,
};

struct CheckMarkLook {
  float x = 0, y = 0, width = 0, height = 0;
  Text caption = {};
  std::int32_t hovered = 0, checked = 0, pressed = 0, disabled = 0;
  FontSpec font = {};
  std::optional<RECT> clipRect = std::nullopt;  // (x, y, x + width + 1, y + height + 1)
  std::int32_t textFormatFlags = 0;             // 0: no wrap
};

struct BoxMarkExtras {
  std::int32_t toggleLook = 0;
  std::int32_t toggleFrame = 0;  // 4 after checking, 1 after unchecking
  std::int32_t focused = 0;
  std::int32_t focusFrame = 0;
};

struct VectorMarkExtras {
  std::int32_t imageMode = 0;
  const std::array<Bytes, 8>* stateImages = nullptr;  // checked group first
  COLORREF accentColor = 0xDDCA22;
};

void DrawBoxMark(Canvas& canvas, const ImageList& strip, const CheckMarkLook& look,
                 const BoxMarkExtras& extras = {});
void DrawVectorMark(Canvas& canvas, const CheckMarkLook& look, const VectorMarkExtras& extras = {});

// The image tinted with the colour, as PNG: white pixels stay; every other pixel takes its
// channels scaled by the colour's and an alpha of 255 less its grey level. Empty bytes: the
// built-in drawn check mark.
Bytes RecolorBitmap(COLORREF colour = 0xDDCA22, const Bytes& image = {});

// One closed capsule: two half-circle caps of diameter D (the height when not given,
// truncated) hanging from y, joined by straight sides.
void AddCapsulePath(GpPath* path, float x, float y, float width, float height,
                    std::optional<float> diameter = std::nullopt);

}  // namespace tovik
