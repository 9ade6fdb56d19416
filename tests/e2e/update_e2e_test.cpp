// The update check and the updater of the real Tovik.exe against the loopback server: whatever
// the service answers, the user ends up with a working main window.
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/app_version.h"
#include "tests/e2e/tovik_process.h"
#include "tests/support/http_test_server.h"
#include "tests/support/signed_samples.h"

namespace tovik::e2e {
namespace {

Text ProgramFolder() {
  const Text exe = TovikExePath();
  return exe.substr(0, exe.find_last_of('\\') + 1);
}

// The requests recorded under the tag once there are at least `count`, or what there is when
// the time is up.
std::vector<std::string> WaitForRequests(const std::string& tag, std::size_t count, DWORD ms) {
  std::vector<std::string> requests;
  PollUntil(
      [&] {
        requests = test::RecordedRequests(tag);
        return requests.size() >= count;
      },
      ms);
  return requests;
}

bool MainWindowShown(HWND window) { return IsWindow(window) && IsWindowVisible(window); }

bool UpdaterGone() {
  const HWND updater = FindWindowA(nullptr, "Tovik升级中..");
  return !updater || !IsWindowVisible(updater);
}

// A WM_CLOSE as another program sends it; the exit code within the usual wait, which an
// update check that held the close up would outlast. A sent message the window's thread has not
// picked up when the send times out is withdrawn (a starved machine), so it is sent again while
// the window is still up, within the same wait.
DWORD CloseByMessageSoon(TovikProcess& tovik, HWND window) {
  const ULONGLONG deadline = GetTickCount64() + 20000;
  std::string sends;
  while (tovik.Running() && IsWindowVisible(window) && GetTickCount64() < deadline) {
    SetLastError(0);
    const LRESULT sent = SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000,
                                             nullptr);
    const DWORD error = GetLastError();
    sends += " " + std::to_string(sent) + "/" + std::to_string(error);
    if (sent) break;
    tovik.WaitForExit(100);  // a window taken for hung fails at once: not asked in a busy loop
  }
  const ULONGLONG now = GetTickCount64();
  const DWORD code = tovik.WaitForExit(now < deadline ? static_cast<DWORD>(deadline - now) : 0);
  if (code != 0) std::printf("WM_CLOSE sends (result/error):%s\n", sends.c_str());
  return code;
}

// The service's address, recording under the tag, that answers with this build's version 2.3
// and no download.
Text SameVersionService(const std::string& tag) {
  return test::HttpTestServerUrl(
      "/t/" + tag + test::CannedReplyPath(200, R"({"msg":{"app_bb":"2.3","app_nurl":""}})"));
}

// The service's answer: version 9.9 to be downloaded from `download`.
std::string AnnounceNewer(const std::string& download) {
  return R"({"msg":{"app_bb":"9.9","app_nurl":")" + download + R"("}})";
}

using test::SignedSample;
using test::SignedSampleRoute;

// A copy of Tovik.exe signed with the throw-away key, alone in a folder of its own, so that
// the signature gate has something to compare with and a hand-over replaces only the copy.
class SignedProgram {
 public:
  SignedProgram() { CopyFileA(SignedSample("running.exe").c_str(), path().c_str(), FALSE); }
  const Text& folder() const { return folder_.path(); }
  Text path() const { return folder() + "Tovik.exe"; }
  Text download() const { return folder() + "KORVEXA.exe.tmp"; }

 private:
  test::ScratchFolder folder_{"tovik-signed-"};
};

// The requests recorded under the tag whose line starts with "GET " + route.
std::size_t RequestsFor(const std::string& tag, const std::string& route) {
  std::size_t count = 0;
  for (const std::string& request : test::RecordedRequests(tag)) {
    if (request.rfind("GET " + route, 0) == 0) ++count;
  }
  return count;
}

// The process's visible update windows.
std::vector<HWND> VisibleUpdaters(DWORD processId) {
  std::vector<HWND> found;
  for (HWND window : ProcessWindows(processId)) {
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (IsWindowVisible(window) && lstrcmpA(caption, "Tovik升级中..") == 0) {
      found.push_back(window);
    }
  }
  return found;
}

// The process's update window while it is visible; nullptr when there is none.
HWND VisibleUpdater(DWORD processId) {
  const std::vector<HWND> found = VisibleUpdaters(processId);
  return found.empty() ? nullptr : found.front();
}

int VisibleUpdaterCount(DWORD processId) {
  return static_cast<int>(VisibleUpdaters(processId).size());
}

// The visible main window of the process; nullptr when it has none.
HWND VisibleMainWindow(DWORD processId) {
  for (HWND window : ProcessWindows(processId)) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && lstrcmpA(name, "dremlabizhi") == 0) return window;
  }
  return nullptr;
}

