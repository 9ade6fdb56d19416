// The application's flat button faces: one fill colour, an optional inner border, an optional
// corner size; every other word of the style stays 0.
#pragma once

#include <windows.h>

#include <optional>

#include "ui/controls/button_style.h"

namespace tovik {

ButtonStyle MakeButtonStyle(COLORREF fill, std::optional<COLORREF> border = std::nullopt,
                            std::optional<int> cornerRadius = std::nullopt);

}  // namespace tovik
