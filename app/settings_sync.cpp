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
  app.mainEditors[1].Caption(app.titleLines.first);
  app.mainEditors[2].Caption(app.titleLines.second);
  // A missing value was written with its default; its box keeps the "00" it was built with.
  const PresetTime preset = ReadPresetTime(file);
  const Text* texts[] = {&preset.hours, &preset.minutes, &preset.seconds};
  for (int i = 0; i < 3; ++i) {
    if (!texts[i]->empty()) app.mainEditors[3 + i].Caption(*texts[i]);
  }
  if (app.settings.topmost) SetTopmost(app.mainWindow->WindowHandle(), true);
  ApplyTheme(app, ThemeFromSettings(app.settings));
  if (SettingsWindowBuilt(app)) ColorSettingsWindow(app);
}

void SaveSettings(App& app) {
  if (SettingsWindowBuilt(app)) ReadSettingsWindow(app);
  app.settings.ringtonePath = app.ringtonePath;
  WriteSettings(app.File(), app.settings);
}

}  // namespace tovik
