#include "app/start.h"

#include <shlobj.h>

#include <cstdlib>

#include "app/app_config.h"
#include "app/app_state.h"
#include "app/countdown_app.h"
#include "app/file_helpers.h"
#include "app/pumping_waits.h"
#include "app/settings_sync.h"
#include "app/single_instance.h"
#include "app/update_check.h"
#include "app/updater.h"
#include "assets/asset_names.h"
#include "services/file_bytes.h"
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

}  // namespace

const BuiltInTone* BuiltInTones(int* count) {
  *count = static_cast<int>(sizeof(kTones) / sizeof(kTones[0]));
  return kTones;
}

void WriteBuiltInTones(const Text& dataFolder) {
  if (FileExists(dataFolder + kToneSuppressor)) return;
  for (const BuiltInTone& tone : kTones) {
    WriteFileBytes(dataFolder + tone.fileName, ResourceBytes(tone.resourceName));
  }
}

Text DataFolderFor(const Text& appData, const Text& appName) {
  const Text base = appData.empty() ? Text() : WithTrailingBackslash(appData);
  return base + "halvet\\" + appName + "\\";
}

Text RoamingAppDataFolder() {
  char path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_APPDATA, FALSE)) return {};
  return path;
}

int UpdateAnnounced(const App& app) {
  return app.serverReached == 1 && !app.latestVersion.empty() && !app.updateUrl.empty() &&
                 app.latestVersion != app.appVersion
             ? 1
             : 0;
}

void InitAppState(App& app) {
  app.apiBaseUrl = ApiBaseUrl();
  app.apiAppId = "10022";
  app.appVersion = "2.3";
  Text eventName = kSingleInstanceEventName;
  EnsureSingleInstance(eventName);
  app.appName = "Tovik";
  app.dataFolder = DataFolderFor(RoamingAppDataFolder(), app.appName);
  if (!DirectoryExists(app.dataFolder)) MakeDirectoryPath(app.dataFolder);
  app.settingsFilePath = app.dataFolder + "pemor.dll";
  app.websiteUrl = WebsiteUrl();
  app.contactPageUrl = ContactPageUrl();
  app.themeColor = 0xF58453;
  app.companyName = "Brennick";
  app.shadowColor = 0x606060;
  app.uiFontName = IsFontInstalled("微软雅黑") ? "微软雅黑" : "宋体";
  WriteBuiltInTones(app.dataFolder);
}

int StartProgram(const StartRoutines& routines) {
  App& app = TheApp();
  InitAppState(app);
  InstallCountdownHandlers(*app.mainWindow);
  // The main window needs the settings, not the hidden settings window: that one (a fifth of
  // the start-up, measured) is built once the main window's first frame is on screen.
  LoadSettings(app);
  BuildMainWindow(app);
  BuildCountdown(app);
  LoadPresetTime(app);
  BuildSettingsWindow(app);
  if (routines.updateCheck) {
    KillThread(CreateThreadPlain(routines.updateCheck, nullptr, nullptr));
  }
  if (UpdateAnnounced(app) && routines.runUpdater) {
    app.mainWindow->Visible(0);
    routines.runUpdater(app);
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
  StartProgram({.updateCheck = &CheckForUpdateThread, .runUpdater = &RunUpdaterAtStart});
  return 0;
}

}  // namespace tovik
