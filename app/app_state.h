// The application's state: every global of the program in one object, `App`.
//
// Design
// - Members are declared in the one order in which the program builds them and in which
//   FreeGlobals releases them (first to last, not in reverse). Window and control objects start
//   empty: building an object opens no window; the window builders create the windows inside
//   them later.
// - Until the settings window and its controls exist, `settings` holds the live copy of the
//   values that window shows; the main window's title lines wait in `titleLines` for the title
//   editors in the same way.
// - Handlers reach the one instance through TheApp(); nothing else of the program is mutable
//   file-level state.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "app/owned_global.h"
#include "app/pumping_waits.h"
#include "app/settings_file.h"
#include "app/settings_window.h"
#include "app/updater_window.h"
#include "graphics/image_list.h"
#include "graphics/skin_painter.h"
#include "services/array.h"
#include "services/bytes.h"
#include "ui/controls/button_bar.h"
#include "ui/controls/check_box.h"
#include "ui/controls/color_picker.h"
#include "ui/controls/label.h"
#include "ui/controls/link_label.h"
#include "ui/controls/picture_slideshow.h"
#include "ui/controls/popup_menu.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/push_button.h"
#include "ui/controls/shape_box.h"
#include "ui/controls/slider.h"
#include "ui/controls/text_editor.h"
#include "ui/window/host_window.h"

namespace tovik {

class CountdownRuntime;

struct App {
  std::int32_t serverReached = 0;
  Text appVersion;
  Text latestVersion;
  OwnedGlobal<MainWindow> mainWindow;
  Text settingsFilePath;
  Text apiBaseUrl;
  Text apiAppId;
  Text appName;
  Text dataFolder;  // for ANSI calls and stored ringtone paths: see AnsiPathFor
  // The data folder and the settings file as the program reaches them, whatever the profile's
  // folder name holds.
  std::wstring dataFolderWide;
  std::wstring settingsFileWide;
  // Whether the data folder took the tones and can take the settings file; a save that fails
  // later clears it too. The user is told once.
  bool settingsSavable = true;
  bool unsavedSettingsNoticeShown = false;
  // How the settings file read at start. When it was there but could not be read, the program
  // runs on the defaults, and every later save writes only what differs from what the start
  // gave (settingsAsLoaded): the file's other values are still the user's.
  SettingsFileState settingsFileState = SettingsFileState::Missing;
  std::vector<SettingValue> settingsAsLoaded;
  // The start's one read of the settings file: LoadSettings makes it, LoadPresetTime and the
  // settings window's first build take it.
  std::optional<SettingsSnapshot> startRead;
  SettingsWrites settingsWrites;  // see SettingsFileOptions
  Text websiteUrl;
  Text contactPageUrl;
  COLORREF themeColor = 0;
  Text companyName;
  COLORREF shadowColor = 0;
  Text uiFontName;
  OwnedGlobal<SettingsWindow> settingsWindow;
  Array<Label> settingsLabels = MakeGlobalArray<Label>(10);
  Array<ColorPicker> settingsColorPickers = MakeGlobalArray<ColorPicker>(6);
  Array<Slider> settingsSliders = MakeGlobalArray<Slider>(2);
  Array<CheckBox> settingsCheckBoxes = MakeGlobalArray<CheckBox>(6);
  OwnedGlobalArray<TextEditor> settingsEditors{2};
  Array<PushButton> settingsButtons = MakeGlobalArray<PushButton>(6);
  OwnedGlobalArray<PopupMenu> settingsMenus{1};
  Settings settings;
  std::int32_t loopIndex = 0;
  Text ringtonePath;
  COLORREF themeFontColor = 0;
  Array<PushButton> mainButtons = MakeGlobalArray<PushButton>(3);
  Array<ShapeBox> mainShapes = MakeGlobalArray<ShapeBox>(9);
  OwnedGlobalArray<PopupMenu> mainMenus{3};
  OwnedGlobalArray<TextEditor> mainEditors{5};
  TitleLines titleLines;
  Array<LinkLabel> mainLinkLabels = MakeGlobalArray<LinkLabel>(3);
  Array<Bytes> themeIcons = MakeGlobalArray<Bytes>(3);
  // The colours themeIcons are tinted in (each when first asked for, see ThemeIcon): the same
  // colours again need no new tint.
  bool themeIconsTinted = false;
  COLORREF themeIconsBackground = 0;
  COLORREF themeIconsFont = 0;
  Array<PictureSlideshow> mainSlideshows = MakeGlobalArray<PictureSlideshow>(1);
  Array<PictureSlideshow> mainPanels = MakeGlobalArray<PictureSlideshow>(2);
  OwnedGlobal<HostWindow> noticeWindow;
  Label noticeLabels;
  // When the message the notice shows has had its time (GetTickCount64).
  ULONGLONG noticeShownUntil = 0;
  PictureSlideshow noticePictures;
  Array<ImageList> mainImageList = MakeGlobalArray<ImageList>(2);
  Array<ButtonBar> captionButtons = MakeGlobalArray<ButtonBar>(1);
  Array<SkinPainter> mainSkin = MakeGlobalArray<SkinPainter>(2);
  std::int32_t countdownFinished = 0;
  std::int32_t countdownPaused = 0;
  double countdownTarget = 0;
  std::shared_ptr<CountdownRuntime> countdown;  // the engine, once the main window exists
  OwnedGlobal<HostWindow> aboutWindow;
  Array<Label> aboutLabels = MakeGlobalArray<Label>(2);
  Array<PushButton> aboutButtons = MakeGlobalArray<PushButton>(3);
  OwnedGlobal<UpdaterWindow> updaterWindow;
  Array<Label> updaterLabels = MakeGlobalArray<Label>(2);
  Array<PushButton> updaterButtons = MakeGlobalArray<PushButton>(1);
  OwnedGlobal<ProgressBar> updaterProgress;
  std::function<void()> updaterEndProgram;  // empty: the process ends itself
  std::function<void()> updaterCancel;      // set while a download runs: cancels it
  Text updateUrl;
  std::function<void(const Text&)> urlOpener;  // empty: the shell opens addresses

  // Releases every member in declaration order.
  void Release();
  // The settings file as the UI thread writes it: a held file is waited for with the windows
  // answering, and only briefly once the start found it unreadable.
  SettingsFile File() {
    const SettingsFileOptions options = {.wait = &DelayPumpingMessages,
                                         .startState = &settingsFileState,
                                         .writes = &settingsWrites};
    return settingsFileWide.empty() ? SettingsFile(settingsFilePath, options)
                                    : SettingsFile(settingsFileWide, options);
  }
};

// Builds the one App; the program calls it first of all.
void InitGlobals();
// Releases it, first member to last; the exit routine calls it.
void FreeGlobals();
// The one App; fatal when it is not built.
App& TheApp();
// 1 while the App exists.
int AppAlive();

}  // namespace tovik
