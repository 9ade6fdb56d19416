// The theme of the application's windows: background colour, font colour, opacity and the
// frosted-glass background, applied together.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tovik {

struct App;
struct Settings;

struct Theme {
  COLORREF backgroundColor = 0;
  COLORREF fontColor = 0;
  std::int32_t opacity = 0;
  bool frostedGlass = false;
};

Theme ThemeFromSettings(const Settings& settings);
// Colours the main window with the theme and shows it. The colours of the controls and the
// frosted glass follow with those controls.
void ApplyTheme(App& app, const Theme& theme);

}  // namespace tovik
