/*
 * Tests the update path end to end: fetching the file, checking its signature and version, and the
 * updater's run that ties both to the window and to the hand-over script. DownloadFile is run
 * against the loopback test server, whose routes give canned, chunked, stalled, trickling or cut
 * replies, so each limit can be reached. UpdaterTest builds the main window, then swaps the
 * routines in UpdaterRoutines (download, verify, startScript, endProgram) for lambdas that count
 * calls or block on events. Other threads click or post to the windows while RunUpdater waits on
 * the UI thread. Afterwards PumpUntil answers the messages that are left.
 */
#include "app/updater.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "app/app_state.h"
#include "app/main_window.h"
#include "app/app_version.h"
#include "app/kernel_handle.h"
#include "app/start.h"
#include "app/update_verify.h"
#include "services/encoding.h"
#include "tests/app/app_windows_fixture.h"
#include "tests/app/planted_command.h"
#include "tests/support/files.h"
#include "tests/support/http_test_server.h"
#include "tests/support/gui.h"
#include "tests/support/signed_samples.h"

namespace tovik::test {
namespace {

// Counts any failure of GetFileAttributesA as absence, so a path whose attributes cannot be read
// also reads as missing.
bool Missing(const Text& path) { return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES; }

// Each case gives the bytes in, then the pairs that should come out, in order. A pair that is not
// in the accepted range is dropped whole, and its second byte is never read as a new lead. A lone
// byte at the end yields nothing.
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
  // Streaming c.text names the failing input, since the table has no case names.
  for (const auto& c : cases) EXPECT_EQ(ExtractDoubleByteChars(c.text), c.hanzi) << c.text;
}

// Only the non-ASCII part is encoded: the two characters become six %XX codes, three UTF-8 bytes
// each, while the space in the second address is left as it is.
TEST(UpdateDownloadTest, AHanziAddressIsSentAsUtf8PercentCodes) {
  EXPECT_EQ(DownloadAddress("http://h/新版.exe"), "http://h/%E6%96%B0%E7%89%88.exe");
  EXPECT_EQ(DownloadAddress("http://h/a b.exe"), "http://h/a b.exe");
}

// The share is received * 100 / total, truncated. For example 1 * 100 / 3 = 33.3 gives 33, and 199
// of 200 gives 99, so 100 appears only once every announced byte is in. An unknown total of 0
// gives 0 whatever has arrived.
TEST(UpdateDownloadTest, ProgressIsTheTruncatedShareOfTheAnnouncedLength) {
  EXPECT_EQ(ProgressPercent({.total = 0, .received = 500}), 0);
  EXPECT_EQ(ProgressPercent({.total = 3, .received = 1}), 33);
  EXPECT_EQ(ProgressPercent({.total = 200, .received = 199}), 99);
  EXPECT_EQ(ProgressPercent({.total = 200, .received = 200}), 100);
}

// The total column is 20000 only where the server announces a Content-Length. Chunked replies and
// replies the server ends itself report 0. 64u << 20 is 67,108,864 bytes, far above the body. The
// limit is inclusive: a maxBytes of 20000 accepts the 20000-byte body, and 19999 refuses it.
TEST(UpdateDownloadTest, OnlyAWholeNonEmpty200BodyWithinTheLimitCounts) {
  ScratchFolder folder;
  // Every case reuses one path. The case after a success expects the file gone when it fails, so a
  // failing DownloadFile must remove a file an earlier call left there.
  const Text path = folder.path() + "KORVEXA.exe.tmp";
  const std::string body(20000, 'x');
  const struct {
    const char* name;
    std::string path;
    std::uint32_t maxBytes;
    int result;
    std::int32_t total;  // what the progress reports as the whole size
  } cases[] = {
      {"whole", CannedReplyPath(200, body), 64u << 20, 0, 20000},
      {"exactly the limit", CannedReplyPath(200, body), 20000, 0, 20000},
      {"above the limit", CannedReplyPath(200, body), 19999, -1, 0},
      {"chunked", CannedReplyPath(200, body) + "?chunked=1", 64u << 20, 0, 0},
      {"chunked, exactly the limit", CannedReplyPath(200, body) + "?chunked=1", 20000, 0, 0},
      {"chunked above the limit", CannedReplyPath(200, body) + "?chunked=1", 19999, -1, 0},
      {"no length, ended by the server", CannedReplyPath(200, body) + "?nolength=1", 64u << 20, 0,
       0},
      {"announced empty", CannedReplyPath(200, ""), 64u << 20, -1, 0},
      {"chunked empty", CannedReplyPath(200, "") + "?chunked=1", 64u << 20, -1, 0},
      {"error page", CannedReplyPath(404, body), 64u << 20, -1, 0},
      {"server error", CannedReplyPath(500, "<html>oops</html>"), 64u << 20, -1, 0},
      {"cut off", "/cut", 64u << 20, -1, 0},
  };
  for (const auto& c : cases) {
    // A fresh record per case, so the checks below see only this download's reports.
    std::vector<DownloadProgress> seen;
    // The callback returns true, so no case here is stopped by the caller. Each result comes from
    // the reply and the limit alone.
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
      // The last report counts every body byte, whatever the framing.
      EXPECT_EQ(seen.back().received, 20000) << c.name;
      // The elapsed time is above zero by the last report.
      EXPECT_GT(seen.back().elapsed, 0);
      // The last report's total matches the case's column: 20000 when announced, 0 otherwise.
      EXPECT_EQ(seen.back().total, c.total) << c.name;
      // Without a known size the bar stays at 0 until the end.
      for (const DownloadProgress& p : seen) {
        // The 100LL makes the product 64-bit, so received * 100 cannot overflow an int32. With the
        // announced 20000, a report of 8192 bytes must read 819,200 / 20000 = 40.
        EXPECT_EQ(ProgressPercent(p), c.total ? p.received * 100LL / c.total : 0) << c.name;
      }
    } else {
      // The temporary file goes away on every refusal, whether the cause is size, status,
      // emptiness or a cut reply.
      EXPECT_TRUE(Missing(path)) << c.name << ": a failed download leaves no file";
    }
  }
  // A connection that fails before any reply also returns -1, and a null callback is accepted.
  EXPECT_EQ(DownloadFile("http://127.0.0.1:1/x.exe", path, nullptr), -1);
}

