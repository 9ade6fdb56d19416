#include "app/updater.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/app_state.h"
#include "app/main_window.h"
#include "app/update_verify.h"
#include "tests/app/app_windows_fixture.h"
#include "tests/support/files.h"
#include "tests/support/http_test_server.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

bool Missing(const Text& path) { return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES; }

TEST(UpdateDownloadTest, OnlyGb2312HanziAreExtracted) {
  const struct {
    const char* text;
    const char* hanzi;
  } cases[] = {
      {"http://h/a.exe", ""},
      {"http://h/新版.exe", "新版"},
      {"\xB0", ""},                     // one byte is never a lead
      {"a\xB0\xA1", "\xB0\xA1"},
      {"\x81\x40\xB0\xA1", "\xB0\xA1"},  // a GBK-only pair is stepped over whole
      {"\xB0\xA1\xB0", "\xB0\xA1"},      // the last byte starts nothing
      {"\xF8\xA1", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractDoubleByteChars(c.text), c.hanzi) << c.text;
}

TEST(UpdateDownloadTest, AHanziAddressIsSentAsUtf8PercentCodes) {
  EXPECT_EQ(DownloadAddress("http://h/新版.exe"), "http://h/%E6%96%B0%E7%89%88.exe");
  EXPECT_EQ(DownloadAddress("http://h/a b.exe"), "http://h/a b.exe");
}

TEST(UpdateDownloadTest, ProgressIsTheTruncatedShareOfTheAnnouncedLength) {
  EXPECT_EQ(ProgressPercent({.total = 0, .received = 500}), 0);
  EXPECT_EQ(ProgressPercent({.total = 3, .received = 1}), 33);
  EXPECT_EQ(ProgressPercent({.total = 200, .received = 199}), 99);
  EXPECT_EQ(ProgressPercent({.total = 200, .received = 200}), 100);
}

TEST(UpdateDownloadTest, OnlyAWholeAnnounced200BodyWithinTheLimitCounts) {
  ScratchFolder folder;
  const Text path = folder.path() + "KORVEXA.exe.tmp";
  const std::string body(20000, 'x');
  const struct {
    const char* name;
    std::string path;
    std::uint32_t maxBytes;
    int result;
  } cases[] = {
      {"whole", CannedReplyPath(200, body), 64u << 20, 0},
      {"exactly the limit", CannedReplyPath(200, body), 20000, 0},
      {"above the limit", CannedReplyPath(200, body), 19999, -1},
      {"no length", CannedReplyPath(200, body) + "?nolength=1", 64u << 20, -1},
      {"error page", CannedReplyPath(404, body), 64u << 20, -1},
      {"server error", CannedReplyPath(500, "<html>oops</html>"), 64u << 20, -1},
      {"cut off", "/cut", 64u << 20, -1},
  };
  for (const auto& c : cases) {
    std::vector<DownloadProgress> seen;
    const int result = DownloadFile(HttpTestServerUrl(c.path), path,
                                    [&](const DownloadProgress& p) {
                                      seen.push_back(p);
                                      return true;
                                    },
                                    {.maxBytes = c.maxBytes});
    EXPECT_EQ(result, c.result) << c.name;
    if (result == 0) {
      EXPECT_EQ(ToText(ReadWholeFile(path)), body) << c.name;
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(seen.back().received, 20000) << c.name;
      EXPECT_GT(seen.back().elapsed, 0);
      EXPECT_EQ(seen.back().total, 20000) << c.name;
      EXPECT_EQ(ProgressPercent(seen.back()), 100) << c.name;
    } else {
      EXPECT_TRUE(Missing(path)) << c.name << ": a failed download leaves no file";
    }
  }
  EXPECT_EQ(DownloadFile("http://127.0.0.1:1/x.exe", path, nullptr), -1);
}

TEST(UpdateDownloadTest, TheDefaultLimitsAre30SecondsAnd64MiB) {
  const DownloadLimits limits;
  EXPECT_EQ(limits.receiveTimeoutMs, 30000u);
  EXPECT_EQ(limits.maxBytes, 64u * 1024 * 1024);
  ScratchFolder folder;
  const Text path = folder.path() + "KORVEXA.exe.tmp";
  // One byte more than 64 MiB is refused from its announced length alone.
  EXPECT_EQ(DownloadFile(HttpTestServerUrl("/zeros/67108865"), path, nullptr), -1);
  EXPECT_TRUE(Missing(path));
}

TEST(UpdateDownloadTest, AStalledOrCancelledDownloadFailsAndLeavesNoFile) {
  ScratchFolder folder;
  const Text path = folder.path() + "KORVEXA.exe.tmp";
  // 16 of an announced 1,000,000 bytes, then nothing for 60 s: the receive time-out ends it.
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(DownloadFile(HttpTestServerUrl("/stall/1000000/" + std::string(32, 'a')), path,
                         [](const DownloadProgress&) { return true; }, {.receiveTimeoutMs = 1000}),
            -1);
  EXPECT_LT(GetTickCount64() - start, 30000u) << "the server holds the connection for 60 s";
  EXPECT_TRUE(Missing(path));
  // The callback's false stops it after the block that called it.
  int calls = 0;
  EXPECT_EQ(DownloadFile(HttpTestServerUrl("/zeros/100000"), path,
                         [&](const DownloadProgress&) { return ++calls, false; }),
            -1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Missing(path));
}

TEST(UpdateDownloadTest, TheRequestAsksForPlainBytesInChinese) {
  ScratchFolder folder;
  const std::string tag = UniqueTag("update-download");
  ASSERT_EQ(DownloadFile(HttpTestServerUrl("/t/" + tag + "/hello"), folder.path() + "f", nullptr), 0);
  const std::vector<std::string> requests = RecordedRequests(tag);
  ASSERT_EQ(requests.size(), 1u);
  const std::vector<std::string> headers = RecordedHeaderLines(requests[0]);
  EXPECT_EQ(CountStartingWith(headers, "Accept-Language: zh-cn"), 1);
  for (const std::string& line : headers) {
    EXPECT_EQ(line.find("gzip"), std::string::npos) << line;
  }
}

TEST(UpdateVerifyTest, AnUnsignedProgramAcceptsNoUpdate) {
  const Text self = RunningProgramPath();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(VerifiedSignerKey(self), "");
  EXPECT_EQ(VerifyUpdateFile(self, self), 0);
}

// The files tools/make_signed_samples.py signed at build time, as Windows paths.
Text SignedSample(const char* name) {
  Text path = "Z:" TOVIK_SIGNED_SAMPLES_UNIX_PATH "/";
  path += name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

TEST(UpdateVerifyTest, OnlyAFileSignedWithTheRunningProgramsKeyIsAccepted) {
  const Text running = SignedSample("running.exe");
  const Text ours = VerifiedSignerKey(running);
  ASSERT_NE(ours, "") << running;
  const struct {
    const char* file;
    int accepted;
  } cases[] = {
      {"update.exe", 1},     // another build, signed with our key
      {"name-copy.exe", 0},  // our signer's name on a certificate with another key
      {"other.exe", 0},      // someone else's certificate
      {"tampered.exe", 0},   // changed after it was signed
      {"unsigned.exe", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VerifyUpdateFile(SignedSample(c.file), running), c.accepted) << c.file;
  }
  // The copied name verifies on its own (this Wine does not check the chain): only the key
  // tells it apart.
  const Text copied = VerifiedSignerKey(SignedSample("name-copy.exe"));
  EXPECT_NE(copied, ours);
  EXPECT_EQ(VerifiedSignerKey(SignedSample("update.exe")), ours);
  EXPECT_EQ(VerifiedSignerKey(SignedSample("tampered.exe")), "");
  // An unsigned running program accepts nothing, not even a well signed file.
  EXPECT_EQ(VerifyUpdateFile(SignedSample("update.exe"), SignedSample("unsigned.exe")), 0);
}

class UpdaterTest : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    App& app = TheApp();
    app.appName = "Tovik";
    app.latestVersion = "2.4";
    BuildMainWindow(app);
  }
  ScratchFolder folder_;
  Text program_ = folder_.path() + "timer.exe";
  Text download_ = folder_.path() + "KORVEXA.exe.tmp";
  Text script_ = folder_.path() + "5update.bat";
};

