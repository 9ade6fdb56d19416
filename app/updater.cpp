#include "app/updater.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/kernel_handle.h"
#include "app/pumping_waits.h"
#include "app/update_verify.h"
#include "assets/asset_names.h"
#include "services/delay_load_failure.h"
#include "services/encoding.h"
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

// What the close button and every other close of the update window do.
void CloseUpdaterWindow(App& app) {
  if (app.updaterCancel) {
    app.updaterCancel();
  } else {
    app.updaterWindow->Shutdown();
  }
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
  app.updaterWindow->SetUserCloseRoutine([] { CloseUpdaterWindow(TheApp()); });
}

// The update window tells why there is no update and stays until it is closed; the timer is
// back at once.
void SayWhyNot(App& app, const Text& reason) {
  app.updaterCancel = nullptr;
  app.updaterLabels[1].Caption("无法升级");
  app.updaterLabels[2].Caption(reason);
  app.mainWindow->Visible(1);
}

void EndProgram(const App& app) {
  if (app.updaterEndProgram) {
    app.updaterEndProgram();
  } else {
    KillProcess();
  }
}

// What a worker thread shares with the UI thread; each side keeps its own reference, so a
// thread that is left behind (cancel, time-out, program end) writes only into its job.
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

  void Run() {
    const auto onProgress = [this](const DownloadProgress& progress) {
      total = progress.total;
      received = progress.received;
      lastActivity = GetTickCount64();
      return !cancelled.load();
    };
    result = download(address, path, onProgress, limits);
  }
};

struct VerifyJob {
  Text path;
  Text programPath;
  VerifyRoutine verify;
  std::atomic<bool> cancelled{false};
  std::atomic<int> result{0};

  void Run() { result = verify(path, programPath); }
};

template <typename Job>
DWORD WINAPI RunJob(LPVOID parameter) {
  const std::unique_ptr<std::shared_ptr<Job>> share(static_cast<std::shared_ptr<Job>*>(parameter));
  Job& job = **share;
  {
    // A system DLL the job needs that cannot be loaded ends this thread with the job's result
    // unwritten, which says it failed; the UI thread gives the timer back and deletes the file.
    const EndThreadOnDelayLoadFailure missingDll;
    job.Run();
  }
  // The UI thread gave up meanwhile and may have found the file still missing or still open
  // here (a download that created it late): it goes now that this thread holds nothing of it.
  if (job.cancelled) DeleteFileA(job.path.c_str());
  return 0;
}

template <typename Job>
KernelHandle StartJob(const std::shared_ptr<Job>& job) {
  auto* share = new std::shared_ptr<Job>(job);
  KernelHandle thread(CreateThread(nullptr, 0, &RunJob<Job>, share, 0, nullptr));
  if (!thread) delete share;
  return thread;
}

constexpr DWORD kProgressRefreshMs = 100;

// Waits for the job's thread while the UI thread processes messages; `keepWaiting` runs at
// every refresh. 1 when the thread ended; 0 when the job was cancelled, `keepWaiting` said no
// or the program is ending (a WM_QUIT waits): the job is then marked cancelled and its thread
// left to finish on its own.
template <typename Job>
int WaitForJob(HANDLE thread, Job& job, const std::function<bool()>& keepWaiting) {
  for (;;) {
    const DWORD wait =
        MsgWaitForMultipleObjects(1, &thread, FALSE, kProgressRefreshMs, QS_ALLINPUT);
    PumpPendingMessages();
    // A cancel that came with the thread's end still counts: the user asked for it.
    if (wait == WAIT_OBJECT_0 && !job.cancelled) return 1;
    if (wait == WAIT_OBJECT_0 || wait == WAIT_FAILED || job.cancelled || !keepWaiting() ||
        QuitPending()) {
      job.cancelled = true;
      return 0;
    }
  }
}