TEST(UpdateDownloadTest, TheDefaultLimitsAre30Seconds10MinutesAnd64MiB) {
  // A default-constructed DownloadLimits holds the values the updater uses when a test does not
  // override them.
  const DownloadLimits limits;
  EXPECT_EQ(limits.receiveTimeoutMs, 30000u);
  // 10 * 60 * 1000 = 600,000 ms.
  EXPECT_EQ(limits.deadlineMs, 10u * 60 * 1000);
  // 64 * 1024 * 1024 = 67,108,864 bytes, so the routes below ask for 67,108,865 bytes, one over.
  EXPECT_EQ(limits.maxBytes, 64u * 1024 * 1024);
  ScratchFolder folder;
  const Text path = folder.path() + "KORVEXA.exe.tmp";
  // One byte more than 64 MiB is refused from its announced length alone, and counted when
  // no length is announced.
  EXPECT_EQ(DownloadFile(HttpTestServerUrl("/zeros/67108865"), path, nullptr), -1);
  EXPECT_TRUE(Missing(path));
  // Holds the last received count the callback saw.
  std::int32_t most = 0;
  EXPECT_EQ(DownloadFile(HttpTestServerUrl("/zeros/67108865?chunked=1"), path,
                         [&](const DownloadProgress& p) { return most = p.received, true; }),
            -1);
  // Taken as it came, until the block that went past the limit.
  EXPECT_GT(most, 63 * 1024 * 1024);
  // 63 MiB is 66,060,288 and 64 MiB is 67,108,864. The last report lies between them, so bytes
  // were reported while they came, and the block that crossed the limit was never reported.
  EXPECT_LE(most, 64 * 1024 * 1024);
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
  // 30 s is far above the 1 s time-out and far below the 60 s the server holds the connection
  // open.
  EXPECT_LT(GetTickCount64() - start, 30000u) << "the server holds the connection for 60 s";
  EXPECT_TRUE(Missing(path));
  // The callback's false stops it after the block that called it.
  int calls = 0;
  // ++calls, false counts the call and then asks to stop on the very first report.
  EXPECT_EQ(DownloadFile(HttpTestServerUrl("/zeros/100000"), path,
                         [&](const DownloadProgress&) { return ++calls, false; }),
            -1);
  // One call shows the download ended right after the report that said stop, with no further
  // blocks read.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Missing(path));
}

TEST(UpdateDownloadTest, AServerThatSendsAByteNowAndThenIsCutOffAtTheDeadline) {
  ScratchFolder folder;
  const Text path = folder.path() + "KORVEXA.exe.tmp";
  // Both framings are tried, since a chunked reply reaches the deadline by another path.
  for (const char* route : {"/trickle/200/1000", "/trickle/200/1000?chunked=1"}) {
    // A byte a second keeps the receive time-out from ever firing; 200 of them take 200 s.
    std::int32_t received = 0;
    // Set from inside the callback to show the partial file is on disk while bytes arrive, yet is
    // still removed when the deadline ends the run.
    bool fileWhileRunning = false;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(DownloadFile(HttpTestServerUrl(route), path,
                           [&](const DownloadProgress& p) {
                             received = p.received;
                             fileWhileRunning = !Missing(path);
                             return true;
                           },
                           {.receiveTimeoutMs = 30000, .deadlineMs = 3000}),
              -1)
        << route;
    EXPECT_GT(received, 0) << route << ": bytes came, so no time-out ended it";
    EXPECT_TRUE(fileWhileRunning) << route;
    // 100 s is half the 200 s the server would need, so the client ended the transfer on its own.
    EXPECT_LT(GetTickCount64() - start, 100000u) << route << ": long before the server ends";
    EXPECT_TRUE(Missing(path)) << route;
  }
}

TEST(UpdateDownloadTest, TheRequestAsksForPlainBytesInChinese) {
  ScratchFolder folder;
  // A unique tag keeps this test's recorded requests apart from those of other tests on the shared
  // server.
  const std::string tag = UniqueTag("update-download");
  // The /t/<tag>/ prefix makes the server record the request under the tag before it answers with
  // the rest of the route.
  ASSERT_EQ(DownloadFile(HttpTestServerUrl("/t/" + tag + "/hello"), folder.path() + "f", nullptr), 0);
  const std::vector<std::string> requests = RecordedRequests(tag);
  ASSERT_EQ(requests.size(), 1u);
  const std::vector<std::string> headers = RecordedHeaderLines(requests[0]);
  // Exactly one header line asks for Chinese.
  EXPECT_EQ(CountStartingWith(headers, "Accept-Language: zh-cn"), 1);
  // No header line mentions gzip, so the bytes arrive as written, not compressed.
  for (const std::string& line : headers) {
    EXPECT_EQ(line.find("gzip"), std::string::npos) << line;
  }
}

TEST(UpdateVerifyTest, AnUnsignedProgramAcceptsNoUpdate) {
  // The test program itself carries no signature, so the key read from it is empty.
  const Text self = RunningProgramPath();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(VerifiedSignerKey(self), "");
  // Even the program compared with itself gives 0. A running program without a key accepts
  // nothing.
  EXPECT_EQ(VerifyUpdateFile(self, self), 0);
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
    // The candidate file comes first, then the running program whose key it must share.
    EXPECT_EQ(VerifyUpdateFile(SignedSample(c.file), running), c.accepted) << c.file;
  }
  // The copied name verifies on its own (this Wine does not check the chain): only the key
  // tells it apart.
  const Text copied = VerifiedSignerKey(SignedSample("name-copy.exe"));
  // The copied name yields a key of its own, unlike ours, so a check on the signer's name alone
  // would accept it.
  EXPECT_NE(copied, ours);
  EXPECT_EQ(VerifiedSignerKey(SignedSample("update.exe")), ours);
  // A file changed after signing yields no key at all.
  EXPECT_EQ(VerifiedSignerKey(SignedSample("tampered.exe")), "");
  // An unsigned running program accepts nothing, not even a well signed file.
  EXPECT_EQ(VerifyUpdateFile(SignedSample("update.exe"), SignedSample("unsigned.exe")), 0);
}