// A download routine for the updater's thread that holds until the test lets it go, then
// reports whether it was told to stop.
struct HeldDownload {
  HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> cancelSeen{false};
  ~HeldDownload() {
    SetEvent(release);
    WaitForSingleObject(finished, 60000);  // the thread reads this object until then
    for (HANDLE event : {started, release, finished}) CloseHandle(event);
  }
  DownloadRoutine Routine() {
    return [this](const Text&, const Text& path, const DownloadProgressCallback& progress,
                  const DownloadLimits&) {
      WriteWholeFile(path, "partial");
      SetEvent(started);
      WaitForSingleObject(release, 20000);
      cancelSeen = !progress({.total = 100, .received = 7, .elapsed = 1});
      SetEvent(finished);
      return -1;
    };
  }
};

TEST_F(UpdaterTest, AFileThatFailsVerificationGivesTheTimerBack) {
  App& app = TheApp();
  const std::string tag = UniqueTag("updater-unsigned");
  app.updateUrl = HttpTestServerUrl("/t/" + tag + CannedReplyPath(200, "MZ not really a program"));
  WriteWholeFile(program_, "old");
  bool ended = false;
  std::atomic<int> shownDuringDownload{0};
  HWND updater = nullptr;
  UpdaterRoutines routines;
  routines.programPath = program_;
  routines.endProgram = [&] { ended = true; };
  routines.download = [&](const Text& url, const Text& path, const DownloadProgressCallback& cb,
                          const DownloadLimits& limits) {
    // On the download's thread: the UI thread wrote the window before it started it.
    updater = app.updaterWindow->WindowHandle();
    char caption[64] = {};
    GetWindowTextA(updater, caption, sizeof caption);
    shownDuringDownload = IsWindowVisible(updater) && Text(caption) == "Tovik升级中.." &&
                          app.updaterLabels[1].Caption() == "发现新版本" &&
                          app.updaterLabels[2].Caption() == "最新版本号：V2.4" &&
                          app.updaterProgress->Value() == 5 &&
                          GetCurrentThreadId() != GetWindowThreadProcessId(updater, nullptr);
    return DownloadFile(url, path, cb, limits);
  };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_EQ(shownDuringDownload, 1);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(updater) || !IsWindowVisible(updater); }));
  EXPECT_TRUE(Missing(download_));
  EXPECT_TRUE(Missing(script_));
  EXPECT_EQ(ToText(ReadWholeFile(program_)), "old");
  ASSERT_EQ(RecordedRequests(tag).size(), 1u);
  EXPECT_EQ(CountStartingWith(RecordedHeaderLines(RecordedRequests(tag)[0]), "Accept-Language: zh-cn"), 1);
}

