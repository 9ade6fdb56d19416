#include "app/start.h"

#include <shlobj.h>

#include <cstdlib>

#include "app/app_config.h"
#include "app/app_state.h"
#include "app/app_version.h"
#include "app/countdown_app.h"
#include "app/file_helpers.h"
#include "app/pumping_waits.h"
#include "app/settings_sync.h"
#include "app/single_instance.h"
#include "app/update_check.h"
#include "app/updater.h"
#include "assets/asset_names.h"
#include "graphics/font_warm_up.h"
#include "services/encoding.h"
#include "services/resource_bytes.h"
#include "ui/core/library_startup.h"
#include "ui/core/message_loop.h"
#include "ui/core/message_wait.h"

namespace tovik {
namespace {

constexpr BuiltInTone kTones[] = {
    {"铃声.mp3", asset::kBell},
    {"人声.mp3", asset::kVoice},
    {"钢琴1.mp3", asset::kPiano1},
    {"钢琴2.mp3", asset::kPiano2},
};
constexpr char kToneSuppressor[] = "新_铃声mp3";

// Names written in this program's own GBK texts.
std::wstring GbkName(const char* name) { return ToWide(name, kCodePageGbk); }

// Without its main window the program has nothing left to show: it must not live on holding
// the single-instance guard.
void EndMessageLoop() { PostQuitMessage(0); }

void EndProgramWithMainWindow(MainWindow& main) {
  MainWindowRoutines routines = main.Routines();
  routines.destroyed = &EndMessageLoop;
  main.SetRoutines(routines);
}

}  // namespace

const BuiltInTone* BuiltInTones(int* count) {
  *count = static_cast<int>(sizeof(kTones) / sizeof(kTones[0]));
  return kTones;
}

bool WriteBuiltInTones(const std::wstring& dataFolder) {
  if (FileExists(dataFolder + GbkName(kToneSuppressor))) return true;
  bool all = true;
  for (const BuiltInTone& tone : kTones) {
    all = WriteDataFile(dataFolder + GbkName(tone.fileName), ResourceBytes(tone.resourceName)) &&
          all;
  }
  return all;
}

std::wstring DataFolderFor(const std::wstring& appData, const std::wstring& appName) {
  const std::wstring base = appData.empty() ? std::wstring() : WithTrailingBackslash(appData);
  return base + L"halvet\\" + appName + L"\\";
}

std::wstring RoamingAppDataFolder() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) {
    return {};
  }
  return path;
}

int UpdateAnnounced(const App& app) {
  return app.serverReached == 1 && !app.latestVersion.empty() && !app.updateUrl.empty() &&
                 IsNewerVersion(app.latestVersion, app.appVersion)
             ? 1
             : 0;
}

StartUpdateStep ChooseStartUpdateStep(const App& app, bool checked, const Text& failedVersion) {
  const bool notInstalled =
      !failedVersion.empty() && IsNewerVersion(failedVersion, app.appVersion) == 1;
  if (checked && UpdateAnnounced(app) && !(notInstalled && app.latestVersion == failedVersion)) {
    return StartUpdateStep::Update;
  }
  return notInstalled ? StartUpdateStep::ReportNotInstalled : StartUpdateStep::None;
}

void InitAppState(App& app) {
  app.apiBaseUrl = ApiBaseUrl();
  app.apiAppId = "10022";
  app.appVersion = TOVIK_VERSION_TEXT;
  Text eventName = kSingleInstanceEventName;
  EnsureSingleInstance(eventName);
  app.appName = "Tovik";
  app.dataFolderWide = DataFolderFor(RoamingAppDataFolder(), GbkName(app.appName.c_str()));
  const bool folderMade =
      DirectoryExists(app.dataFolderWide) || MakeDirectoryPath(app.dataFolderWide);
  // Ringtone paths and MCI take ANSI text; the folder exists now, so a short name can stand in
  // for a name the code page cannot spell.
  app.dataFolder = AnsiPathFor(app.dataFolderWide);
  app.settingsFileWide = app.dataFolderWide + L"pemor.dll";
  app.settingsFilePath = app.dataFolder + "pemor.dll";
  app.websiteUrl = WebsiteUrl();
  app.contactPageUrl = ContactPageUrl();
  app.themeColor = 0xF58453;
  app.companyName = "Brennick";
  app.shadowColor = 0x606060;
  app.uiFontName = IsFontInstalled("微软雅黑") ? "微软雅黑" : "宋体";
  const bool tonesWritten = WriteBuiltInTones(app.dataFolderWide);
  app.settingsSavable =
      folderMade && tonesWritten && CanReplaceDataFile(app.settingsFileWide);
}

int StartProgram(const StartRoutines& routines) {
  App& app = TheApp();
  InitAppState(app);
  // Only the one running copy may remove it: a second one has ended inside InitAppState.
  RemoveStaleUpdateDownload();
  const Text failedVersion = TakeFailedUpdateMark();
  // Started once this copy knows it is the only one: it runs beside the build of the window,
  // until the first font is made.
  StartFontWarmUp();
  InstallCountdownHandlers(*app.mainWindow);
  EndProgramWithMainWindow(*app.mainWindow);
  // The main window needs the settings, not the hidden settings window: that one (a fifth of
  // the start-up, measured), the main menu and the tooltips are made once the main window's
  // first frame is on screen. None can be reached before the message loop runs.
  LoadSettings(app);
  BuildMainWindow(app, {.complete = false});
  BuildCountdown(app);
  LoadPresetTime(app);
  FinishMainWindow(app);
  BuildSettingsWindow(app);
  if (!app.settingsSavable) ReportUnsavedSettings(app);
  // A close or logoff during the check ends the program without waiting for the request.
  const bool checked = routines.updateCheck && RunUpdateCheck(app, routines.updateCheck);
  switch (ChooseStartUpdateStep(app, checked, failedVersion)) {
    case StartUpdateStep::Update:
      if (routines.runUpdater) {
        app.mainWindow->Visible(0);
        routines.runUpdater(app);
      }
      break;
    case StartUpdateStep::ReportNotInstalled:
      ShowUpdateNotInstalled(app);
      break;
    case StartUpdateStep::None:
      break;
  }
  RunMessageLoop();
  return 0;
}

void InitAllGlobals() {
  InitGlobals();
  InitModuleGlobals();
}

void FreeAllGlobals() {
  FreeGlobals();
  FreeModuleGlobals();
}

int ProgramEntry() {
  InitAllGlobals();
  std::atexit(&FreeAllGlobals);
  InitUiLibrary();
  StartProgram({.updateCheck = &FetchUpdateReply, .runUpdater = &RunUpdaterAtStart});
  // Released here, while every static object of the libraries still lives: those built after
  // the exit routine was registered are destroyed before it would run. It then finds nothing.
  FreeAllGlobals();
  return 0;
}

}  // namespace tovik
