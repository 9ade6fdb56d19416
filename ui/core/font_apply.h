// Making fonts and giving them to a window, to the controls of one type, or to the library.
//
// A font given to a window or a type is also recorded in the pending-font table
// (UiFontTable, section "待补字体" + window handle, keys "组件" + type + field name), where
// controls created later look for theirs.
#pragma once

#include <windows.h>

#include <cstdint>

#include "services/bytes.h"
#include "ui/core/fontspec.h"

namespace tovik {

// MakeFontSpec's arguments in their own order (not the record's); what is not set is 0.
struct FontSpecArgs {
  Text name = {};
  COLORREF color = 0;
  COLORREF glowColor = 0;
  std::int32_t size = 0;
  std::int32_t style = 0;
  std::int32_t glow = 0;
  std::int32_t glowRadius = 0;
};

FontSpec MakeFontSpec(const FontSpecArgs& args = {});

// Applies a font. The spec's face always becomes the library's default face and a size of 0 or
// less becomes 14; the caller's record keeps both changes. Window and type 0 mean not given:
// - neither: replaces the library's default font (0 while no default face is chosen yet);
// - a type only: recorded for controls of that type created later in any window;
// - a window (0 when it is no library window): recorded for it, then given to the window and
//   every live control (type 0) or to its controls of that type, each told FontChanged.
int ApplyFontSpec(HWND window, std::int32_t controlType, FontSpec& spec);

// Writes the seven fields into the pending-font table under the window and type.
void StoreFontSpec(HWND window, const FontSpec& spec, std::int32_t controlType);

}  // namespace tovik
