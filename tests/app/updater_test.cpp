#include "app/updater.h"

#include <gtest/gtest.h>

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

TEST(UpdateDownloadTest, OnlyAWhole200BodyCounts) {
  ScratchFolder folder;
  const Text path = folder.path() + "KORVEXA.exe.tmp";
  const std::string body(20000, 'x');
  const struct {
    const char* name;
    std::string path;
    int result;
  } cases[] = {
      {"whole", CannedReplyPath(200, body), 0},
      {"no length", CannedReplyPath(200, body) + "?nolength=1", 0},
      {"error page", CannedReplyPath(404, body), -1},
      {"server error", CannedReplyPath(500, "<html>oops</html>"), -1},
      {"cut off", "/cut", -1},
  };
  for (const auto& c : cases) {
    std::vector<DownloadProgress> seen;
    const int result = DownloadFile(HttpTestServerUrl(c.path), path,
                                    [&](const DownloadProgress& p) { seen.push_back(p); });
    EXPECT_EQ(result, c.result) << c.name;
    if (result == 0) {
      EXPECT_EQ(ToText(ReadWholeFile(path)), body) << c.name;
      ASSERT_FALSE(seen.empty());
      EXPECT_EQ(seen.back().received, 20000) << c.name;
      EXPECT_GT(seen.back().elapsed, 0);
      const bool lengthGiven = std::string(c.name) == "whole";
      EXPECT_EQ(seen.back().total, lengthGiven ? 20000 : 0) << c.name;
      EXPECT_EQ(ProgressPercent(seen.back()), lengthGiven ? 100 : 0) << c.name;
    }
  }
  EXPECT_EQ(DownloadFile("http://127.0.0.1:1/x.exe", path, nullptr), -1);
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
  EXPECT_EQ(VerifiedSignerSubject(self), "");
  EXPECT_EQ(VerifyUpdateFile(self, self), 0);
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

TEST_F(UpdaterTest, AFileThatFailsVerificationGivesTheTimerBack) {
  App& app = TheApp();
  const std::string tag = UniqueTag("updater-unsigned");
  app.updateUrl = HttpTestServerUrl("/t/" + tag + CannedReplyPath(200, "MZ not really a program"));
  WriteWholeFile(program_, "old");
  bool ended = false;
  int shownDuringDownload = 0;
  HWND updater = nullptr;
  UpdaterRoutines routines;
  routines.programPath = program_;
  routines.endProgram = [&] { ended = true; };
  routines.download = [&](const Text& url, const Text& path, const DownloadProgressCallback& cb) {
    updater = app.updaterWindow->WindowHandle();
    char caption[64] = {};
    GetWindowTextA(updater, caption, sizeof caption);
    shownDuringDownload = IsWindowVisible(updater) && Text(caption) == "Tovik升级中.." &&
                          app.updaterLabels[1].Caption() == "发现新版本" &&
                          app.updaterLabels[2].Caption() == "最新版本号：V2.4" &&
                          app.updaterProgress->Value() == 5;
    return DownloadFile(url, path, cb);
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
  for (const std::string& path : {CannedReplyPath(404, "not found"), std::string("/cut")}) {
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

TEST_F(UpdaterTest, TheCloseButtonEndsTheProgramDuringTheDownload) {
  App& app = TheApp();
  app.updateUrl = "http://127.0.0.1:1/n.exe";
  int ends = 0;
  int pressesOutside = 0;
  UpdaterRoutines routines;
  routines.programPath = program_;
  routines.endProgram = [&] { ++ends; };
  routines.download = [&](const Text&, const Text&, const DownloadProgressCallback&) {
    const HWND window = app.updaterWindow->WindowHandle();
    ClickAt(window, 100, 100);
    pressesOutside = ends;
    ClickAt(window, 370, 20);
    return -1;
  };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_EQ(pressesOutside, 0);
  EXPECT_EQ(ends, 1);
}

TEST_F(UpdaterTest, AFolderTheScriptCannotNameDownloadsNothing) {
  App& app = TheApp();
  const Text odd = folder_.path() + "a&b\\";
  CreateDirectoryA(odd.c_str(), nullptr);
  app.updateUrl = HttpTestServerUrl("/hello");
  int downloads = 0;
  UpdaterRoutines routines;
  routines.programPath = odd + "timer.exe";
  routines.download = [&](const Text&, const Text&, const DownloadProgressCallback&) {
    return ++downloads, 0;
  };
  routines.verify = [](const Text&, const Text&) { return 1; };
  routines.endProgram = [] { FAIL() << "the program must go on"; };
  EXPECT_EQ(RunUpdater(app, routines), 0);
  EXPECT_EQ(downloads, 0);
  EXPECT_TRUE(IsWindowVisible(app.mainWindow->WindowHandle()));
}

}  // namespace
}  // namespace tovik::test