// The id of a process other than `except` started from the program file; 0 when none is. By
// the file, not by a window class: the unit tests beside this case show the same windows.
DWORD ProcessOfProgram(const Text& path, DWORD except) {
  DWORD found = 0;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more && !found;
       more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == except) continue;
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    char image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameA(process, 0, image, &size) &&
        lstrcmpiA(image, path.c_str()) == 0) {
      found = entry.th32ProcessID;
    }
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return found;
}

// Where the update window says why there is no update, the timer is back and the start
// routine is past its one decision about updates: the update window is shown beside a visible
// main window only after a hand-over was refused before its download, or at a start that
// reports a failed one. Either way no download can follow in this process.
bool SaysWhyWithTheTimerBack(DWORD processId) {
  return VisibleUpdater(processId) && VisibleMainWindow(processId);
}

// Tasklist.exe, find.exe and ping.exe of our own beside the program, each recording that it
// ran: a script that looked for its commands in the program's folder would run them.
class PlantedCommands {
 public:
  explicit PlantedCommands(const Text& folder) : folder_(folder) {
    const Text source = BuildFilePath(TOVIK_PLANTED_COMMAND_UNIX_PATH);
    for (const char* name : kNames) CopyFileA(source.c_str(), (folder_ + name).c_str(), FALSE);
  }
  bool AllThere() const {
    for (const char* name : kNames) {
      if (!PathExists(folder_ + name)) return false;
    }
    return true;
  }
  // The names of those that ran.
  std::string Ran() const {
    std::string ran;
    for (const char* name : kNames) {
      if (PathExists(folder_ + name + ".ran")) ran += std::string(name) + " ";
    }
    return ran;
  }

 private:
  static constexpr const char* kNames[] = {"tasklist.exe", "find.exe", "ping.exe"};
  Text folder_;
};

// Ends a process started by the hand-over: its main window is asked to close, and it is
// ended by force when it does not.
void CloseStartedProgram(DWORD processId) {
  const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
  if (!process) return;
  if (const HWND window = VisibleMainWindow(processId)) {
    SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  }
  if (WaitForSingleObject(process, 15000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the started program did not end";
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 30000);
  }
  CloseHandle(process);
}

// The copy of the program that a hand-over starts after `ended` ends; closed with the case.
class RestartedProgram {
 public:
  RestartedProgram(const Text& path, DWORD ended) : path_(path), ended_(ended) {}
  ~RestartedProgram() {
    if (id_) CloseStartedProgram(id_);
  }
  RestartedProgram(const RestartedProgram&) = delete;
  RestartedProgram& operator=(const RestartedProgram&) = delete;

  // Waits for it to come and for `ready` to hold for it.
  bool WaitUntil(const std::function<bool(DWORD)>& ready, DWORD timeoutMs) {
    return PollUntil(
        [&] {
          if (!id_) id_ = ProcessOfProgram(path_, ended_);
          return id_ != 0 && ready(id_);
        },
        timeoutMs);
  }
  DWORD Id() const { return id_; }

 private:
  Text path_;
  DWORD ended_;
  DWORD id_ = 0;
};

// A copy of the program beside the mark a hand-over of 9.8 that failed leaves. Its start
// takes the mark first; at the end of its update step it either starts an update or says that
// 9.8 was not installed, with the timer back (SaysWhyWithTheTimerBack). So that sight is the
// proof that the start decided against an update, and that nothing more will be fetched.
class ProgramPastItsUpdateStep : public SignedProgram {
 public:
  ProgramPastItsUpdateStep() { WriteWholeFile(folder() + "5update.failed", "9.8\r\n"); }
};

class UpdateE2eTest : public ::testing::Test {
 protected:
  AppDataFolder appData;
};