// The version is read from the file's version resource as four dotted numbers, and is empty when
// the file is missing or has no resource.
TEST(UpdateVerifyTest, TheFileVersionComesFromTheVersionResource) {
  const struct {
    Text file;
    const char* version;
  } cases[] = {
      {SignedSample("running.exe"), "2.3.0.0"},
      // The build's one version, as the running program compares it.
      {SignedSample("running.exe"), TOVIK_VERSION_TEXT ".0.0"},
      {SignedSample("older.exe"), "2.2.0.0"},
      {SignedSample("newer.exe"), "9.9.0.0"},
      {SignedSample("unsigned.exe"), "2.3.0.0"},
      {SignedSample("missing.exe"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileVersionText(c.file), c.version) << c.file;
  ScratchFolder folder;
  // The MZ start alone does not make a version: without a resource the text is empty.
  WriteWholeFile(folder.path() + "text.exe", "MZ no resources");
  EXPECT_EQ(FileVersionText(folder.path() + "text.exe"), "");
}

TEST(UpdateVerifyTest, OnlyASameSignerFileWithANewerVersionIsAccepted) {
  const Text running = SignedSample("running.exe");
  const struct {
    const char* file;
    const char* runningVersion;
    int accepted;
  } cases[] = {
      {"newer.exe", "2.3", 1},
      {"newer.exe", "9.8.99", 1},
      {"newer.exe", "9.9", 0},      // equal
      {"newer.exe", "9.10", 0},     // numbers, not text: 9.10 is newer than 9.9
      {"older.exe", "2.3", 0},      // our key, an older build
      {"update.exe", "2.3", 0},     // our key, the same version
      {"update.exe", "2.2", 1},
      {"tampered.exe", "2.2", 0},   // the signature comes first
      {"other.exe", "2.2", 0},
      {"unsigned.exe", "2.2", 0},
  };
  // The running version comes in as text, apart from the running file, so one signed sample can
  // play several running versions.
  for (const auto& c : cases) {
    EXPECT_EQ(AcceptUpdateFile(SignedSample(c.file), running, c.runningVersion), c.accepted)
        << c.file << " against " << c.runningVersion;
  }
  // An unsigned running program still accepts nothing.
  EXPECT_EQ(AcceptUpdateFile(SignedSample("newer.exe"), SignedSample("unsigned.exe"), "2.3"), 0);
}

// Each test gets the app name and latest version "2.4" that show up in the caption, the labels and
// the script options, plus a main window to hide and show again.
class UpdaterTest : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    App& app = TheApp();
    app.appName = "Tovik";
    app.latestVersion = "2.4";
    BuildMainWindow(app);
  }
  // Declared before the paths below, which are built from its path while the fixture is
  // constructed. Moving it after them would read an unbuilt folder.
  ScratchFolder folder_;
  Text program_ = folder_.path() + "timer.exe";
  // The download and script names the updater uses beside the program. Tests point programPath at
  // program_ so these paths are where the updater writes.
  Text download_ = folder_.path() + "KORVEXA.exe.tmp";
  Text script_ = folder_.path() + "5update.bat";
};

// A download routine for the updater's thread that holds until the test lets it go, then
// reports whether it was told to stop.
struct HeldDownload {
  // Manual-reset and unset at first, so once set an event stays set for every later wait, from the
  // test or from the routine.
  HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // True when the progress call made after release returned false, that is, when the updater had
  // asked the download to stop.
  std::atomic<bool> cancelSeen{false};
  // Releasing first lets a routine still blocked go on. Waiting for finished comes before the
  // handles close, since the running lambda holds this object.
  ~HeldDownload() {
    SetEvent(release);
    WaitForSingleObject(finished, 60000);  // the thread reads this object until then
    for (HANDLE event : {started, release, finished}) CloseHandle(event);
  }
  DownloadRoutine Routine() {
    return [this](const Text&, const Text& path, const DownloadProgressCallback& progress,
                  const DownloadLimits&) {
      // Leaves a partial file, so a test can check the updater removes it even while this routine
      // is still running.
      WriteWholeFile(path, "partial");
      SetEvent(started);
      // A 20 s cap keeps a test that never releases from hanging its worker thread for good.
      WaitForSingleObject(release, 20000);
      cancelSeen = !progress({.total = 100, .received = 7, .elapsed = 1});
      SetEvent(finished);
      // Fails in every run, so no test using it can reach verification.
      return -1;
    };
  }
};

// A verification for the updater's thread that holds until the test lets it go, then accepts.
struct HeldVerification {
  HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Records which thread ran the verification, so a test can show it was not the UI thread.
  std::atomic<DWORD> thread{0};
  ~HeldVerification() {
    SetEvent(release);
    WaitForSingleObject(finished, 60000);  // the thread reads this object until then
    for (HANDLE event : {started, release, finished}) CloseHandle(event);
  }
  VerifyRoutine Routine() {
    return [this](const Text&, const Text&) {
      thread = GetCurrentThreadId();
      SetEvent(started);
      // Blocks until the test releases it, so the updater is caught mid-verification.
      WaitForSingleObject(release, 60000);
      SetEvent(finished);
      // Accepts, so if the updater waited for it, a hand-over would follow.
      return 1;
    };
  }
};

// A download that writes these bytes and succeeds.
DownloadRoutine WritingDownload(const Text& bytes) {
  return [bytes](const Text&, const Text& path, const DownloadProgressCallback& progress,
                 const DownloadLimits&) {
    WriteWholeFile(path, bytes);
    const std::int32_t size = static_cast<std::int32_t>(bytes.size());
    // Reports the whole size as both total and received in one call. If the updater answers stop,
    // the download fails with -1.
    return progress({.total = size, .received = size, .elapsed = 1}) ? 0 : -1;
  };
}

TEST_F(UpdaterTest, AFileThatFailsVerificationGivesTheTimerBack) {
  App& app = TheApp();
  const std::string tag = UniqueTag("updater-unsigned");
  // The tag prefix records the request, then the canned reply hands back bytes that are not a
  // signed program. Verification is left unset, yet RunUpdater gives up with 0.
  app.updateUrl = HttpTestServerUrl("/t/" + tag + CannedReplyPath(200, "MZ not really a program"));
  WriteWholeFile(program_, "old");
  bool ended = false;
  std::atomic<int> shownDuringDownload{0};
  HWND updater = nullptr;
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  routines.endProgram = [&] { ended = true; };
  // Runs the check from within the download, so it sees the window as RunUpdater set it up before
  // starting the worker.
  routines.download = [&](const Text& url, const Text& path, const DownloadProgressCallback& cb,
                          const DownloadLimits& limits) {
    // On the download's thread: the UI thread wrote the window before it started it.
    updater = app.updaterWindow->WindowHandle();
    char caption[64] = {};
    GetWindowTextA(updater, caption, sizeof caption);
    // The progress bar already shows 5 before any byte. The last term shows the download runs on a
    // thread other than the window's.
    shownDuringDownload = IsWindowVisible(updater) && Text(caption) == "Tovik升级中.." &&
                          app.updaterLabels[1].Caption() == "发现新版本" &&
                          app.updaterLabels[2].Caption() == "最新版本号：V2.4" &&
                          app.updaterProgress->Value() == 5 &&
                          GetCurrentThreadId() != GetWindowThreadProcessId(updater, nullptr);
    // Goes on with the real DownloadFile, keeping the URL, callback and limits the updater chose.
    return DownloadFile(url, path, cb, limits);
  };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_EQ(shownDuringDownload, 1);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  // Pumps messages until the update window is destroyed or hidden, since its closing is handled on
  // this thread.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(updater) || !IsWindowVisible(updater); }));
  EXPECT_TRUE(Missing(download_));
  EXPECT_TRUE(Missing(script_));
  EXPECT_EQ(ToText(ReadWholeFile(program_)), "old");
  ASSERT_EQ(RecordedRequests(tag).size(), 1u);
  // The updater's own request also asks for Chinese.
  EXPECT_EQ(CountStartingWith(RecordedHeaderLines(RecordedRequests(tag)[0]), "Accept-Language: zh-cn"), 1);
}