TEST_F(UpdaterTest, AFailedDownloadGivesTheTimerBack) {
  App& app = TheApp();
  for (const std::string& path :
       {CannedReplyPath(404, "not found"), std::string("/cut"),
        CannedReplyPath(200, std::string(3000, 'x')) + "?nolength=1"}) {
    app.updateUrl = HttpTestServerUrl(path);
    int verifications = 0;
    UpdaterRoutines routines;
    routines.programPath = program_;
    routines.verify = [&](const Text&, const Text&) { return ++verifications; };
    routines.endProgram = [] { FAIL() << "the program must go on"; };
    app.mainWindow->Visible(0);
    EXPECT_EQ(RunUpdater(app, routines), 0) << path;
    EXPECT_EQ(verifications, 0);
    EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle())) << path;
    EXPECT_TRUE(Missing(download_)) << path;
    EXPECT_TRUE(Missing(script_)) << path;
  }
}

TEST_F(UpdaterTest, AVerifiedDownloadHandsOverAndEndsTheProgram) {
  App& app = TheApp();
  app.updateUrl = HttpTestServerUrl(CannedReplyPath(200, std::string(20000, 'n')));
  UpdateScriptOptions started;
  bool ended = false;
  UpdaterRoutines routines;
  routines.programPath = program_;
  routines.verify = [&](const Text& file, const Text& running) {
    EXPECT_EQ(file, download_);
    EXPECT_EQ(running, program_);
    return 1;
  };
  routines.startScript = [&](const UpdateScriptOptions& options) {
    started = options;
    return true;
  };
  routines.endProgram = [&] { ended = true; };
  EXPECT_EQ(RunUpdater(app, routines), 1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(started.folder, folder_.path());
  EXPECT_EQ(started.programName, "timer.exe");
  EXPECT_EQ(started.processId, GetCurrentProcessId());
  EXPECT_EQ(app.updaterProgress->Value(), 100);
  EXPECT_EQ(ReadWholeFile(download_).size(), 20000u);
}

TEST_F(UpdaterTest, TheCloseButtonCancelsTheDownloadAndGivesTheTimerBack) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  HeldDownload held;
  UpdaterRoutines routines;
  routines.programPath = program_;
  routines.download = held.Routine();
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  // The UI thread is in the updater's wait from here: the clicks come as its messages.
  const HWND main = app.mainWindow->WindowHandle();
  std::atomic<bool> clicked{false};
  std::thread clicker([&] {
    WaitForSingleObject(held.started, 60000);
    const HWND updater = app.updaterWindow->WindowHandle();
    ClickAt(updater, 100, 100);  // not the button: nothing happens
    ClickAt(updater, 370, 20);
    clicked = true;
  });
  EXPECT_EQ(RunUpdater(app, routines), 0);
  // The clicks are messages this thread answers: keep answering until the last one is done.
  EXPECT_TRUE(PumpUntil([&] { return clicked.load(); }, 30000));
  clicker.join();
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(Missing(download_));
  EXPECT_TRUE(Missing(script_));
  // The updater did not wait for the download, which learns of the cancel when it goes on.
  EXPECT_EQ(WaitForSingleObject(held.finished, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(held.release);
  ASSERT_EQ(WaitForSingleObject(held.finished, 60000), WAIT_OBJECT_0);
  EXPECT_TRUE(held.cancelSeen);
}

TEST_F(UpdaterTest, NoByteWithinTheReceiveTimeOutGivesTheTimerBack) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  std::atomic<bool> stopped{false};
  HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  UpdaterRoutines routines;
  routines.programPath = program_;
  routines.limits.receiveTimeoutMs = 300;
  // A download that never reports a byte until it is told to stop.
  routines.download = [&](const Text&, const Text& path, const DownloadProgressCallback& progress,
                          const DownloadLimits&) {
    WriteWholeFile(path, "partial");
    while (!stopped) Sleep(20);
    progress({.total = 100, .received = 0, .elapsed = 1});
    SetEvent(finished);
    return -1;
  };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  EXPECT_TRUE(Missing(download_));
  stopped = true;
  EXPECT_EQ(WaitForSingleObject(finished, 60000), WAIT_OBJECT_0);
  CloseHandle(finished);
}

TEST_F(UpdaterTest, AnEndingProgramCancelsTheDownload) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  HeldDownload held;
  UpdaterRoutines routines;
  routines.programPath = program_;
  routines.download = held.Routine();
  routines.startScript = [](const UpdateScriptOptions&) { return ADD_FAILURE(), false; };
  const DWORD ui = GetCurrentThreadId();
  std::thread closer([&] {
    WaitForSingleObject(held.started, 60000);
    PostThreadMessageA(ui, WM_QUIT, 0, 0);
  });
  EXPECT_EQ(RunUpdater(app, routines), 0);
  closer.join();
  EXPECT_TRUE(Missing(download_));
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the WM_QUIT stays";
}