TEST_F(UpdateE2eTest, AnswersWithoutAnUpdateLeaveTheMainWindowUp) {
  const struct {
    const char* name;
    int status;
    std::string body;
  } cases[] = {
      {"same version", 200, R"({"msg":{"app_bb":"2.3","app_nurl":"DOWNLOAD"}})"},
      {"older version", 200, R"({"msg":{"app_bb":"2.2","app_nurl":"DOWNLOAD"}})"},
      {"older by numbers", 200, R"({"msg":{"app_bb":"1.99","app_nurl":"DOWNLOAD"}})"},
      {"unreadable version", 200, R"({"msg":{"app_bb":"V9.9","app_nurl":"DOWNLOAD"}})"},
      {"no address", 200, R"({"msg":{"app_bb":"9.9","app_nurl":""}})"},
      {"malformed", 200, R"({"msg":{"app_bb":"9.9","app_nurl":"DOWNLOAD")"},
      {"status 500", 500, R"({"msg":{"app_bb":"9.9","app_nurl":"DOWNLOAD"}})"},
      {"empty body", 200, ""},
  };
  for (const auto& c : cases) {
    const std::string tag = test::UniqueTag("e2e-update");
    std::string body = c.body;
    const std::size_t at = body.find("DOWNLOAD");
    if (at != std::string::npos) {
      body.replace(at, 8, test::HttpTestServerUrl("/t/" + tag + "/hello"));
    }
    UpdateServiceAddress service(test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(c.status, body)));
    ProgramPastItsUpdateStep program;
    TovikProcess tovik;
    ASSERT_TRUE(tovik.Start(program.path())) << c.name;
    const HWND window = tovik.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << c.name;
    ASSERT_EQ(WaitForRequests(tag, 1, 20000).size(), 1u) << c.name;
    // An update would hide the main window first; past the update step nothing more comes.
    EXPECT_TRUE(PollUntil([&] { return SaysWhyWithTheTimerBack(tovik.Id()) || !MainWindowShown(window); },
                          30000))
        << c.name;
    ASSERT_TRUE(SaysWhyWithTheTimerBack(tovik.Id())) << c.name << ": it decided to update";
    const std::vector<std::string> requests = test::RecordedRequests(tag);
    ASSERT_EQ(requests.size(), 1u) << c.name << ": the check only, nothing downloaded";
    EXPECT_TRUE(MainWindowShown(window)) << c.name;
    EXPECT_EQ(requests[0].rfind("GET /t/" + tag + "/reply/", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("/api.php?act=ini&app=10022&"), std::string::npos) << requests[0];
  }
}

TEST_F(UpdateE2eTest, ARefusedConnectionLeavesTheMainWindowUp) {
  UpdateServiceAddress service("http://127.0.0.1:1");
  ProgramPastItsUpdateStep program;
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start(program.path()));
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  // The check gives up at once and the start goes on to its message loop: the window stays up
  // and the program runs on. An end or a hidden window would come before this sight.
  EXPECT_TRUE(PollUntil([&] { return SaysWhyWithTheTimerBack(tovik.Id()) || !tovik.Running(); },
                        30000));
  EXPECT_TRUE(MainWindowShown(window));
  EXPECT_TRUE(tovik.Running());
  EXPECT_EQ(CloseByMessageSoon(tovik, window), 0u);
}

TEST_F(UpdateE2eTest, AnUnverifiedDownloadGivesTheTimerBackAndLeavesNothing) {
  const std::string tag = test::UniqueTag("e2e-update-new");
  const std::string download = test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, "MZ not a program"));
  const std::string reply = R"({"msg":{"app_bb":"9.9","app_nurl":")" + download + R"("}})";
  UpdateServiceAddress service(test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, reply)));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  const std::vector<std::string> requests = WaitForRequests(tag, 2, 20000);
  ASSERT_EQ(requests.size(), 2u);
  // The main window hides for the update and comes back when the file fails verification.
  EXPECT_TRUE(PollUntil(
      [&] { return MainWindowShown(window) && !PathExists(ProgramFolder() + "KORVEXA.exe.tmp"); },
      20000));
  EXPECT_TRUE(tovik.Running());
  const std::vector<std::string> headers = test::RecordedHeaderLines(requests[1]);
  EXPECT_EQ(test::CountStartingWith(headers, "Accept-Language: zh-cn"), 1);
  for (const std::string& line : headers) EXPECT_EQ(line.find("gzip"), std::string::npos) << line;
  EXPECT_FALSE(PathExists(ProgramFolder() + "KORVEXA.exe.tmp"));
  EXPECT_FALSE(PathExists(ProgramFolder() + "5update.bat"));
  // The update window closes with its hide effect.
  EXPECT_TRUE(PollUntil(
      [] {
        const HWND updater = FindWindowA(nullptr, "Tovik升级中..");
        return !updater || !IsWindowVisible(updater);
      },
      5000));
}