TEST_F(UpdaterTest, AFailedDownloadGivesTheTimerBack) {
  App& app = TheApp();
  // Three of the replies DownloadFile refuses above: an error status, a cut connection and an
  // empty 200.
  for (const std::string& path :
       {CannedReplyPath(404, "not found"), std::string("/cut"), CannedReplyPath(200, "")}) {
    app.updateUrl = HttpTestServerUrl(path);
    int verifications = 0;
    UpdaterRoutines routines;
    routines.programPath = ToWide(program_);
    // Counts calls, so the test can show a failed download never reaches verification.
    routines.verify = [&](const Text&, const Text&) { return ++verifications; };
    routines.endProgram = [] { FAIL() << "the program must go on"; };
    // Hidden first, so the check below shows RunUpdater made it visible again.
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
  routines.programPath = ToWide(program_);
  // Verification gets the download path and the running program path, both as narrow text.
  routines.verify = [&](const Text& file, const Text& running) {
    EXPECT_EQ(file, download_);
    EXPECT_EQ(running, program_);
    return 1;
  };
  // Copies the options and claims the script took over, so no real interpreter starts.
  routines.startScript = [&](const UpdateScriptOptions& options) {
    started = options;
    return ScriptStart::HandedOver;
  };
  routines.endProgram = [&] { ended = true; };
  // 1 means handed over, and by then endProgram has run.
  EXPECT_EQ(RunUpdater(app, routines), 1);
  EXPECT_TRUE(ended);
  // The folder keeps its trailing separator and the program is named without it, while the version
  // is the fixture's latest, not the running one.
  EXPECT_EQ(started.folder, ToWide(folder_.path()));
  EXPECT_EQ(started.programName, L"timer.exe");
  EXPECT_EQ(started.version, "2.4");
  EXPECT_EQ(started.processId, GetCurrentProcessId());
  // The bar ends at 100 after the 20000 bytes of this reply.
  EXPECT_EQ(app.updaterProgress->Value(), 100);
  // On success the download stays where it is for the script to move.
  EXPECT_EQ(ReadWholeFile(download_).size(), 20000u);
}

TEST_F(UpdaterTest, TheCloseButtonCancelsTheDownloadAndGivesTheTimerBack) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  HeldDownload held;
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  routines.download = held.Routine();
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  // The UI thread is in the updater's wait from here: the clicks come as its messages.
  const HWND main = app.mainWindow->WindowHandle();
  std::atomic<bool> clicked{false};
  std::thread clicker([&] {
    WaitForSingleObject(held.started, 60000);
    const HWND updater = app.updaterWindow->WindowHandle();
    ClickAt(updater, 100, 100);  // not the button: nothing happens
    // 370, 20 is the spot every test in this document clicks for the update window's close button.
    ClickAt(updater, 370, 20);
    clicked = true;
  });
  // RunUpdater returns 0 while the held download is still blocked, so the cancel does not wait for
  // the worker.
  EXPECT_EQ(RunUpdater(app, routines), 0);
  // The clicks are messages this thread answers: keep answering until the last one is done.
  EXPECT_TRUE(PumpUntil([&] { return clicked.load(); }, 30000));
  clicker.join();
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(Missing(download_));
  EXPECT_TRUE(Missing(script_));
  // The updater did not wait for the download, which learns of the cancel when it goes on.
  EXPECT_EQ(WaitForSingleObject(held.finished, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // Releasing the download now makes its progress call, which must answer stop.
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
  routines.programPath = ToWide(program_);
  // 300 ms with no report makes the updater give up. The routine ignores its limits, so this
  // time-out is measured by the updater.
  routines.limits.receiveTimeoutMs = 300;
  // A download that never reports a byte until it is told to stop.
  routines.download = [&](const Text&, const Text& path, const DownloadProgressCallback& progress,
                          const DownloadLimits&) {
    WriteWholeFile(path, "partial");
    while (!stopped) Sleep(20);
    // A late report after the updater gave up. Its answer is not read here.
    progress({.total = 100, .received = 0, .elapsed = 1});
    SetEvent(finished);
    return -1;
  };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  // The partial file is gone although the routine that wrote it is still running.
  EXPECT_TRUE(Missing(download_));
  stopped = true;
  // Waits for the worker to finish before the lambda's captured locals and the event go out of
  // scope.
  EXPECT_EQ(WaitForSingleObject(finished, 60000), WAIT_OBJECT_0);
  CloseHandle(finished);
}

TEST_F(UpdaterTest, AnEndingProgramCancelsTheDownload) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  HeldDownload held;
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  routines.download = held.Routine();
  routines.limits.receiveTimeoutMs = 10 * 60 * 1000;  // only the WM_QUIT can end the wait
  routines.startScript = [](const UpdateScriptOptions&) {
    // ADD_FAILURE records a failure, then the comma yields DidNotRun: reaching the script at all
    // fails the test.
    return ADD_FAILURE(), ScriptStart::DidNotRun;
  };
  const DWORD ui = GetCurrentThreadId();
  std::thread closer([&] {
    WaitForSingleObject(held.started, 60000);
    // Posted to the UI thread's queue, where RunUpdater's wait picks it up and gives up.
    PostThreadMessageA(ui, WM_QUIT, 0, 0);
  });
  EXPECT_EQ(RunUpdater(app, routines), 0);
  closer.join();
  EXPECT_TRUE(Missing(download_));
  // It did not wait for the download to end.
  EXPECT_EQ(WaitForSingleObject(held.finished, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  MSG quit;
  // RunUpdater puts the WM_QUIT back so the program's own loop still ends. PM_REMOVE takes it out
  // here so it cannot end later waits on this thread.
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the WM_QUIT stays";
}

TEST_F(UpdaterTest, AnUnwritableProgramFolderIsReportedAndNothingIsDownloaded) {
  App& app = TheApp();
  app.updateUrl = HttpTestServerUrl("/hello");
  int downloads = 0;
  UpdaterRoutines routines;
  // A folder nobody can write.
  routines.programPath = ToWide(folder_.path() + "missing\\timer.exe");
  routines.download = [&](const Text&, const Text&, const DownloadProgressCallback&,
                          const DownloadLimits&) { return ++downloads, 0; };
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  app.mainWindow->Visible(0);
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_EQ(downloads, 0);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  const HWND updater = app.updaterWindow->WindowHandle();
  EXPECT_TRUE(IsWindowVisible(updater)) << "the update window says why";
  // The third label tells why.
  EXPECT_EQ(app.updaterLabels[2].Caption(), UpdaterFolderLockedText());
  EXPECT_EQ(FolderIsWritable(folder_.path()), 1);
  // The folder check takes paths with a trailing backslash: 1 for writable, 0 otherwise.
  EXPECT_EQ(FolderIsWritable(folder_.path() + "missing\\"), 0);
  // Its close button now only closes it.
  ClickAt(updater, 370, 20);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(updater) || !IsWindowVisible(updater); }));
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
}

