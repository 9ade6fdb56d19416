// The font record every window and control draws its text with.
//
// Only the record lives here; making, applying and storing fonts are separate operations. A
// record whose name is empty and whose size is 0 counts as "no font of its own yet".
#pragma once

#include <windows.h>

#include <cstdint>

#include "services/bytes.h"

namespace tovik {

struct FontSpec {
  Text name;
  std::int32_t size = 0;
  std::int32_t style = 0;
  COLORREF color = 0;
  std::int32_t glow = 0;  // 0 or 1
  COLORREF glowColor = 0;
  std::int32_t glowRadius = 0;

  bool IsEmpty() const { return name.empty() && size == 0; }
  bool operator==(const FontSpec&) const = default;
};

}  // namespace tovik
