#include "app/updater.h"

#include "app/app_state.h"
#include "app/pumping_waits.h"
#include "app/update_verify.h"

namespace tovik {
namespace {

constexpr char kDownloadName[] = "KORVEXA.exe.tmp";

void ShowUpdaterWindow(App& app) {
  HostWindowOptions options;
  options.width = 390;
  options.height = 270;
  options.visible = 1;
  options.caption = UpdaterCaption(app);
  options.backgroundPlacement = 3;
  options.backgroundColor = 0xECF0F9;
  options.backgroundAlpha = 255;
  options.dragMove = 1;
  options.layered = 0;
  options.showCaption = 0;
  options.topmost = 1;
  options.inTaskbar = 1;
  options.singleOutline = 1;
  app.updaterWindow->Create(options);
}

// Back to the timer: no window of the updater, no download, the main window visible.
int GiveUp(App& app, const Text& downloadPath) {
  app.updaterWindow->Shutdown();
  DeleteFileA(downloadPath.c_str());
  app.mainWindow->Visible(1);
  return 0;
}

}  // namespace

Text UpdaterCaption(const App& app) { return app.appName + "升级中.."; }

int RunUpdater(App& app, const UpdaterRoutines& routines) {
  const Text programPath = routines.programPath.empty() ? RunningProgramPath() : routines.programPath;
  const std::size_t slash = programPath.find_last_of('\\');
  UpdateScriptOptions script;
  script.folder = slash == Text::npos ? Text() : programPath.substr(0, slash + 1);
  script.programName = slash == Text::npos ? programPath : programPath.substr(slash + 1);
  script.downloadName = kDownloadName;
  script.processId = CurrentProcessId();
  const Text downloadPath = script.folder + kDownloadName;
  if (script.folder.empty() || !IsScriptSafeText(script.folder) ||
      !IsScriptSafeText(script.programName)) {
    // The hand-over could not be written safely: nothing is downloaded at all.
    app.mainWindow->Visible(1);
    return 0;
  }
  ShowUpdaterWindow(app);
  ProcessWaitingMessages();
  const auto onProgress = [&app](const DownloadProgress& progress) {
    app.updaterProgressValue = ProgressPercent(progress);
    ProcessWaitingMessages();
  };
  if (routines.download(app.updateUrl, downloadPath, onProgress) != 0) {
    return GiveUp(app, downloadPath);
  }
  const int verified = routines.verify ? routines.verify(downloadPath, programPath)
                                       : VerifyUpdateFile(downloadPath, programPath);
  if (verified != 1 || !routines.startScript(script)) return GiveUp(app, downloadPath);
  if (routines.endProgram) {
    routines.endProgram();
  } else {
    KillProcess();
  }
  return 1;
}

void RunUpdaterAtStart(App& app) { RunUpdater(app, UpdaterRoutines{}); }

}  // namespace tovik
