#include "app/updater.h"

#include <atomic>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/kernel_handle.h"
#include "app/pumping_waits.h"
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

// What the download's thread shares with the UI thread; each side keeps its own reference, so
// a thread that is left behind (cancel, time-out, program end) writes only into this.
struct DownloadJob {
  Text address;
  Text path;
  DownloadLimits limits;
  DownloadRoutine download;
  std::atomic<std::int32_t> total{0};
  std::atomic<std::int32_t> received{0};
  std::atomic<ULONGLONG> lastActivity{0};
  std::atomic<bool> cancelled{false};
  std::atomic<int> result{-1};
};

DWORD WINAPI RunDownload(LPVOID parameter) {
  const std::unique_ptr<std::shared_ptr<DownloadJob>> share(
      static_cast<std::shared_ptr<DownloadJob>*>(parameter));
  DownloadJob& job = **share;
  const auto onProgress = [&job](const DownloadProgress& progress) {
    job.total = progress.total;
    job.received = progress.received;
    job.lastActivity = GetTickCount64();
    return !job.cancelled.load();
  };
  job.result = job.download(job.address, job.path, onProgress, job.limits);
  return 0;
}

constexpr DWORD kProgressRefreshMs = 100;

// Runs the job on its own thread while the UI thread processes messages and moves the bar.
// The job's result, or -1 when it was cancelled, went a receive time-out without a byte or the
// program is ending; the thread is then left to finish on its own.
int DownloadOffTheUiThread(App& app, const std::shared_ptr<DownloadJob>& job) {
  if (job->cancelled) return -1;  // closed before it began
  job->lastActivity = GetTickCount64();
  auto* share = new std::shared_ptr<DownloadJob>(job);
  KernelHandle thread(CreateThread(nullptr, 0, &RunDownload, share, 0, nullptr));
  if (!thread) {
    delete share;
    return -1;
  }
  std::int32_t shown = 0;  // the bar keeps its first value until bytes arrive
  int result = -1;
  for (;;) {
    HANDLE handle = thread.get();
    const DWORD wait =
        MsgWaitForMultipleObjects(1, &handle, FALSE, kProgressRefreshMs, QS_ALLINPUT);
    PumpPendingMessages();
    const std::int32_t received = job->received;
    if (received != shown) {
      shown = received;
      app.updaterProgress->Value(ProgressPercent({.total = job->total, .received = received}));
    }
    if (wait == WAIT_OBJECT_0) {
      result = job->result;
      break;
    }
    const bool stalled = GetTickCount64() - job->lastActivity > job->limits.receiveTimeoutMs;
    if (wait == WAIT_FAILED || job->cancelled || stalled || QuitPending()) {
      job->cancelled = true;
      break;
    }
  }
  return result;
}

// Back to the timer: no window of the updater, no download, the main window visible.
int GiveUp(App& app, const Text& downloadPath) {
  app.updaterWindow->Shutdown();
  // A download thread left behind still has the file open: it goes when that handle closes.
  DeleteFileA(downloadPath.c_str());
  app.mainWindow->Visible(1);
  return 0;
}

}  // namespace

Text UpdaterCaption(const App& app) { return app.appName + "升级中.."; }
Text UpdaterVersionLine(const App& app) { return "最新版本号：V" + app.latestVersion; }
Text UpdaterFolderLockedText() { return "程序文件夹无法写入"; }

int FolderIsWritable(const Text& folder) {
  const Text probe = folder + "~tovik" + std::to_string(GetCurrentProcessId()) + "_" +
                     std::to_string(GetTickCount64()) + ".tmp";
  KernelHandle file(CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file ? 1 : 0;
}

LRESULT OnUpdaterButtonDown(HWND, INT_PTR index, int, int, int) {
  App& app = TheApp();
  if (index != app.updaterButtons[1].ControlIndex()) return 1;
  if (app.updaterCancel) {
    app.updaterCancel();
  } else {
    app.updaterWindow->Shutdown();
  }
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
  auto job = std::make_shared<DownloadJob>();
  job->address = app.updateUrl;
  job->path = downloadPath;
  job->limits = routines.limits;
  job->download = routines.download ? routines.download : DownloadRoutine(&DownloadFile);
  // From the window's first message on, its close button cancels.
  app.updaterCancel = [job] { job->cancelled = true; };
  ShowUpdaterWindow(app);
  PumpPendingMessages();
  if (!FolderIsWritable(script.folder)) {
    // The new file could not be put in place: say why and keep the timer.
    app.updaterCancel = nullptr;
    app.updaterLabels[1].Caption("无法升级");
    app.updaterLabels[2].Caption(UpdaterFolderLockedText());
    app.mainWindow->Visible(1);
    return 0;
  }
  const int downloaded = DownloadOffTheUiThread(app, job);
  app.updaterCancel = nullptr;
  if (downloaded != 0) return GiveUp(app, downloadPath);
  const int verified = routines.verify ? routines.verify(downloadPath, programPath)
                                       : VerifyUpdateFile(downloadPath, programPath);
  if (verified != 1 || QuitPending() || !routines.startScript(script)) {
    return GiveUp(app, downloadPath);
  }
  EndProgram(app);
  return 1;
}

void RunUpdaterAtStart(App& app) { RunUpdater(app, UpdaterRoutines{}); }

}  // namespace tovik
