// The settings window: theme colours and opacity, six options, the ringtone and its preview.
//
// Design
// - Its controls are the live settings of the program while it runs: the handlers change them
//   and apply the effect at once; the file is written at exit, except the topmost flag, which
//   is written when its box changes. `App::settings` mirrors the controls after every change,
//   for the readers that take the values from there.
// - Built once at start-up, hidden; the close button hides it and saves nothing.
// - The ringtone's file dialog is owned by this window: while it is up this window takes no
//   input and the main window goes on as it was; when it closes this window is in front.
// - An opacity drag follows the pointer: the slider reports every step, the screen takes the
//   latest one when the program is idle again (a timer, which comes after the input that is
//   waiting), and only what the opacity shows changes: the background's alpha, the outline
//   drawn at it and the number. Letting go applies nothing more (the rest of the theme, whose
//   fonts and icons cost many times more, does not depend on the opacity); it only records it.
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
  // While the ringtone's file dialog is up: the window is its owner and takes no other choice.
  bool ChoosingFile() const { return choosingFile_; }
  void SetChoosingFile(bool on) { choosingFile_ = on; }

  // An opacity drag: the opacity the main window shows, the one its whole theme was last
  // applied with (-1: not through this window), and the timer that follows the drag.
  struct OpacityDrag {
    std::int32_t shown = -1;
    std::int32_t themed = -1;
    UINT_PTR timer = 0;
    HWND timerWindow = nullptr;
  };
  OpacityDrag& Opacity() { return opacity_; }

 private:
  SettingsWindowRoutines routines_;
  bool choosingFile_ = false;
  OpacityDrag opacity_;
};

// Creates the window (hidden) and its controls, wires the handlers and loads the settings file.
void BuildSettingsWindow(App& app);
// Follows themeColor: the ringtone menu's colours and the three buttons' faces.
void ColorSettingsWindow(App& app);
// The theme the settings window's controls hold, applied to the main window; the settings
// window's colours follow.
void ApplySettingsTheme(App& app);
// One step of an opacity drag: the opacity's number, the main window background's alpha and the
// outline drawn at it, pushed to the screen in one composition; nothing else of the theme.
void ShowOpacityStep(App& app, std::int32_t opacity);
// Brings the screen to the slider's latest position; once the thumb is let go, makes it the
// theme's opacity (the screen already shows it) and stops following.
void FollowOpacityDrag(App& app);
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