TEST_F(UpdaterTest, AHandOverThatCannotSucceedIsFoundBeforeAnyDownloadAndSaysWhy) {
  App& app = TheApp();
  // A folder whose name holds &, which a batch interpreter reads as a command separator.
  const Text odd = folder_.path() + "a&b\\";
  CreateDirectoryA(odd.c_str(), nullptr);
  WriteWholeFile(program_, "old");
  const std::wstring readOnly = ToWide(folder_.path() + "read-only.exe");
  WriteWholeFile(folder_.path() + "read-only.exe", "old");
  ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  // Confirms the attribute took, so the first case really tests a read-only file.
  ASSERT_NE(GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  const Text notAFile = folder_.path() + "folder.exe";
  // A folder named like the program, which passes the read-only check but cannot be deleted as a
  // file.
  ASSERT_TRUE(CreateDirectoryA(notAFile.c_str(), nullptr));
  const struct {
    const char* name;
    std::wstring program;
    UINT scriptCodePage;
    Text reason;
  } cases[] = {
      {"read-only program file", readOnly, 0, UpdaterProgramReadOnlyText()},
      {"a name the script's code page lacks", ToWide(folder_.path()) + L"\u5012\u8ba1\u65f6.exe",
       850, UpdaterPathRefusedText()},
      {"a name the ANSI calls cannot reach", ToWide(folder_.path()) + L"Jo\u0161ka.exe", 65001,
       UpdaterPathRefusedText()},
      {"a folder the interpreter would read", ToWide(odd + "timer.exe"), 0,
       UpdaterPathRefusedText()},
      // Not read-only, yet it cannot be opened to be deleted, as a file the user has no right
      // to delete.
      {"a program path the move cannot delete", ToWide(notAFile), 0, UpdaterProgramLockedText()},
  };
  // The routines are rebuilt for each case. Verify accepts and startScript fails, so only the
  // checks made before downloading can stop the run.
  for (const auto& c : cases) {
    app.updateUrl = HttpTestServerUrl("/hello");
    int downloads = 0;
    UpdaterRoutines routines;
    routines.programPath = c.program;
    // 0 means no code page is forced. The non-zero values test names that the script's code page
    // or the ANSI calls cannot represent.
    routines.scriptCodePage = c.scriptCodePage;
    routines.download = [&](const Text&, const Text&, const DownloadProgressCallback&,
                            const DownloadLimits&) { return ++downloads, 0; };
    routines.verify = [](const Text&, const Text&) { return 1; };
    routines.startScript = [](const UpdateScriptOptions&) {
      return ADD_FAILURE(), ScriptStart::DidNotRun;
    };
    routines.endProgram = [] { FAIL() << "the program must go on"; };
    app.mainWindow->Visible(0);
    EXPECT_EQ(RunUpdater(app, routines), 0) << c.name;
    EXPECT_EQ(downloads, 0) << c.name;
    EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle())) << c.name;
    const HWND updater = app.updaterWindow->WindowHandle();
    EXPECT_TRUE(IsWindowVisible(updater)) << c.name << ": the update window says why";
    // The second label is the same for every refusal, and the third carries the case's reason.
    EXPECT_EQ(app.updaterLabels[1].Caption(), "无法升级") << c.name;
    EXPECT_EQ(app.updaterLabels[2].Caption(), c.reason) << c.name;
    // Closes the update window, so the next case starts without it.
    app.updaterWindow->Shutdown();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(updater) || !IsWindowVisible(updater); }));
  }
  // The same program file, writable, in a folder the script can name, is downloaded, also while
  // another program holds it open (a scan may let go before the move; the script's mark covers
  // one that does not).
  KernelHandle held(CreateFileA(program_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  // Another handle holds the program open for reading with read sharing, which the checks must not
  // count as locked.
  ASSERT_TRUE(held);
  int downloads = 0;
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  routines.download = [&](const Text&, const Text&, const DownloadProgressCallback&,
                          const DownloadLimits&) { return ++downloads, -1; };
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  // One download shows the checks passed for the plain, writable program.
  EXPECT_EQ(downloads, 1);
  // Undoes the read-only attribute set at the start of this test.
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(UpdaterTest, EveryCloseOfTheUpdateWindowCancelsTheDownload) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  const struct {
    const char* name;
    UINT message;
    WPARAM wParam;
  } ways[] = {
      {"WM_CLOSE from another program or the taskbar", WM_CLOSE, 0},
      {"the system close command (Alt+F4)", WM_SYSCOMMAND, SC_CLOSE},
  };
  // The same setup for two closes that bypass the button, each with its own held download.
  for (const auto& way : ways) {
    HeldDownload held;
    UpdaterRoutines routines;
    routines.programPath = ToWide(program_);
    routines.download = held.Routine();
    routines.limits.receiveTimeoutMs = 10 * 60 * 1000;  // only the close can end the wait
    routines.startScript = [](const UpdateScriptOptions&) {
      return ADD_FAILURE(), ScriptStart::DidNotRun;
    };
    routines.endProgram = [] { FAIL() << "the program must go on"; };
    app.mainWindow->Visible(0);
    std::thread closer([&] {
      WaitForSingleObject(held.started, 60000);
      // Posted rather than sent, so the closer does not wait on the UI thread while RunUpdater
      // holds it.
      PostMessageA(app.updaterWindow->WindowHandle(), way.message, way.wParam, 0);
    });
    EXPECT_EQ(RunUpdater(app, routines), 0) << way.name;
    closer.join();
    EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle())) << way.name;
    EXPECT_TRUE(Missing(download_)) << way.name;
    EXPECT_TRUE(Missing(script_)) << way.name;
    // The updater did not wait for the download, which learns of the cancel when it goes on.
    EXPECT_EQ(WaitForSingleObject(held.finished, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << way.name;
    SetEvent(held.release);
    ASSERT_EQ(WaitForSingleObject(held.finished, 60000), WAIT_OBJECT_0) << way.name;
    EXPECT_TRUE(held.cancelSeen) << way.name;
    const HWND updater = app.updaterWindow->WindowHandle();
    // The update window closes, whichever message ended it.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(updater) || !IsWindowVisible(updater); }))
        << way.name;
  }
}

TEST_F(UpdaterTest, AFailedHandOversMarkIsReadOnceAndTheWindowSaysSo) {
  App& app = TheApp();
  const Text mark = folder_.path() + "5update.failed";
  const struct {
    const char* content;
    const char* version;
  } cases[] = {{"9.9\r\n", "9.9"}, {"2.10", "2.10"}, {"9.9 & more", ""}, {"", ""}};
  // The mark is read as a version: a trailing CRLF is dropped and 2.10 stays as it is. Content
  // with other characters, like the & case, gives nothing, and so does an empty mark.
  for (const auto& c : cases) {
    WriteWholeFile(mark, c.content);
    EXPECT_EQ(TakeFailedUpdateMark(ToWide(program_)), c.version) << c.content;
    // Each read deletes the mark, whatever it held.
    EXPECT_TRUE(Missing(mark)) << c.content << ": the start after this one may try again";
  }
  // With no mark left the result is empty.
  EXPECT_EQ(TakeFailedUpdateMark(ToWide(program_)), "");
  // Shows the not-installed notice without any download.
  ShowUpdateNotInstalled(app);
  const HWND updater = app.updaterWindow->WindowHandle();
  EXPECT_TRUE(IsWindowVisible(updater));
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  EXPECT_EQ(app.updaterLabels[1].Caption(), "无法升级");
  EXPECT_EQ(app.updaterLabels[2].Caption(), UpdaterNotInstalledText());
  // Closed by the button or any other way, it only closes.
  PostMessageA(updater, WM_CLOSE, 0, 0);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(updater) || !IsWindowVisible(updater); }));
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
}

}  // namespace
}  // namespace tovik::test

