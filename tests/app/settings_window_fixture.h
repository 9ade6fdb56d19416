// A program state with the main window, the settings window and the countdown built on a
// scratch data folder, as the program wires them, with the sound played through a recording
// device; the other routines record what the settings window asks of the world outside it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"
#include "app/countdown_app.h"
#include "app/main_window.h"
#include "app/settings_sync.h"
#include "app/settings_window.h"
#include "tests/app/countdown_doubles.h"
#include "tests/support/files.h"
#include "ui/core/library_startup.h"
#include "ui/core/window_registry.h"

namespace tovik::test {

struct SettingsCalls {
  std::vector<bool> controlBar;
  std::vector<bool> titles;
  std::vector<Text> notices;
  std::vector<OpenFileDialogOptions> dialogs;
  Text chosenFile;  // what the stand-in dialog answers
};

inline SettingsCalls& Calls();

class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the settings file, then builds both windows and the countdown as the start routine
  // does.
  void BuildWith(const Text& fileText = {});
  Text FileValue(const char* section) const;
  bool FileHas(const char* section) const { return !FileValue(section).empty(); }

  App& app() { return TheApp(); }
  CheckBox& box(SettingsCheckBox which) { return app().settingsCheckBoxes[static_cast<int>(which)]; }
  PushButton& button(SettingsButton which) {
    return app().settingsButtons[static_cast<int>(which)];
  }
  HWND settingsHandle() { return app().settingsWindow->WindowHandle(); }
  Text PreviewText() { return button(SettingsButton::Preview).Caption(); }
  Text LinkText() { return app().mainLinkLabels[2].Caption(); }
  long Plays() const { return std::count(sound.log.begin(), sound.log.end(), "play Tovik"); }
  // Presses a settings button as the library reports it.
  LRESULT Press(SettingsButton which);
  // Clicks a check box: flips it, then reports the click.
  LRESULT Click(SettingsCheckBox which);
  void Choose(RingtoneMenuItem item);

  ScratchFolder folder;
  RecordingSoundDevice sound;
};

namespace settings_fixture {

inline void RecordControlBar(App&, bool show) { Calls().controlBar.push_back(show); }
inline void RecordTitles(App&, bool show) { Calls().titles.push_back(show); }
inline void RecordNotice(const Text& text) { Calls().notices.push_back(text); }
inline Text AnswerDialog(const OpenFileDialogOptions& options) {
  Calls().dialogs.push_back(options);
  return Calls().chosenFile;
}

}  // namespace settings_fixture

inline SettingsCalls& Calls() {
  static SettingsCalls calls;
  return calls;
}

inline void SettingsWindowTest::SetUp() {
  Calls() = {};
  WindowRegistry::Instance().Clear();
  InitGlobals();
  InitUiLibrary();
  App& a = app();
  a.appName = "Tovik";
  a.dataFolder = folder.path();
  a.settingsFilePath = folder.path() + "pemor.dll";
  a.themeColor = 0xF58453;
  a.shadowColor = 0x606060;
  a.uiFontName = "宋体";
  a.settingsWindow->SetRoutines({.showControlBar = &settings_fixture::RecordControlBar,
                                 .showTitles = &settings_fixture::RecordTitles,
                                 .showNotice = &settings_fixture::RecordNotice,
                                 .chooseFile = &settings_fixture::AnswerDialog});
}

inline void SettingsWindowTest::TearDown() {
  FreeGlobals();
  WindowRegistry::Instance().Clear();
}

inline void SettingsWindowTest::BuildWith(const Text& fileText) {
  if (!fileText.empty()) WriteWholeFile(app().settingsFilePath, fileText);
  BuildSettingsWindow(app());
  BuildMainWindow(app());
  BuildCountdown(app(), sound);
  LoadPresetTime(app());
}

inline Text SettingsWindowTest::FileValue(const char* section) const {
  char value[256] = {};
  GetPrivateProfileStringA(section, "zhi", "", value, sizeof(value),
                           (folder.path() + "pemor.dll").c_str());
  return value;
}

inline LRESULT SettingsWindowTest::Press(SettingsButton which) {
  return OnSettingsButton(settingsHandle(), button(which).ControlIndex(), 5, 5, MK_LBUTTON);
}

inline LRESULT SettingsWindowTest::Click(SettingsCheckBox which) {
  CheckBox& b = box(which);
  b.Checked(b.Checked() ? 0 : 1, 1);
  return OnSettingsCheckBox(settingsHandle(), b.ControlIndex());
}

inline void SettingsWindowTest::Choose(RingtoneMenuItem item) {
  OnRingtoneMenu(app().settingsMenus[1].WindowHandle(), static_cast<INT_PTR>(item));
}

}  // namespace tovik::test