// A newer version whose download fails verification, then the user closes the timer: the
// program ends cleanly every time and the next start works.
class RefusedUpdateCloseTest : public UpdateE2eTest {
 protected:
  // Starts the program against the service and waits until the refused update has given the
  // main window back; nullptr when it did not.
  HWND StartAndRefuse(TovikProcess& tovik, const std::string& tag) {
    const std::string download =
        test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, "MZ not a program"));
    UpdateServiceAddress service(
        test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, AnnounceNewer(download))));
    if (!tovik.Start()) return nullptr;
    const HWND window = tovik.WaitForMainWindow();
    if (!window || WaitForRequests(tag, 2, 30000).size() != 2) return nullptr;
    const bool back = PollUntil(
        [&] {
          return MainWindowShown(window) && UpdaterGone() &&
                 !PathExists(ProgramFolder() + "KORVEXA.exe.tmp");
        },
        30000);
    return back ? window : nullptr;
  }
  // Ten rounds of a refused update closed one way (its exit code), each saving into an empty
  // data folder, then a start that must work.
  void CloseEveryRound(const char* tagPrefix,
                       const std::function<DWORD(TovikProcess&, HWND)>& close) {
    for (int round = 1; round <= 10; ++round) {
      // Only this round's exit can have written the file.
      RemoveTree(appData.DataFolder());
      TovikProcess tovik;
      const HWND window = StartAndRefuse(tovik, test::UniqueTag(tagPrefix));
      ASSERT_NE(window, nullptr) << "round " << round;
      ASSERT_EQ(close(tovik, window), 0u) << "round " << round;
      EXPECT_EQ(IniValue(appData.SettingsFile(), "cktmd"), "200") << "round " << round;
    }
    ExpectNextStartShowsTheMainWindow();
  }
  void ExpectNextStartShowsTheMainWindow() {
    const std::string tag = test::UniqueTag("e2e-next-start");
    UpdateServiceAddress service(SameVersionService(tag));
    TovikProcess next;
    ASSERT_TRUE(next.Start());
    const HWND window = next.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << "a process left behind would hold the single-instance guard";
    EXPECT_EQ(CloseByMessageSoon(next, window), 0u);
  }
};

TEST_F(RefusedUpdateCloseTest, TheCloseButtonEndsTheProgramEveryRound) {
  CloseEveryRound("e2e-refused-button", [](TovikProcess& tovik, HWND window) {
    return CloseByButton(tovik, window);
  });
}

TEST_F(RefusedUpdateCloseTest, AWmCloseFromAnotherProgramEndsItEveryRound) {
  CloseEveryRound("e2e-refused-close", [](TovikProcess& tovik, HWND window) {
    return CloseByMessageSoon(tovik, window);
  });
}

TEST_F(UpdateE2eTest, ClosingDuringASlowCheckEndsAtOnceAndSaves) {
  const std::string tag = test::UniqueTag("e2e-slow-check");
  const std::string download = test::HttpTestServerUrl("/t/" + tag + "/hello");
  // The service answers after 20 s; the program must not wait for it.
  UpdateServiceAddress service(test::HttpTestServerUrl(
      "/t/" + tag + "/delay/20000" + test::CannedReplyPath(200, AnnounceNewer(download))));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  // The check is under way once the server has its request.
  ASSERT_EQ(WaitForRequests(tag, 1, 20000).size(), 1u);
  SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  // Well before the answer: a program that waited for it would end 20 s after the request.
  EXPECT_EQ(tovik.WaitForExit(12000), 0u);
  EXPECT_EQ(IniValue(appData.SettingsFile(), "cktmd"), "200");
  EXPECT_EQ(test::RecordedRequests(tag).size(), 1u) << "nothing was downloaded";
}