namespace tovik::test {
namespace {

TEST_F(UpdaterTest, TheWindowAnswersWhileTheFileIsVerifiedAndItsCloseButtonCancels) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  HeldVerification held;
  int scripts = 0;
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  // A download that writes its bytes and succeeds at once, so the run goes straight on to the held
  // verification.
  routines.download = WritingDownload("new program");
  routines.verify = held.Routine();
  routines.startScript = [&](const UpdateScriptOptions&) {
    return ++scripts, ScriptStart::HandedOver;
  };
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  const HWND main = app.mainWindow->WindowHandle();
  std::atomic<bool> answered{false};
  std::atomic<bool> clicked{false};
  std::thread user([&] {
    WaitForSingleObject(held.started, 60000);
    const HWND updater = app.updaterWindow->WindowHandle();
    DWORD_PTR result = 0;
    // SendMessageTimeoutA returns non-zero only if the update window's thread handled the WM_NULL
    // within 20 s, that is, the UI thread was not blocked by the verification.
    answered = SendMessageTimeoutA(updater, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &result) != 0;
    ClickAt(updater, 370, 20);
    clicked = true;
  });
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_TRUE(PumpUntil([&] { return clicked.load(); }, 30000));
  user.join();
  EXPECT_TRUE(answered) << "the update window answered while the verification was held";
  // The verification ran on a worker, not on the thread that owns the windows.
  EXPECT_NE(held.thread.load(), GetCurrentThreadId());
  // No script started, since the close came before verification ended.
  EXPECT_EQ(scripts, 0);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(Missing(download_));
  EXPECT_TRUE(Missing(script_));
  // The updater did not wait for the verification to end.
  EXPECT_EQ(WaitForSingleObject(held.finished, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(UpdaterTest, AnEndingProgramOrSessionCancelsTheVerification) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  // As the program's own exit does: the message loop is asked to end.
  MainWindowRoutines mainRoutines = app.mainWindow->Routines();
  mainRoutines.exit = [] { PostQuitMessage(0); };
  app.mainWindow->SetRoutines(mainRoutines);
  const HWND main = app.mainWindow->WindowHandle();
  const DWORD ui = GetCurrentThreadId();
  const struct {
    const char* name;
    std::function<void()> end;  // on another thread, while the verification is held
  } ways[] = {
      {"WM_QUIT", [ui] { PostThreadMessageA(ui, WM_QUIT, 0, 0); }},
      {"the end of the session",
       [main] {
         // Sent with a 20 s time-out. The main window's handling of the session end reaches the
         // exit routine above, which ends RunUpdater's wait.
         SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 20000, nullptr);
       }},
  };
  for (const auto& way : ways) {
    // A folder per way: the verification thread given up on deletes its download when it ends.
    ScratchFolder place;
    const Text download = place.path() + "KORVEXA.exe.tmp";
    HeldVerification held;
    UpdaterRoutines routines;
    // A program path in this way's own folder, so the download above is the one this run writes.
    routines.programPath = ToWide(place.path() + "timer.exe");
    routines.download = WritingDownload("new program");
    routines.verify = held.Routine();
    routines.startScript = [](const UpdateScriptOptions&) {
      return ADD_FAILURE(), ScriptStart::DidNotRun;
    };
    routines.endProgram = [] { FAIL() << "the hand-over never started"; };
    app.mainWindow->Visible(0);
    std::thread ender([&] {
      WaitForSingleObject(held.started, 60000);
      way.end();
    });
    EXPECT_EQ(RunUpdater(app, routines), 0) << way.name;
    ender.join();
    EXPECT_TRUE(IsWindowVisible(main)) << way.name;
    EXPECT_TRUE(Missing(download)) << way.name;
    // The verification is still held, so RunUpdater gave up without waiting for it.
    EXPECT_EQ(WaitForSingleObject(held.finished, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << way.name;
    MSG quit;
    // Either way of ending leaves a WM_QUIT queued, which is taken out here before the next way.
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << way.name << ": the WM_QUIT stays";
  }
}

TEST_F(UpdaterTest, AHandOverThatDoesNotStartGivesTheTimerBack) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  WriteWholeFile(program_, "old");
  int scripts = 0;
  bool ended = false;
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  routines.download = WritingDownload("new program");
  routines.verify = [](const Text&, const Text&) { return 1; };
  routines.startScript = [&](const UpdateScriptOptions&) {
    // The script start reports that it did not run.
    return ++scripts, ScriptStart::DidNotRun;
  };
  routines.endProgram = [&] { ended = true; };
  app.mainWindow->Visible(0);
  EXPECT_EQ(RunUpdater(app, routines), 0);
  // Exactly one attempt, with no retry.
  EXPECT_EQ(scripts, 1);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  // The accepted download is removed once the hand-over fails, and the program file keeps its old
  // bytes.
  EXPECT_TRUE(Missing(download_));
  EXPECT_EQ(ToText(ReadWholeFile(program_)), "old");
}

TEST_F(UpdaterTest, AFileADownloadMakesAfterTheUpdaterGaveUpIsRemoved) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  std::atomic<bool> returned{false};
  HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  int verifications = 0;
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  // The routine never reports a byte, so this 300 ms time-out ends the wait while the routine is
  // still blocked.
  routines.limits.receiveTimeoutMs = 300;
  // Still waiting for the reply's headers when the updater gives up; the file comes after.
  routines.download = [&](const Text&, const Text& path, const DownloadProgressCallback&,
                          const DownloadLimits&) {
    while (!returned) Sleep(20);
    WriteWholeFile(path, "late");
    SetEvent(finished);
    return 0;
  };
  routines.verify = [&](const Text&, const Text&) { return ++verifications; };
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  returned = true;
  ASSERT_EQ(WaitForSingleObject(finished, 60000), WAIT_OBJECT_0);
  CloseHandle(finished);
  // The late file may be removed some time after the routine returns, so the test polls for it
  // while pumping messages.
  EXPECT_TRUE(PumpUntil([&] { return Missing(download_); }, 30000));
  // The late success never reaches verification.
  EXPECT_EQ(verifications, 0);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
}

TEST_F(UpdaterTest, ADownloadStillRunningAtItsDeadlineGivesTheTimerBack) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  std::atomic<bool> stopSeen{false};
  HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  // A 1 s deadline, while the routine keeps reporting every 50 ms.
  routines.limits.deadlineMs = 1000;
  // Bytes keep coming, so only the deadline can end it; it ignores the limits itself.
  routines.download = [&](const Text&, const Text& path, const DownloadProgressCallback& progress,
                          const DownloadLimits&) {
    WriteWholeFile(path, "partial");
    const ULONGLONG start = GetTickCount64();
    // Bounded at 20 s of its own, so a missing deadline fails the test instead of hanging it. The
    // total of 0 means an unknown size.
    for (std::int32_t received = 1; GetTickCount64() - start < 20000; ++received) {
      // A false answer is the updater's stop at its deadline.
      if (!progress({.total = 0, .received = received, .elapsed = 1})) {
        stopSeen = true;
        break;
      }
      Sleep(50);
    }
    SetEvent(finished);
    return -1;
  };
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  ASSERT_EQ(WaitForSingleObject(finished, 60000), WAIT_OBJECT_0);
  CloseHandle(finished);
  // The flag is set only when a progress answer said stop, which the 1 s deadline gives long
  // before the 20 s bound.
  EXPECT_TRUE(stopSeen) << "the updater gave up before the download did";
  EXPECT_TRUE(Missing(download_));
}

TEST_F(UpdaterTest, AServerTricklingPastTheDeadlineGivesTheTimerBackAndLeavesNoFile) {
  App& app = TheApp();
  // A byte every two seconds, 30 of them: each resets the receive time-out.
  app.updateUrl = HttpTestServerUrl("/trickle/30/2000");
  int verifications = 0;
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  routines.limits.deadlineMs = 5000;
  routines.verify = [&](const Text&, const Text&) { return ++verifications; };
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  app.mainWindow->Visible(0);
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_EQ(verifications, 0);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  EXPECT_TRUE(PumpUntil([&] { return Missing(download_); }, 30000));
}

TEST_F(UpdaterTest, TheRealVerificationHandsOverOnlyANewerBuildOfOurs) {
  App& app = TheApp();
  // The running version equals the running sample's 2.3.
  app.appVersion = "2.3";
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  // The program path becomes a copy of the signed running sample, so the real verification reads
  // its key from there.
  ASSERT_TRUE(CopyFileA(SignedSample("running.exe").c_str(), program_.c_str(), FALSE));
  const struct {
    const char* file;
    int handedOver;
  } cases[] = {{"older.exe", 0}, {"update.exe", 0}, {"other.exe", 0}, {"newer.exe", 1}};
  for (const auto& c : cases) {
    int scripts = 0;
    bool ended = false;
    UpdaterRoutines routines;
    routines.programPath = ToWide(program_);
    routines.download = [&](const Text&, const Text& path, const DownloadProgressCallback&,
                            const DownloadLimits&) {
      // The download copies a signed sample into place, so the real verification checks a real
      // signature.
      return CopyFileA(SignedSample(c.file).c_str(), path.c_str(), FALSE) ? 0 : -1;
    };
    routines.startScript = [&](const UpdateScriptOptions&) {
      return ++scripts, ScriptStart::HandedOver;
    };
    routines.endProgram = [&] { ended = true; };
    app.mainWindow->Visible(0);
    // The result, the script count and the end of the program agree in each case.
    EXPECT_EQ(RunUpdater(app, routines), c.handedOver) << c.file;
    EXPECT_EQ(scripts, c.handedOver) << c.file;
    EXPECT_EQ(ended, c.handedOver == 1) << c.file;
    if (!c.handedOver) {
      EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle())) << c.file;
      EXPECT_TRUE(Missing(download_)) << c.file;
    } else {
      // The handed-over download is byte for byte the sample.
      EXPECT_EQ(ReadWholeFile(download_), ReadWholeFile(SignedSample(c.file)));
    }
  }
}

