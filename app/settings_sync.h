// Moving the settings between the settings file and the program's windows, and telling the
// user when they cannot be saved.
#pragma once

#include "app/settings_file.h"

namespace tovik {

struct App;

// The file's settings become the live copy (`settings`, `ringtonePath`).
void LoadSettings(App& app);
// Title lines, preset time (missing values are written and shown with their defaults),
// topmost flag and the theme of the main window, once at start-up after the main window is
// built and LoadSettings has run; from the file as LoadSettings read it.
void LoadPresetTime(App& app);
// The live copy goes to the file: every setting but the topmost flag. False when it failed.
// After a start that found the file there but unreadable, only the values the user changed
// since are written, and only into the file itself once it can be read.
bool SaveSettings(App& app);
// The same with the two title lines, in one write.
bool SaveSettingsWithTitles(App& app, const TitleLines& titles);
// The same at the end of the session: written before it returns, also while another save
// waits for the file (see SettingsFile::WriteBeforeTheSessionEnds).
bool SaveSettingsBeforeTheSessionEnds(App& app, const TitleLines& titles);
// Marks the settings as not savable and, the first time only, says so in the notice window
// (that the file could not be read, when that is why).
void ReportUnsavedSettings(App& app);
// A save the user's action asked for failed: says so every time, instead of success.
void ReportFailedSave(App& app);

}  // namespace tovik