TEST_F(UpdateE2eTest, AStalledDownloadFailsWithinItsTimeOutAndTheTimerWorks) {
  const std::string tag = test::UniqueTag("e2e-stalled");
  // 16 of an announced 1,000,000 bytes, then the server holds the connection for 60 s.
  const std::string download =
      test::HttpTestServerUrl("/t/" + tag + "/stall/1000000/" + std::string(32, 'a'));
  UpdateServiceAddress service(
      test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, AnnounceNewer(download))));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(WaitForRequests(tag, 2, 30000).size(), 2u);
  const ULONGLONG asked = GetTickCount64();
  // The update window stays responsive while it waits.
  PollUntil([] { return FindWindowA(nullptr, "Tovik升级中..") != nullptr; }, 10000);
  const HWND updater = FindWindowA(nullptr, "Tovik升级中..");
  ASSERT_NE(updater, nullptr);
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutA(updater, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer));
  // The 30-second receive time-out ends it, well before the server would.
  ASSERT_TRUE(PollUntil([&] { return MainWindowShown(window) && UpdaterGone(); }, 50000));
  EXPECT_LT(GetTickCount64() - asked, 55000u);
  EXPECT_FALSE(PathExists(ProgramFolder() + "KORVEXA.exe.tmp"));
  EXPECT_TRUE(SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer));
  EXPECT_EQ(CloseByButton(tovik, window), 0u);
}

TEST_F(UpdateE2eTest, AnOversizedEmptyOrUnsignedDownloadIsRefusedAndLeavesNoFile) {
  const struct {
    const char* name;
    std::string route;
  } cases[] = {{"above 64 MiB", "/zeros/67108865"},
               {"above 64 MiB in chunks", "/zeros/67108865?chunked=1"},
               {"200 with Content-Length 0", test::CannedReplyPath(200, "")},
               {"no length, not a signed program", "/zeros/300000?nolength=1"}};
  for (const auto& c : cases) {
    const std::string tag = test::UniqueTag("e2e-size");
    const std::string download = test::HttpTestServerUrl("/t/" + tag + c.route);
    UpdateServiceAddress service(
        test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, AnnounceNewer(download))));
    TovikProcess tovik;
    ASSERT_TRUE(tovik.Start()) << c.name;
    const HWND window = tovik.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << c.name;
    ASSERT_EQ(WaitForRequests(tag, 2, 30000).size(), 2u) << c.name;
    EXPECT_TRUE(PollUntil([&] { return MainWindowShown(window) && UpdaterGone(); }, 30000))
        << c.name;
    EXPECT_FALSE(PathExists(ProgramFolder() + "KORVEXA.exe.tmp")) << c.name;
    EXPECT_TRUE(tovik.Running()) << c.name;
    EXPECT_EQ(CloseByMessageSoon(tovik, window), 0u) << c.name;
  }
}

TEST_F(UpdateE2eTest, AnOlderBuildOfOursAnnouncedAsNewerIsRefused) {
  SignedProgram program;
  const std::string tag = test::UniqueTag("e2e-older");
  const std::string download =
      test::HttpTestServerUrl("/t/" + tag + SignedSampleRoute("older.exe"));
  UpdateServiceAddress service(
      test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, AnnounceNewer(download))));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start(program.path()));
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(WaitForRequests(tag, 2, 30000).size(), 2u);
  EXPECT_TRUE(PollUntil(
      [&] { return MainWindowShown(window) && UpdaterGone() && !PathExists(program.download()); },
      60000));
  EXPECT_TRUE(tovik.Running());
  EXPECT_FALSE(PathExists(program.folder() + "5update.bat"));
  EXPECT_EQ(ReadWholeFile(program.path()), ReadWholeFile(SignedSample("running.exe")));
  EXPECT_EQ(CloseByMessageSoon(tovik, window), 0u);
}