TEST_F(UpdaterTest, AHandOverWhoseScriptNeverRunsKeepsTheProgramAndSaysSo) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  WriteWholeFile(program_, "old");
  const Text interpreter = folder_.path() + "refusing.exe";
  // A planted command used as the interpreter, which declines to run the script. The test expects
  // a .ran file beside it once it has started.
  ASSERT_TRUE(CopyFileA(PlantedCommand().c_str(), interpreter.c_str(), FALSE));
  int downloads = 0;
  bool ended = false;
  UpdaterRoutines routines;
  routines.programPath = ToWide(program_);
  routines.scriptInterpreter = ToWide(interpreter);
  // Wrapped, not assigned, so each call is counted before the bytes are written.
  const DownloadRoutine write = WritingDownload("new program");
  routines.download = [&](const Text& url, const Text& path, const DownloadProgressCallback& cb,
                          const DownloadLimits& limits) {
    ++downloads;
    return write(url, path, cb, limits);
  };
  routines.verify = [](const Text&, const Text&) { return 1; };
  routines.endProgram = [&] { ended = true; };
  app.mainWindow->Visible(0);
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_FALSE(ended) << "the program ended although its script never ran";
  EXPECT_TRUE(PathExists(interpreter + ".ran")) << "the interpreter was started";
  EXPECT_EQ(downloads, 1);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
  const HWND updater = app.updaterWindow->WindowHandle();
  EXPECT_TRUE(IsWindowVisible(updater)) << "the update window says why";
  EXPECT_EQ(app.updaterLabels[1].Caption(), "无法升级");
  EXPECT_EQ(app.updaterLabels[2].Caption(), UpdaterNotInstalledText());
  // Nothing is left that a later start, or anything else, could run or take for a hand-over.
  for (const Text& left : {download_, script_, folder_.path() + "5update.pending"}) {
    EXPECT_TRUE(Missing(left)) << left;
  }
  EXPECT_EQ(ToText(ReadWholeFile(program_)), "old");
  // But the mark a refused move leaves: the next start says once that the version was not
  // installed and does not fetch it again, instead of waiting for a script that never runs.
  EXPECT_EQ(ToText(ReadWholeFile(folder_.path() + "5update.failed")), "2.4\r\n");
  const Text failed = TakeFailedUpdateMark(ToWide(program_));
  EXPECT_EQ(failed, "2.4");
  // A fresh state as the next start would see it: the server reached, 2.3 running and 2.4 offered.
  App next;
  next.appVersion = "2.3";
  next.serverReached = 1;
  next.latestVersion = "2.4";
  next.updateUrl = app.updateUrl;
  // With 2.4 marked as failed, the start reports it as not installed instead of fetching it again.
  EXPECT_EQ(ChooseStartUpdateStep(next, true, failed), StartUpdateStep::ReportNotInstalled);
  // Its close button only closes it.
  ClickAt(updater, 370, 20);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(updater) || !IsWindowVisible(updater); }));
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
}

