// The settings window: theme colours and opacity, six options, the ringtone and its preview.
//
// Design
// - Its controls are the live settings of the program while it runs: the handlers change them
//   and apply the effect at once; the file is written at exit, except the topmost flag, which
//   is written when its box changes. `App::settings` mirrors the controls after every change,
//   for the readers that take the values from there.
// - Built once at start-up, hidden; the close button hides it and saves nothing.
// - What the window reaches outside itself (the reminder sound, the main window's link, panels
//   and titles, the notice, the open-file dialog) goes through SettingsWindowRoutines, so the
//   handlers can be driven alone and each effect is wired where it is built.
#pragma once

#include <windows.h>

#include "app/countdown_engine.h"
#include "app/open_file_dialog.h"
#include "services/bytes.h"
#include "ui/window/host_window.h"

namespace tovik {

struct App;

enum class SettingsCheckBox : int {
  FrostedGlass = 1,
  TransparentWhenMaximized = 2,
  HideControlsOnLeave = 3,
  HideTitlesOnLeave = 4,
  RemindWhenFinished = 5,
  Topmost = 6,
};

enum class SettingsButton : int { Close = 1, Preview = 2, ResetAll = 3, Change = 6 };

enum class RingtoneMenuItem : int {
  Bell = 1,
  Voice = 2,
  Piano1 = 3,
  Piano2 = 4,
  Separator = 5,
  ImportLocal = 6,
};

inline constexpr int kSettingsWindowWidth = 485;
inline constexpr int kSettingsWindowHeight = 600;

// The main window's side of the settings (settings_window_effects.cpp).
void SetReminderLinkText(App& app, const Text& text);
void ShowControlBar(App& app, bool show);
void ShowTitles(App& app, bool show);
void ShowSettingsNotice(const Text& text);

// Any of them may be null: that effect is then left out.
struct SettingsWindowRoutines {
  void (*playRingtone)(App& app) = nullptr;  // plays ringtonePath and watches for its end
  void (*stopRingtone)(App& app) = nullptr;  // stops it and the watch
  void (*setReminderLinkText)(App& app, const Text& text) = &SetReminderLinkText;
  void (*showControlBar)(App& app, bool show) = &ShowControlBar;
  void (*showTitles)(App& app, bool show) = &ShowTitles;
  void (*showNotice)(const Text& text) = &ShowSettingsNotice;
  Text (*chooseFile)(const OpenFileDialogOptions& options) = &ShowOpenFileDialog;
};

class SettingsWindow : public HostWindow {
 public:
  void SetRoutines(const SettingsWindowRoutines& routines) { routines_ = routines; }
  const SettingsWindowRoutines& Routines() const { return routines_; }

 private:
  SettingsWindowRoutines routines_;
};

// Creates the window (hidden) and its controls, wires the handlers and loads the settings file.
void BuildSettingsWindow(App& app);
// Follows themeColor: the ringtone menu's colours and the three buttons' faces.
void ColorSettingsWindow(App& app);
// The theme the settings window's controls hold, applied to the main window; the settings
// window's colours follow.
void ApplySettingsTheme(App& app);
// The controls' values into App::settings (ringtonePath included).
void ReadSettingsWindow(App& app);
// App::settings and ringtonePath into the controls (no handler runs).
void ShowSettingsInWindow(App& app);

LRESULT CALLBACK OnSettingsButton(HWND window, INT_PTR index, int x, int y, int keys);
LRESULT CALLBACK OnSettingsCheckBox(HWND window, INT_PTR index);
LRESULT CALLBACK OnOpacityChanged(HWND window, INT_PTR index, INT_PTR position);
LRESULT CALLBACK OnColorChanged(HWND window, INT_PTR index, INT_PTR color);
LRESULT CALLBACK OnRingtoneNameRightButtonDown(HWND window, INT_PTR index, int x, int y,
                                               int keys);
void CALLBACK OnRingtoneMenu(HWND menu, INT_PTR item);

}  // namespace tovik