TEST_F(UpdaterTest, AnUnwritableProgramFolderIsReportedAndNothingIsDownloaded) {
  App& app = TheApp();
  app.updateUrl = HttpTestServerUrl("/hello");
  int downloads = 0;
  UpdaterRoutines routines;
  routines.programPath = folder_.path() + "missing\\timer.exe";  // a folder nobody can write
  routines.download = [&](const Text&, const Text&, const DownloadProgressCallback&,
                          const DownloadLimits&) { return ++downloads, 0; };
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  app.mainWindow->Visible(0);
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_EQ(downloads, 0);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  const HWND updater = app.updaterWindow->WindowHandle();
  EXPECT_TRUE(IsWindowVisible(updater)) << "the update window says why";
  EXPECT_EQ(app.updaterLabels[2].Caption(), UpdaterFolderLockedText());
  EXPECT_EQ(FolderIsWritable(folder_.path()), 1);
  EXPECT_EQ(FolderIsWritable(folder_.path() + "missing\\"), 0);
  // Its close button now only closes it.
  ClickAt(updater, 370, 20);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(updater) || !IsWindowVisible(updater); }));
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
}

TEST_F(UpdaterTest, AFolderTheScriptCannotNameDownloadsNothing) {
  App& app = TheApp();
  const Text odd = folder_.path() + "a&b\\";
  CreateDirectoryA(odd.c_str(), nullptr);
  app.updateUrl = HttpTestServerUrl("/hello");
  int downloads = 0;
  UpdaterRoutines routines;
  routines.programPath = odd + "timer.exe";
  routines.download = [&](const Text&, const Text&, const DownloadProgressCallback&,
                          const DownloadLimits&) { return ++downloads, 0; };
  routines.verify = [](const Text&, const Text&) { return 1; };
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_EQ(downloads, 0);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
}

}  // namespace
}  // namespace tovik::test