TEST_F(UpdaterTest, ACloseDuringTheHandShakeCancelsTheHandOverAndGivesTheTimerBack) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  // Long enough that only the close can end the wait well before it.
  constexpr DWORD kHandshakeTimeoutMs = 60000;
  const struct {
    const char* name;
    bool button;  // else WM_CLOSE, as the taskbar or Alt+F4 close it
  } ways[] = {{"the close button", true}, {"WM_CLOSE", false}};
  for (const auto& way : ways) {
    ScratchFolder place;
    const Text program = place.path() + "timer.exe";
    WriteWholeFile(program, "old");
    // A command that stays running as the interpreter, so the updater is caught in the hand-shake
    // wait.
    LingeringCommand interpreter(place.path() + "lingering.exe");
    ASSERT_TRUE(interpreter.planted()) << way.name;
    bool ended = false;
    UpdaterRoutines routines;
    routines.programPath = ToWide(program);
    routines.scriptInterpreter = ToWide(interpreter.path());
    routines.download = WritingDownload("new program");
    routines.verify = [](const Text&, const Text&) { return 1; };
    // Runs the real script start with the longer hand-shake time-out, keeping every other option
    // the updater chose.
    routines.startScript = [](const UpdateScriptOptions& options) {
      UpdateScriptOptions longer = options;
      longer.handshakeTimeoutMs = kHandshakeTimeoutMs;
      return StartUpdateScript(longer);
    };
    routines.endProgram = [&] { ended = true; };
    app.mainWindow->Visible(0);
    std::atomic<bool> closed{false};
    std::atomic<bool> interpreterRan{false};
    std::thread user([&] {
      // The interpreter runs: the updater waits for the script's hand-shake.
      interpreterRan = interpreter.WaitForProcess(60000) != nullptr;
      const HWND updater = app.updaterWindow->WindowHandle();
      if (way.button) {
        ClickAt(updater, 370, 20);
      } else {
        PostMessageA(updater, WM_CLOSE, 0, 0);
      }
      closed = true;
    });
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(RunUpdater(app, routines), 0) << way.name;
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_TRUE(PumpUntil([&] { return closed.load(); }, 30000)) << way.name;
    user.join();
    ASSERT_TRUE(interpreterRan) << way.name;
    // Under 30 s, half the hand-shake time-out.
    EXPECT_LT(took, kHandshakeTimeoutMs / 2) << way.name << ": the wait ran on";
    EXPECT_FALSE(ended) << way.name;
    // The interpreter's process handle is signalled within 30 s, so it was ended rather than left
    // running.
    EXPECT_EQ(WaitForSingleObject(interpreter.WaitForProcess(0), 30000), WAIT_OBJECT_0)
        << way.name << ": the interpreter was ended";
    // Nothing of the hand-over is left, and no mark: the next start may offer it again.
    for (const Text& left : {place.path() + "KORVEXA.exe.tmp", place.path() + "5update.bat",
                             place.path() + "5update.pending", place.path() + "5update.failed"}) {
      // None of the hand-over's four files is left, the failure mark included, so the next start
      // may offer the update again.
      EXPECT_TRUE(Missing(left)) << way.name << ": " << left;
    }
    EXPECT_EQ(ToText(ReadWholeFile(program)), "old") << way.name;
    EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle())) << way.name;
    // Closed as the user asked, saying nothing.
    EXPECT_NE(app.updaterLabels[2].Caption(), UpdaterNotInstalledText()) << way.name;
    const HWND updater = app.updaterWindow->WindowHandle();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(updater) || !IsWindowVisible(updater); }))
        << way.name;
  }
}

TEST_F(UpdaterTest, AStartRemovesADownloadAnEarlierRunLeft) {
  const Text handshake = folder_.path() + "5update.pending";
  // A download, script and hand-shake file left as a run cut short would leave them.
  WriteWholeFile(download_, "left by a run that ended");
  // A script killed at log-off, or one the interpreter refused.
  WriteWholeFile(script_, "@echo off");
  WriteWholeFile(handshake, "");
  WriteWholeFile(program_, "program");
  // Takes the program path and removes the files that sit beside it. The program file itself is
  // kept.
  RemoveStaleUpdateDownload(program_);
  EXPECT_TRUE(Missing(download_));
  EXPECT_TRUE(Missing(script_));
  EXPECT_TRUE(Missing(handshake));
  EXPECT_EQ(ToText(ReadWholeFile(program_)), "program");
  // A second call with nothing to remove leaves the program as it was.
  RemoveStaleUpdateDownload(program_);  // nothing there: nothing happens
  EXPECT_EQ(ToText(ReadWholeFile(program_)), "program");
}

}  // namespace
}  // namespace tovik::test
