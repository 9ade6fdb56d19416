/*
 * Handlers for the settings window's controls, and the two-way copy between those controls and
 * `App::settings`. Every handler fetches the program through `TheApp()`, acts, and answers
 * `kGoOn`. `ReadSettingsWindow` copies the controls into `App::settings`, and
 * `ShowSettingsInWindow` does the reverse. `ApplySettingsTheme` is the one path from the controls
 * to the main window's theme. Effects outside this window go through the `SettingsWindowRoutines`
 * pointers, and each pointer is checked for null before the call.
 */
#include <shlobj.h>

#include "app/app_state.h"
#include "app/settings_sync.h"
#include "app/settings_window.h"
#include "app/start.h"
#include "app/theme.h"

namespace tovik {
namespace {

// The handlers answer 1 so the controls go on with their own handling of the press.
constexpr LRESULT kGoOn = 1;
constexpr std::int32_t kMaximizedAlpha = 1;  // all but clear, still catching the mouse

// The enum's integer value is the array index. `CreateCheckBoxes` and `CreateRingtoneControls` use
// the same cast, so a box reached here is the one created for that option.
CheckBox& Box(App& app, SettingsCheckBox box) {
  return app.settingsCheckBoxes[static_cast<int>(box)];
}
PushButton& Button(App& app, SettingsButton button) {
  return app.settingsButtons[static_cast<int>(button)];
}
bool Checked(App& app, SettingsCheckBox box) { return Box(app, box).Checked() != 0; }
const SettingsWindowRoutines& Routines(App& app) { return app.settingsWindow->Routines(); }

void SetOpacityLabel(App& app, std::int32_t position) {
  app.settingsLabels[7].Caption("透明度 " + std::to_string(position));
}

// The slider at a position, filled in the background colour, and its label.
void ShowOpacity(App& app, std::int32_t position) {
  // The background picker's colour fills the slider's value band. `SetOpacityLabel` is passed the
  // position the slider reports back rather than the one requested, so the label always matches
  // the thumb.
  Slider& slider = app.settingsSliders[1];
  slider.Position(position);
  slider.SetColors({.value = app.settingsColorPickers[1].Color()});
  SetOpacityLabel(app, slider.Position());
}

void ShowRingtoneName(App& app) {
  app.settingsEditors[2].Caption(RingtoneDisplayName(app.ringtonePath));
}

void SetLinkText(App& app, const Text& text) {
  if (Routines(app).setReminderLinkText) Routines(app).setReminderLinkText(app, text);
}

void StopSound(App& app) {
  if (Routines(app).stopRingtone) Routines(app).stopRingtone(app);
}

// Returns an empty Text when the shell call fails. Otherwise it adds a trailing backslash only
// when one is missing, so a folder ending in `Desktop` becomes `Desktop\` and a path already
// ending in a backslash is left alone.
Text DesktopFolder() {
  char path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOPDIRECTORY, FALSE)) return {};
  Text folder = path;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

// The dialog is modal to the settings window alone: the main window and its countdown go on
// as they were. When it closes, the window it came from is the one in front.
Text ChooseRingtoneFile(App& app) {
  SettingsWindow& settings = *app.settingsWindow;
  const HWND owner = settings.WindowHandle();
  // The flag stays set for the whole dialog, so `PopupRingtoneMenu` and `OnRingtoneMenu` ignore
  // input until the dialog returns. It is cleared whatever the dialog returned.
  settings.SetChoosingFile(true);
  const Text path = Routines(app).chooseFile({.owner = owner,
                                              .initialFolder = DesktopFolder(),
                                              .title = "铃声选择",
                                              .filter = "所有文件(*.mp3)|*.MP3|所有文件(*.*)|*.*"});
  settings.SetChoosingFile(false);
  if (owner && IsWindowVisible(owner)) SetForegroundWindow(owner);
  return path;
}

void PopupRingtoneMenu(App& app) {
  if (app.settingsWindow->ChoosingFile()) return;
  app.settingsMenus[1].PopupAt({.closeOnLeave = 1});
}

void TogglePreview(App& app) {
  PushButton& preview = Button(app, SettingsButton::Preview);
  // With no ringtone name shown there is nothing to play, and the click does nothing.
  if (app.settingsEditors[2].Caption().empty()) return;
  // The button's caption is the play state. `kPreviewText` means silent: the click plays, and both
  // this button and the main window's link switch to the stop text. Any other caption stops the
  // sound and restores both texts.
  if (preview.Caption() == kPreviewText) {
    if (Routines(app).playRingtone) Routines(app).playRingtone(app);
    preview.Caption(Text(kStopSoundText));
    SetLinkText(app, kStopSoundText);
    return;
  }
  StopSound(app);
  preview.Caption(Text(kPreviewText));
  SetLinkText(app, kReminderText);
}

// Resets the theme colour, both font colours, the opacity, the label size, the ringtone and three
// boxes. The two hide-on-leave boxes and the topmost box keep their state. `app.ringtonePath` is
// set before `ShowRingtoneName` reads it, and the final `ApplySettingsTheme` copies everything
// into `App::settings` and repaints.
void ResetAll(App& app) {
  app.themeColor = kDefaultThemeColor;
  app.ringtonePath = app.dataFolder + "钢琴1.mp3";
  app.settingsColorPickers[1].Color(app.themeColor);
  app.settingsColorPickers[2].Color(0xFFFFFF);
  app.settingsColorPickers[3].Color(0x606060);
  Box(app, SettingsCheckBox::FrostedGlass).Checked(1, 1);
  Box(app, SettingsCheckBox::TransparentWhenMaximized).Checked(0, 1);
  Box(app, SettingsCheckBox::RemindWhenFinished).Checked(1, 1);
  app.settingsEditors[1].Caption(Text("16"));
  ShowRingtoneName(app);
  ShowOpacity(app, kDefaultOpacity);
  ApplySettingsTheme(app);
}

void ApplyTransparentWhenMaximized(App& app, bool on) {
  MainWindow& main = *app.mainWindow;
  // Turning the option on sets the near-clear alpha only while the main window is wider than
  // `kNormalMainWidth`. Turning it off puts back the slider's opacity at once, whatever the width.
  if (on) {
    // At the normal width the layout applies it when the window grows.
    if (main.Width() > kNormalMainWidth) {
      main.SetBackground({.color = static_cast<std::int32_t>(app.themeColor),
                          .alpha = kMaximizedAlpha});
    }
    return;
  }
  main.SetBackground({.color = static_cast<std::int32_t>(app.themeColor),
                      .alpha = app.settingsSliders[1].Position()});
}

}  // namespace

