// Moving the settings between the settings file and the program's windows.
#pragma once

namespace tovik {

struct App;

// The file's settings become the live copy (`settings`, `ringtonePath`).
void LoadSettings(App& app);
// Title lines, preset time (missing values are written), topmost flag and the theme of the
// main window, once at start-up after the main window is built and LoadSettings has run.
void LoadPresetTime(App& app);
// The live copy goes to the file: every setting but the topmost flag.
void SaveSettings(App& app);

}  // namespace tovik
