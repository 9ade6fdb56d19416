// The theme of the main window: background colour, font colour, opacity and the frosted-glass
// background, applied together to every control, the main menu and the tinted icons.
//
// Design
// - The colour and size rules are plain functions of the theme and the window width, so they
//   read and test apart from the controls; ApplyTheme walks the controls and applies them.
// - The start button's face follows the countdown: a theme applied while it runs keeps the
//   pause face, and the digits stay red after the end (as a resize keeps them).
// - Frosted glass is only ever switched on: the user is told it goes at the next start.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/controls/popup_menu.h"

namespace tovik {

struct App;
struct Settings;

struct Theme {
  COLORREF backgroundColor = 0xF58453;
  COLORREF fontColor = 0xFFFFFF;
  std::int32_t opacity = 200;
  bool frostedGlass = true;
};

enum class DigitColorMode : int { Normal = 1, Red = 2 };

inline constexpr COLORREF kWhiteTheme = 0xFFFFFF;
inline constexpr COLORREF kTimeUpColor = 0x0000FF;

Theme ThemeFromSettings(const Settings& settings);

// The theme's icon i (1 the logo, 2 pause, 3 play) in the applied theme's colours: the logo in
// the background colour, the others in the font colour. Each is tinted when first asked for
// after the colours change, so a start tints only the face it shows. Empty before a theme.
const Bytes& ThemeIcon(App& app, int i);

// The main menu's colours for a theme colour (white has a grey frame and hot row of its own).
PopupMenuAppearance MenuAppearanceFor(COLORREF backgroundColor);
// The pill behind the reset and remind links.
COLORREF LinkBarColorFor(COLORREF backgroundColor);
// The main window's background alpha: all but clear when the window is wider than normal and
// the user asked for it, else the opacity.
std::int32_t WindowAlphaFor(int windowWidth, bool transparentWhenMaximized,
                            std::int32_t opacity);
// Any mode but Red is Normal.
COLORREF DigitColorFor(DigitColorMode mode, COLORREF fontColor);

// Colours the main window's controls, menu and icons, shows the window and refreshes it.
void ApplyTheme(App& app, const Theme& theme);
// Colours (and sizes) the three digit boxes and their dots: red when time is up.
void SetDigitColorMode(App& app, DigitColorMode mode);

}  // namespace tovik