// Runs the download on its own thread and moves the bar. The job's result, or -1 when it was
// cancelled, went a receive time-out without a byte, passed its deadline or the program is
// ending.
int DownloadOffTheUiThread(App& app, const std::shared_ptr<DownloadJob>& job) {
  if (job->cancelled) return -1;  // closed before it began
  const ULONGLONG started = GetTickCount64();
  job->lastActivity = started;
  const KernelHandle thread = StartJob(job);
  if (!thread) return -1;
  std::int32_t shown = 0;  // the bar keeps its first value until bytes arrive
  const auto moveBar = [&] {
    const std::int32_t received = job->received;
    if (received != shown) {
      shown = received;
      app.updaterProgress->Value(ProgressPercent({.total = job->total, .received = received}));
    }
  };
  const int ended = WaitForJob(thread.get(), *job, [&] {
    moveBar();
    // Read before the clock: a later byte must not make the difference negative.
    const ULONGLONG last = job->lastActivity;
    const ULONGLONG now = GetTickCount64();
    return now - last <= job->limits.receiveTimeoutMs &&
           now - started <= job->limits.deadlineMs;
  });
  if (!ended) return -1;
  moveBar();
  return job->result;
}

// Runs the verification on its own thread: it may wait for the network (revocation lists)
// for long, and the window, its close button and the end of the session must still work.
// The job's result, or 0 when it was cancelled or the program is ending.
int VerifyOffTheUiThread(const std::shared_ptr<VerifyJob>& job) {
  if (job->cancelled) return 0;
  const KernelHandle thread = StartJob(job);
  if (!thread || !WaitForJob(thread.get(), *job, [] { return true; })) return 0;
  return job->result;
}

// The move deletes the program file: a file the user may not replace (no right to delete it,
// or not a file) cannot be opened for that. A file another program holds open (a scan, a
// backup) may be let go before the move; the script's retries and its mark cover one that is
// not.
bool ProgramFileReplaceable(const std::wstring& path) {
  KernelHandle file(CreateFileW(path.c_str(), DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  if (file) return true;
  const DWORD error = GetLastError();
  return error == ERROR_SHARING_VIOLATION || error == ERROR_FILE_NOT_FOUND ||
         error == ERROR_PATH_NOT_FOUND;
}

// Back to the timer: no window of the updater, no download, the main window visible.
int GiveUp(App& app, const Text& downloadPath) {
  app.updaterWindow->Shutdown();
  // A thread left behind may still hold the file (or make it yet): it deletes it itself.
  DeleteFileA(downloadPath.c_str());
  app.mainWindow->Visible(1);
  return 0;
}

}  // namespace

Text UpdaterCaption(const App& app) { return app.appName + "升级中.."; }
Text UpdaterVersionLine(const App& app) { return "最新版本号：V" + app.latestVersion; }
Text UpdaterFolderLockedText() { return "程序文件夹无法写入"; }
Text UpdaterProgramReadOnlyText() { return "程序文件为只读"; }
Text UpdaterPathRefusedText() { return "程序路径不支持自动升级"; }
Text UpdaterNotInstalledText() { return "新版本未能安装"; }
Text UpdaterProgramLockedText() { return "程序文件无法替换"; }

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
  CloseUpdaterWindow(app);
  return 1;
}

