#include "app/updater.h"

#include "app/app_state.h"
#include "app/update_verify.h"
#include "assets/asset_names.h"
#include "services/message_pump.h"
#include "services/resource_bytes.h"
#include "ui/core/drop_shadow.h"
#include "ui/core/font_apply.h"

namespace tovik {
namespace {

constexpr char kDownloadName[] = "KORVEXA.exe.tmp";

LRESULT CALLBACK OnUpdaterButtonDownCallback(HWND window, INT_PTR index, int x, int y, int keys) {
  return OnUpdaterButtonDown(window, index, x, y, keys);
}

void ShowUpdaterWindow(App& app) {
  HostWindowOptions options;
  options.width = 390;
  options.height = 270;
  options.visible = 1;
  options.caption = UpdaterCaption(app);
  options.look.backgroundImage = ResourceBytes(asset::kUpdaterBackground);
  options.look.backgroundPlacement = 3;
  options.look.backgroundColor = 0xECF0F9;
  options.look.backgroundAlpha = 255;
  options.dragMove = 1;
  options.layered = 0;
  options.showCaption = 0;
  options.topmost = 1;
  options.inTaskbar = 1;
  options.look.singleOutline = 1;
  const HWND window = app.updaterWindow->Create(options);
  FontSpec font = MakeFontSpec({.name = app.uiFontName, .color = 0x606060, .size = 14});
  ApplyFontSpec(window, 0, font);
  SetDropShadow(window, {.color = 0x000000, .size = 6, .maxAlpha = 20});
  app.updaterLabels[1].Create(window, {.left = 15, .top = 10, .width = 200, .height = 30,
                                       .caption = "发现新版本"});
  app.updaterLabels[2].Create(window, {.left = 100,
                                       .top = 185,
                                       .width = 190,
                                       .height = 30,
                                       .caption = UpdaterVersionLine(app),
                                       .horizontalAlign = 1});
  PushButton& close = app.updaterButtons[1];
  close.CreateImageButton(window, {.left = 365,
                                   .top = 15,
                                   .width = 18,
                                   .height = 18,
                                   .normalImage = ResourceBytes(asset::kCloseIcon),
                                   .hoverImage = ResourceBytes(asset::kCloseIconHot),
                                   .pressedImage = ResourceBytes(asset::kCloseIconHot),
                                   .tipText = "关闭"});
  app.updaterProgress->Create(window, {.left = 0,
                                       .top = 235,
                                       .width = 390,
                                       .height = 5,
                                       .minimum = 0,
                                       .maximum = 100,
                                       .value = 5,
                                       .trackColor = 0xECECEC,
                                       .trackAlpha = 255,
                                       .barColor = static_cast<std::int32_t>(app.themeColor),
                                       .barAlpha = 255,
                                       .borderColor = 0xECECEC,
                                       .showText = 0,
                                       .barShape = static_cast<std::int32_t>(BarShape::Rectangle),
                                       .glowStyle = static_cast<std::int32_t>(GlowStyle::None)});
  close.SetLeftButtonDownHandler(&OnUpdaterButtonDownCallback);
}

void EndProgram(const App& app) {
  if (app.updaterEndProgram) {
    app.updaterEndProgram();
  } else {
    KillProcess();
  }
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
Text UpdaterVersionLine(const App& app) { return "最新版本号：V" + app.latestVersion; }

LRESULT OnUpdaterButtonDown(HWND, INT_PTR index, int, int, int) {
  App& app = TheApp();
  if (index == app.updaterButtons[1].ControlIndex()) EndProgram(app);
  return 1;
}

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
  app.updaterEndProgram = routines.endProgram;
  ShowUpdaterWindow(app);
  PumpPendingMessages();
  const auto onProgress = [&app](const DownloadProgress& progress) {
    app.updaterProgress->Value(ProgressPercent(progress));
    PumpPendingMessages();
  };
  if (routines.download(app.updateUrl, downloadPath, onProgress) != 0) {
    return GiveUp(app, downloadPath);
  }
  const int verified = routines.verify ? routines.verify(downloadPath, programPath)
                                       : VerifyUpdateFile(downloadPath, programPath);
  if (verified != 1 || !routines.startScript(script)) return GiveUp(app, downloadPath);
  EndProgram(app);
  return 1;
}

void RunUpdaterAtStart(App& app) { RunUpdater(app, UpdaterRoutines{}); }

}  // namespace tovik