void ApplySettingsTheme(App& app) {
  // The order matters. The controls are read first, so the theme is built from what they show.
  // Afterwards the opacity just applied is recorded as both shown and themed, so a following drag
  // starts from it.
  ReadSettingsWindow(app);
  ApplyTheme(app, ThemeFromSettings(app.settings));
  ColorSettingsWindow(app);
  SettingsWindow::OpacityDrag& drag = app.settingsWindow->Opacity();
  drag.themed = drag.shown = app.settings.opacity;
}

void ReadSettingsWindow(App& app) {
  Settings& s = app.settings;
  s.opacity = app.settingsSliders[1].Position();
  s.backgroundColor = app.settingsColorPickers[1].Color();
  s.fontColor = app.settingsColorPickers[2].Color();
  s.labelColor = app.settingsColorPickers[3].Color();
  s.labelFontSize = app.settingsEditors[1].Caption();
  // The ringtone has no control of its own. Its path is taken from `app.ringtonePath`, which the
  // menu and `ResetAll` keep current.
  s.ringtonePath = app.ringtonePath;
  s.frostedGlass = Checked(app, SettingsCheckBox::FrostedGlass);
  s.transparentWhenMaximized = Checked(app, SettingsCheckBox::TransparentWhenMaximized);
  s.hideControlsOnLeave = Checked(app, SettingsCheckBox::HideControlsOnLeave);
  s.hideTitlesOnLeave = Checked(app, SettingsCheckBox::HideTitlesOnLeave);
  s.ringAtEnd = Checked(app, SettingsCheckBox::RemindWhenFinished);
  s.topmost = Checked(app, SettingsCheckBox::Topmost);
}

void ShowSettingsInWindow(App& app) {
  const Settings& s = app.settings;
  // The pickers are set before `ShowOpacity`, which colours the slider from picker 1. Done the
  // other way round, the slider would keep the previous background colour.
  app.settingsColorPickers[1].Color(s.backgroundColor);
  app.settingsColorPickers[2].Color(s.fontColor);
  app.settingsColorPickers[3].Color(s.labelColor);
  ShowOpacity(app, s.opacity);
  app.settingsEditors[1].Caption(s.labelFontSize);
  ShowRingtoneName(app);
  const std::pair<SettingsCheckBox, bool> boxes[] = {
      {SettingsCheckBox::FrostedGlass, s.frostedGlass},
      {SettingsCheckBox::TransparentWhenMaximized, s.transparentWhenMaximized},
      {SettingsCheckBox::HideControlsOnLeave, s.hideControlsOnLeave},
      {SettingsCheckBox::HideTitlesOnLeave, s.hideTitlesOnLeave},
      {SettingsCheckBox::RemindWhenFinished, s.ringAtEnd},
      {SettingsCheckBox::Topmost, s.topmost},
  };
  for (const auto& [box, on] : boxes) Box(app, box).Checked(on ? 1 : 0, 1);
}

LRESULT CALLBACK OnSettingsButton(HWND, INT_PTR index, int, int, int) {
  App& app = TheApp();
  // Close stops any preview and hides the window. It writes nothing to the settings file.
  if (index == Button(app, SettingsButton::Close).ControlIndex()) {
    StopSound(app);
    app.settingsWindow->Visible(0);
    // The main window is the one the user goes back to.
    const HWND main = app.mainWindow.Alive() ? app.mainWindow->WindowHandle() : nullptr;
    if (main && IsWindowVisible(main)) SetForegroundWindow(main);
  } else if (index == Button(app, SettingsButton::Preview).ControlIndex()) {
    TogglePreview(app);
  } else if (index == Button(app, SettingsButton::ResetAll).ControlIndex()) {
    ResetAll(app);
  } else if (index == Button(app, SettingsButton::Change).ControlIndex()) {
    PopupRingtoneMenu(app);
  }
  return kGoOn;
}