int RunUpdater(App& app, const UpdaterRoutines& routines) {
  const std::wstring programPath =
      routines.programPath.empty() ? RunningProgramPathWide() : routines.programPath;
  const std::size_t slash = programPath.find_last_of(L'\\');
  UpdateScriptOptions script;
  if (slash != std::wstring::npos) {
    script.folder = programPath.substr(0, slash + 1);
    script.programName = programPath.substr(slash + 1);
  }
  script.downloadName = ToWide(kDownloadName);
  script.processId = CurrentProcessId();
  script.version = app.latestVersion;
  script.codePage = routines.scriptCodePage;
  script.interpreter = routines.scriptInterpreter;
  // The download and its verification take ANSI paths: they must name the same files.
  Text folder, programAnsi;
  const bool ansiPaths = !script.folder.empty() &&
                         ToCodePageExactly(script.folder, GetACP(), &folder) &&
                         ToCodePageExactly(programPath, GetACP(), &programAnsi);
  const Text downloadPath = folder + kDownloadName;
  app.updaterEndProgram = routines.endProgram;
  auto job = std::make_shared<DownloadJob>();
  job->address = app.updateUrl;
  job->path = downloadPath;
  job->limits = routines.limits;
  job->download = routines.download ? routines.download : DownloadRoutine(&DownloadFile);
  // From the window's first message on, its close button cancels: first the download, then
  // the verification.
  app.updaterCancel = [job] { job->cancelled = true; };
  ShowUpdaterWindow(app);
  PumpPendingMessages();
  // A hand-over that cannot succeed would download in vain, at every start: say why instead.
  if (!ansiPaths || BuildUpdateScript(script).empty()) {
    SayWhyNot(app, UpdaterPathRefusedText());
    return 0;
  }
  if (!FolderIsWritable(folder)) {
    SayWhyNot(app, UpdaterFolderLockedText());
    return 0;
  }
  const DWORD attributes = GetFileAttributesW(programPath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    // The move over it would be refused at every attempt.
    SayWhyNot(app, UpdaterProgramReadOnlyText());
    return 0;
  }
  if (!ProgramFileReplaceable(programPath)) {
    SayWhyNot(app, UpdaterProgramLockedText());
    return 0;
  }
  const int downloaded = DownloadOffTheUiThread(app, job);
  app.updaterCancel = nullptr;
  if (downloaded != 0) return GiveUp(app, downloadPath);
  // The whole file is here, whether or not its size was known before.
  app.updaterProgress->Value(100);
  auto check = std::make_shared<VerifyJob>();
  check->path = downloadPath;
  check->programPath = programAnsi;
  check->verify = routines.verify;
  if (!check->verify) {
    check->verify = [version = app.appVersion](const Text& file, const Text& running) {
      return AcceptUpdateFile(file, running, version);
    };
  }
  app.updaterCancel = [check] { check->cancelled = true; };
  const int accepted = VerifyOffTheUiThread(check);
  app.updaterCancel = nullptr;
  if (accepted != 1 || QuitPending()) return GiveUp(app, downloadPath);
  // The hand-shake takes a moment at most: the window stays until it is done, and a close
  // meanwhile cancels it as it cancels the download.
  std::atomic<bool> cancelled{false};
  script.cancel = &cancelled;
  app.updaterCancel = [&cancelled] { cancelled = true; };
  const ScriptStart started = routines.startScript(script);
  app.updaterCancel = nullptr;
  if (started == ScriptStart::Cancelled) return GiveUp(app, downloadPath);
  if (started == ScriptStart::DidNotRun) {
    // The script did not run: the program stays, says so once, and fetches nothing more; the
    // mark StartUpdateScript left keeps the next start from fetching this version again.
    DeleteFileA(downloadPath.c_str());
    SayWhyNot(app, UpdaterNotInstalledText());
    return 0;
  }
  EndProgram(app);
  return 1;
}

void RemoveStaleUpdateDownload(const Text& programPath) {
  const Text path = programPath.empty() ? RunningProgramPath() : programPath;
  const std::size_t slash = path.find_last_of('\\');
  if (slash == Text::npos) return;
  const std::wstring folder = ToWide(path.substr(0, slash + 1));
  const UpdateScriptOptions names;
  // A script killed at log-off, or one the interpreter refused, would otherwise run whenever
  // something starts it.
  for (const std::wstring& name : {names.downloadName, names.scriptName, names.handshakeName}) {
    DeleteFileW((folder + name).c_str());
  }
}

Text TakeFailedUpdateMark(const std::wstring& programPath) {
  const std::wstring path = programPath.empty() ? RunningProgramPathWide() : programPath;
  const std::size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  const std::wstring mark = path.substr(0, slash + 1) + UpdateScriptOptions().markName;
  char bytes[64] = {};
  DWORD read = 0;
  {
    KernelHandle file(CreateFileW(mark.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    if (!ReadFile(file.get(), bytes, sizeof bytes - 1, &read, nullptr)) read = 0;
  }
  // Once only: the start after this one may try that version again.
  DeleteFileW(mark.c_str());
  Text version;
  for (DWORD i = 0; i < read; ++i) {
    const char c = bytes[i];
    if ((c >= '0' && c <= '9') || c == '.') {
      version.push_back(c);
    } else if (c != ' ' && c != '\r' && c != '\n') {
      return {};
    }
  }
  return version;
}

void ShowUpdateNotInstalled(App& app) {
  app.updaterCancel = nullptr;
  ShowUpdaterWindow(app);
  SayWhyNot(app, UpdaterNotInstalledText());
}

void RunUpdaterAtStart(App& app) { RunUpdater(app, UpdaterRoutines{}); }

}  // namespace tovik