TEST_F(UpdateE2eTest, ANewerBuildOfOursSentInChunksIsHandedOverAndStarted) {
  SignedProgram program;
  const std::string tag = test::UniqueTag("e2e-newer");
  const std::string download =
      test::HttpTestServerUrl("/t/" + tag + SignedSampleRoute("newer.exe") + "?chunked=1");
  // Announced once: the new program's own check then finds nothing.
  UpdateServiceAddress service(test::HttpTestServerUrl(
      "/t/" + tag + "/once/" + tag + test::CannedReplyPath(200, AnnounceNewer(download))));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start(program.path()));
  ASSERT_NE(tovik.WaitForMainWindow(), nullptr);
  const std::vector<std::string> requests = WaitForRequests(tag, 2, 30000);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].find("?chunked=1 HTTP/1.1"), std::string::npos) << requests[1];
  // The old copy ends itself for the hand-over, which puts the download in its place and starts it.
  EXPECT_EQ(tovik.WaitForExit(60000), 0u);
  const Bytes newer = ReadWholeFile(SignedSample("newer.exe"));
  RestartedProgram started(program.path(), tovik.Id());
  EXPECT_TRUE(started.WaitUntil([](DWORD id) { return VisibleMainWindow(id) != nullptr; }, 60000))
      << "the new program's main window";
  EXPECT_EQ(ReadWholeFile(program.path()), newer);
  EXPECT_FALSE(PathExists(program.download()));
  EXPECT_TRUE(PollUntil([&] { return !PathExists(program.folder() + "5update.bat"); }, 30000));
  EXPECT_FALSE(PathExists(program.folder() + "5update.failed"));
  // Its own check was the third request and offered nothing.
  EXPECT_EQ(WaitForRequests(tag, 3, 30000).size(), 3u);
}

TEST_F(UpdateE2eTest, AProgramFileHeldOpenByAnotherProgramIsFetchedOnceAndTheOldOneSaysWhy) {
  SignedProgram program;
  const PlantedCommands planted(program.folder());
  ASSERT_TRUE(planted.AllThere());
  const std::string tag = test::UniqueTag("e2e-held");
  const std::string route = "/t/" + tag + SignedSampleRoute("newer.exe");
  const std::string download = test::HttpTestServerUrl(route);
  // Announced at every check: the old program's next start is asked again.
  UpdateServiceAddress service(
      test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, AnnounceNewer(download))));
  // As a virus scanner or a backup tool does: open for reading, without delete sharing, for the
  // whole hand-over. The move over the program file fails at every attempt.
  HANDLE held = CreateFileA(program.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start(program.path()));
  ASSERT_NE(tovik.WaitForMainWindow(), nullptr);
  ASSERT_EQ(WaitForRequests(tag, 2, 30000).size(), 2u);
  // The old copy ends itself for the hand-over; the script gives up on the move and starts it
  // again.
  EXPECT_EQ(tovik.WaitForExit(60000), 0u);
  RestartedProgram restarted(program.path(), tovik.Id());
  EXPECT_TRUE(restarted.WaitUntil(SaysWhyWithTheTimerBack, 120000))
      << "the old program back, its update window saying why";
  const DWORD again = restarted.Id();
  CloseHandle(held);
  // Its start asked the service once more and took nothing: the one download stays the only one.
  EXPECT_EQ(test::RecordedRequests(tag).size(), 3u);
  EXPECT_EQ(RequestsFor(tag, route), 1u) << "the new build is fetched once";
  EXPECT_EQ(VisibleUpdaterCount(again), 1) << "it says so once";
  EXPECT_TRUE(VisibleMainWindow(again));
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, again);
  EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "it stays";
  if (process) CloseHandle(process);
  EXPECT_EQ(ReadWholeFile(program.path()), ReadWholeFile(SignedSample("running.exe")));
  EXPECT_FALSE(PathExists(program.download()));
  EXPECT_FALSE(PathExists(program.folder() + "5update.bat"));
  EXPECT_FALSE(PathExists(program.folder() + "5update.failed")) << "the mark is read once";
  EXPECT_EQ(planted.Ran(), "") << "the script ran commands from the program's folder";
}

