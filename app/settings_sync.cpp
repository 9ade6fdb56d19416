#include "app/settings_sync.h"

#include "app/app_state.h"
#include "app/theme.h"

namespace tovik {

void LoadSettings(App& app) {
  app.settings = ReadSettings(app.File(), app.themeColor, app.dataFolder);
  app.ringtonePath = app.settings.ringtonePath;
}

void LoadPresetTime(App& app) {
  const SettingsFile file = app.File();
  app.titleLines = ReadTitleLines(file);
  ReadPresetTime(file);  // the digit boxes take the values when they exist
  if (file.Read("ckzs", "zhen") == "zhen") SetTopmost(app.mainWindow->WindowHandle(), true);
  ApplyTheme(app, ThemeFromSettings(app.settings));
}

void SaveSettings(App& app) {
  app.settings.ringtonePath = app.ringtonePath;
  WriteSettings(app.File(), app.settings);
}

}  // namespace tovik
