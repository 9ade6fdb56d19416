#include "app/settings_sync.h"

#include "app/app_state.h"
#include "app/countdown_app.h"
#include "app/notice_window.h"
#include "app/settings_window.h"
#include "app/theme.h"

namespace tovik {
namespace {

bool SettingsWindowBuilt(App& app) { return app.settingsWindow->HasWindow() != 0; }

// Once the file was found unreadable, later reads of the same run do not wait for it again.
DWORD ReadRetryMs(const App& app) {
  return app.settingsFileState == SettingsFileState::Unreadable ? 0 : kSettingsReadRetryMs;
}

// A read that found the file there but unreadable: what it gave instead (the defaults) is
// what a save compares with.
void NoteUnreadable(App& app, const std::vector<SettingValue>& given) {
  app.settingsFileState = SettingsFileState::Unreadable;
  app.settingsSavable = false;
  for (const SettingValue& v : given) {
    bool replaced = false;
    for (SettingValue& loaded : app.settingsAsLoaded) {
      if (Text(loaded.section) == v.section) {
        loaded.value = v.value;
        replaced = true;
      }
    }
    if (!replaced) app.settingsAsLoaded.push_back(v);
  }
}

// What a save writes: everything, or after an unreadable start only what the user changed.
bool WriteValues(App& app, const std::vector<SettingValue>& values, bool sessionEnding = false) {
  const std::vector<SettingValue> written =
      app.settingsFileState != SettingsFileState::Unreadable
          ? values
          : ChangedValues(values, app.settingsAsLoaded);
  return sessionEnding ? app.File().WriteBeforeTheSessionEnds(written) : app.File().Write(written);
}

std::vector<SettingValue> LiveSettingValues(App& app) {
  if (SettingsWindowBuilt(app)) ReadSettingsWindow(app);
  app.settings.ringtonePath = app.ringtonePath;
  return SavedValues(app.settings);
}

std::vector<SettingValue> ValuesWithTitles(App& app, const TitleLines& titles) {
  std::vector<SettingValue> values = LiveSettingValues(app);
  for (SettingValue& v : SavedValues(titles)) values.push_back(std::move(v));
  return values;
}

}  // namespace

void LoadSettings(App& app) {
  // At start the file is read once, before the main window; the settings window, built last,
  // takes the same read. Built again later, it reads the file anew.
  const SettingsSnapshot file = app.startRead ? *app.startRead : app.File().Load(ReadRetryMs(app));
  if (SettingsWindowBuilt(app)) {
    app.startRead.reset();
  } else {
    app.startRead = file;
  }
  app.settings = ReadSettings(file, app.themeColor, app.dataFolder);
  app.ringtonePath = app.settings.ringtonePath;
  if (SettingsWindowBuilt(app)) {
    ShowSettingsInWindow(app);
    ReadSettingsWindow(app);  // the slider's range may have changed the opacity
    ColorSettingsWindow(app);
  }
  if (file.State() == SettingsFileState::Unreadable) NoteUnreadable(app, SavedValues(app.settings));
}

void LoadPresetTime(App& app) {
  const SettingsFile file = app.File();
  // The read LoadSettings made at start serves here too: one read of the file per start.
  const SettingsSnapshot read = app.startRead ? *app.startRead : file.Load(ReadRetryMs(app));
  app.titleLines = ReadTitleLines(read);
  if (read.State() == SettingsFileState::Unreadable) {
    NoteUnreadable(app, SavedValues(app.titleLines));
  }
  app.mainEditors[1].Caption(app.titleLines.first);
  app.mainEditors[2].Caption(app.titleLines.second);
  // A missing value is written with its default and shown with it too: a start counts from
  // what the boxes show.
  bool saved = true;
  const PresetTime preset = ReadPresetTime(file, read, &saved);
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

bool SaveSettings(App& app) { return WriteValues(app, LiveSettingValues(app)); }

bool SaveSettingsWithTitles(App& app, const TitleLines& titles) {
  return WriteValues(app, ValuesWithTitles(app, titles));
}

bool SaveSettingsBeforeTheSessionEnds(App& app, const TitleLines& titles) {
  return WriteValues(app, ValuesWithTitles(app, titles), true);
}

void ReportUnsavedSettings(App& app) {
  app.settingsSavable = false;
  if (app.unsavedSettingsNoticeShown) return;
  app.unsavedSettingsNoticeShown = true;
  const bool unread = app.settingsFileState == SettingsFileState::Unreadable;
  ShowNotice(app, unread ? kSettingsUnreadNotice : kSettingsNotSavedNotice);
}

void ReportFailedSave(App& app) {
  app.settingsSavable = false;
  ShowNotice(app, kSettingsNotSavedNotice);
}

}  // namespace tovik