TEST_F(UpdateE2eTest, AReadOnlyProgramFileDownloadsNothingAndTheWindowSaysWhy) {
  SignedProgram program;
  ASSERT_TRUE(SetFileAttributesA(program.path().c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string tag = test::UniqueTag("e2e-read-only");
  const std::string download = test::HttpTestServerUrl("/t/" + tag + SignedSampleRoute("newer.exe"));
  UpdateServiceAddress service(
      test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, AnnounceNewer(download))));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start(program.path()));
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(WaitForRequests(tag, 1, 30000).size(), 1u);
  EXPECT_TRUE(PollUntil([&] { return SaysWhyWithTheTimerBack(tovik.Id()); }, 30000));
  EXPECT_EQ(test::RecordedRequests(tag).size(), 1u) << "nothing was downloaded";
  EXPECT_TRUE(tovik.Running());
  EXPECT_FALSE(PathExists(program.download()));
  EXPECT_FALSE(PathExists(program.folder() + "5update.bat"));
  EXPECT_EQ(CloseByMessageSoon(tovik, window), 0u);
  SetFileAttributesA(program.path().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(UpdateE2eTest, AProgramEndedDuringItsFirstReadLeavesNoDownload) {
  const std::string tag = test::UniqueTag("e2e-ended");
  // Headers of a 1,000,000-byte reply, then nothing: the download waits in its first read.
  const std::string download = test::HttpTestServerUrl("/t/" + tag + "/stall/1000000/");
  UpdateServiceAddress service(
      test::HttpTestServerUrl("/t/" + tag + test::CannedReplyPath(200, AnnounceNewer(download))));
  const Text file = ProgramFolder() + "KORVEXA.exe.tmp";
  {
    TovikProcess tovik;
    ASSERT_TRUE(tovik.Start());
    ASSERT_NE(tovik.WaitForMainWindow(), nullptr);
    ASSERT_EQ(WaitForRequests(tag, 2, 30000).size(), 2u);
    ASSERT_TRUE(PollUntil([&] { return PathExists(file); }, 30000)) << "the download began";
    // Leaving the scope ends the process at once, as a crash or a forced end would.
  }
  EXPECT_TRUE(PollUntil([&] { return !PathExists(file); }, 10000));
}

TEST_F(UpdateE2eTest, AStartRemovesADownloadAnEarlierRunLeft) {
  const Text file = ProgramFolder() + "KORVEXA.exe.tmp";
  WriteWholeFile(file, "MZ left by a run that ended in the middle");
  const std::string tag = test::UniqueTag("e2e-stale");
  UpdateServiceAddress service(SameVersionService(tag));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PollUntil([&] { return !PathExists(file); }, 20000));
  EXPECT_EQ(CloseByMessageSoon(tovik, window), 0u);
}

// The application manifest embedded in a program file; empty when it has none.
std::string EmbeddedManifest(const Text& path) {
  const HMODULE module = LoadLibraryExA(path.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return {};
  std::string text;
  if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    if (bytes) text.assign(bytes, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return text;
}

TEST(ProgramManifestTest, BothBuildsRunAsInvokerOnEverySupportedSystemWithoutDpiChanges) {
  // The release is the 32-bit build next to this one.
  Text release = TovikExePath();
  const std::size_t at = release.find("\\x86_64\\");
  ASSERT_NE(at, Text::npos) << release;
  release.replace(at, 8, "\\i686\\");
  for (const Text& program : {TovikExePath(), release}) {
    if (program == release && !PathExists(release)) {
      GTEST_SKIP() << "the release build is not there: " << release;
    }
    const std::string manifest = EmbeddedManifest(program);
    ASSERT_FALSE(manifest.empty()) << program;
    EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker")"), std::string::npos);
    for (const char* system : {"e2011457-1546-43c5-a5fe-008deee3d3f0",   // Vista
                               "35138b9a-5d96-4fbd-8e2d-a2440225f93a",   // 7
                               "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",   // 8
                               "1f676c76-80e1-4239-95bb-83d0f6d0da78",   // 8.1
                               "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {  // 10 and 11
      EXPECT_NE(manifest.find(system), std::string::npos) << program << " " << system;
    }
    // The layouts are in pixels: the program stays unaware of the display's scale.
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos) << program;
    // The manifest names the build's one version, as the version resource does.
    EXPECT_NE(manifest.find(R"(name="Brennick.Tovik" version=")" TOVIK_VERSION_TEXT R"(.0.0")"),
              std::string::npos)
        << program;
  }
}

}  // namespace
}  // namespace tovik::e2e