LRESULT CALLBACK OnRingtoneNameRightButtonDown(HWND, INT_PTR index, int, int, int) {
  App& app = TheApp();
  if (index == app.settingsEditors[2].ControlIndex()) PopupRingtoneMenu(app);
  return kGoOn;
}

void CALLBACK OnRingtoneMenu(HWND menu, INT_PTR item) {
  App& app = TheApp();
  // A click from any menu other than the ringtone menu is ignored, as is any click while the file
  // dialog is up.
  if (!menu || menu != app.settingsMenus[1].WindowHandle()) return;
  if (app.settingsWindow->ChoosingFile()) return;
  StopSound(app);
  // A preview still playing is stopped and its button reset before the ringtone can change.
  Button(app, SettingsButton::Preview).Caption(Text(kPreviewText));
  const auto chosen = static_cast<RingtoneMenuItem>(item);
  // Items 1 to 4 are the built-in tones, indexed from zero: item 3 takes `BuiltInTones(...)[2]`.
  // An empty path from the dialog leaves the old ringtone. The separator, or an import with no
  // `chooseFile` routine, changes nothing but redraws the name.
  if (item >= static_cast<INT_PTR>(RingtoneMenuItem::Bell) &&
      item <= static_cast<INT_PTR>(RingtoneMenuItem::Piano2)) {
    int count = 0;
    app.ringtonePath = app.dataFolder + BuiltInTones(&count)[item - 1].fileName;
  } else if (chosen == RingtoneMenuItem::ImportLocal && Routines(app).chooseFile) {
    const Text path = ChooseRingtoneFile(app);
    if (!path.empty()) app.ringtonePath = path;
  }
  ShowRingtoneName(app);
  app.settings.ringtonePath = app.ringtonePath;
}

LRESULT CALLBACK OnColorChanged(HWND, INT_PTR index, INT_PTR color) {
  App& app = TheApp();
  // Only the background and font pickers change the theme. Any other control's colour event goes
  // on without effect here.
  if (index != app.settingsColorPickers[1].ControlIndex() &&
      index != app.settingsColorPickers[2].ControlIndex()) {
    return kGoOn;
  }
  const COLORREF background = app.settingsColorPickers[1].Color();
  // The slider band is recoloured only when the reported colour equals the background picker's
  // colour, which holds when the change came from that picker.
  if (static_cast<COLORREF>(color) == background) {
    app.settingsSliders[1].SetColors({.value = background});
  }
  ApplySettingsTheme(app);
  return kGoOn;
}

LRESULT CALLBACK OnSettingsCheckBox(HWND, INT_PTR index) {
  App& app = TheApp();
  const SettingsWindowRoutines& routines = Routines(app);
  auto is = [&](SettingsCheckBox box) { return index == Box(app, box).ControlIndex(); };
  auto on = [&](SettingsCheckBox box) { return Checked(app, box); };
  if (is(SettingsCheckBox::FrostedGlass)) {
    // Checking the box applies the theme again. Unchecking it only shows the notice.
    if (on(SettingsCheckBox::FrostedGlass)) {
      ApplySettingsTheme(app);
    } else if (routines.showNotice) {
      // The blur cannot be taken off a live window; the next start leaves it out.
      routines.showNotice("毛玻璃效果已取消，重启生效");
    }
  } else if (is(SettingsCheckBox::TransparentWhenMaximized)) {
    ApplyTransparentWhenMaximized(app, on(SettingsCheckBox::TransparentWhenMaximized));
  } else if (is(SettingsCheckBox::HideControlsOnLeave)) {
    // A checked box means "hide on leave", so the routine receives the negation: checking passes
    // false and unchecking passes true.
    if (routines.showControlBar) routines.showControlBar(app, !on(SettingsCheckBox::HideControlsOnLeave));
  } else if (is(SettingsCheckBox::HideTitlesOnLeave)) {
    if (routines.showTitles) routines.showTitles(app, !on(SettingsCheckBox::HideTitlesOnLeave));
  } else if (is(SettingsCheckBox::Topmost)) {
    // Unlike every other option, topmost is written to the file as soon as its box changes.
    if (!WriteTopmost(app.File(), on(SettingsCheckBox::Topmost))) {
      // Said through the window's own notice routine, as every message of this window is.
      app.settingsSavable = false;
      if (routines.showNotice) routines.showNotice(kSettingsNotSavedNotice);
    }
    // Read again: a click during the save's wait for a held file changed the box, and its
    // value went into this save after ours.
    SetTopmost(app.mainWindow->WindowHandle(), on(SettingsCheckBox::Topmost));
  }
  // Runs after any box, including `RemindWhenFinished`, which has no other effect, so
  // `App::settings` keeps mirroring the controls.
  ReadSettingsWindow(app);
  return kGoOn;
}

}  // namespace tovik
