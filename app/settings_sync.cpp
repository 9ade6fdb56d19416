#include "app/settings_sync.h"

#include "app/app_state.h"
#include "app/countdown_app.h"
#include "app/notice_window.h"
#include "app/settings_window.h"
#include "app/theme.h"

namespace tovik {
namespace {

bool SettingsWindowBuilt(App& app) { return app.settingsWindow->HasWindow() != 0; }

std::vector<SettingValue> LiveSettingValues(App& app) {
  if (SettingsWindowBuilt(app)) ReadSettingsWindow(app);
  app.settings.ringtonePath = app.ringtonePath;
  return SavedValues(app.settings);
}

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
  // A missing value is written with its default and shown with it too: a start counts from
  // what the boxes show.
  bool saved = true;
  const PresetTime preset = ReadPresetTime(file, &saved);
  if (!saved) app.settingsSavable = false;
  app.mainEditors[3].Caption(preset.hours);
  app.mainEditors[4].Caption(preset.minutes);
  app.mainEditors[5].Caption(preset.seconds);
  if (app.countdown) {
    app.countdown->Engine().SetPresets({preset.hours, preset.minutes, preset.seconds});
  }
  if (app.settings.topmost) SetTopmost(app.mainWindow->WindowHandle(), true);
  ApplyTheme(app, ThemeFromSettings(app.settings));
  if (SettingsWindowBuilt(app)) ColorSettingsWindow(app);
}

bool SaveSettings(App& app) { return app.File().Write(LiveSettingValues(app)); }

bool SaveSettingsWithTitles(App& app, const TitleLines& titles) {
  std::vector<SettingValue> values = LiveSettingValues(app);
  for (SettingValue& v : SavedValues(titles)) values.push_back(std::move(v));
  return app.File().Write(values);
}

void ReportUnsavedSettings(App& app) {
  app.settingsSavable = false;
  if (app.unsavedSettingsNoticeShown) return;
  app.unsavedSettingsNoticeShown = true;
  ShowNotice(app, kSettingsNotSavedNotice);
}

}  // namespace tovik
