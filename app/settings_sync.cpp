#include "app/settings_sync.h"

#include "app/app_state.h"
#include "app/settings_window.h"
#include "app/theme.h"

namespace tovik {
namespace {

bool SettingsWindowBuilt(App& app) { return app.settingsWindow->HasWindow() != 0; }

}  // namespace

void LoadSettings(App& app) {
  app.settings = ReadSettings(app.File(), app.themeColor, app.dataFolder);
  app.ringtonePath = app.settings.ringtonePath;
  if (!SettingsWindowBuilt(app)) return;
  ShowSettingsInWindow(app);
  ReadSettingsWindow(app);  // the slider's range may have changed the opacity
  ColorSettingsWindow(app);
}

void LoadPresetTime(App& app) {
  const SettingsFile file = app.File();
  app.titleLines = ReadTitleLines(file);
  ReadPresetTime(file);  // the digit boxes take the values when they exist
  if (file.Read("ckzs", "zhen") == "zhen") SetTopmost(app.mainWindow->WindowHandle(), true);
  ApplyTheme(app, ThemeFromSettings(app.settings));
  if (SettingsWindowBuilt(app)) ColorSettingsWindow(app);
}

void SaveSettings(App& app) {
  if (SettingsWindowBuilt(app)) ReadSettingsWindow(app);
  app.settings.ringtonePath = app.ringtonePath;
  WriteSettings(app.File(), app.settings);
}

}  // namespace tovik
