#include "app/theme.h"

#include "app/app_state.h"

namespace tovik {

Theme ThemeFromSettings(const Settings& settings) {
  return {settings.backgroundColor, settings.fontColor, settings.opacity, settings.frostedGlass};
}

void ApplyTheme(App& app, const Theme& theme) {
  app.themeColor = theme.backgroundColor;
  app.themeFontColor = theme.fontColor;
  MainWindow& main = *app.mainWindow;
  main.SetBackground({.color = static_cast<std::int32_t>(theme.backgroundColor),
                      .alpha = theme.opacity});
  main.Visible(1);
}

}  // namespace tovik
