/*
 * Tests the update check. It covers the random helpers behind the request suffix, the request URL
 * and the version comparison. It also runs RunUpdateCheck and StartUpdateCheck against a local
 * test HTTP server, which replays canned replies and records the requests it gets. RunUpdateCheck
 * writes its result into the App. StartUpdateCheck runs the fetch on a thread and keeps the result
 * in its own check object, which the tests read after the thread ends. Both accept a fetch
 * function, so tests can call a function from a missing DLL or hold a request until an event is
 * set.
 */
#include "app/update_check.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/app_state.h"
#include "app/start.h"
#include "tests/support/absent_imports.h"
#include "tests/support/gui.h"
#include "tests/support/http_test_server.h"

namespace tovik::test {
namespace {

TEST(UpdateCheckTest, RandomNumbersStayInTheirRange) {
  const struct {
    std::uint32_t low, high, lowest, highest;
  } cases[] = {{0, 9, 0, 9}, {97, 122, 97, 122}, {5, 0, 5, 5 + 32767}, {7, 7, 7, 7}};
  for (const auto& c : cases) {
    for (int i = 0; i < 200; ++i) {
      const std::uint32_t n = RandomInt(c.low, c.high);
      EXPECT_GE(n, c.lowest) << c.low << ".." << c.high;
      EXPECT_LE(n, c.highest) << c.low << ".." << c.high;
    }
  }
}

TEST(UpdateCheckTest, LettersAndDigitsFollowTheirMode) {
  // A length of zero or below gives an empty string.
  EXPECT_EQ(RandomLetters(0, 0), "");
  EXPECT_EQ(RandomDigits(-3, 0), "");
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(std::regex_match(RandomLetters(6, 0), std::regex("[a-z]{6}")));
    EXPECT_TRUE(std::regex_match(RandomLetters(6, 1), std::regex("[A-Z]{6}")));
    // Letter mode 0 is lower case, 1 upper case and 2 alternates lower and upper starting lower;
    // digit mode 0 is any digit, 1 odd digits and 7 even digits.
    EXPECT_TRUE(std::regex_match(RandomLetters(6, 2), std::regex("([a-z][A-Z]){3}")));
    EXPECT_TRUE(std::regex_match(RandomDigits(6, 0), std::regex("[0-9]{6}")));
    EXPECT_TRUE(std::regex_match(RandomDigits(6, 1), std::regex("[13579]{6}")));
    EXPECT_TRUE(std::regex_match(RandomDigits(6, 7), std::regex("[02468]{6}")));
  }
}

TEST(UpdateCheckTest, TheRequestCarriesTheAppIdAndAFreshSuffix) {
  const std::string tag = UniqueTag("update-request");
  // The tag groups this test's requests on the server, so RecordedRequests returns only these two.
  const std::string base = HttpTestServerUrl("/t/" + tag + CannedReplyPath(200, "{}"));
  std::set<std::string> suffixes;
  for (int i = 0; i < 2; ++i) {
    const Text url = UpdateRequestUrl(base, "10022");
    // The last 10 characters are the random suffix, five lower-case letters then five digits; two
    // set entries mean the two URLs differed.
    suffixes.insert(url.substr(url.size() - 10));
    // The reply is not used; only the requests the server records are checked.
    FetchUpdateReply(url);
  }
  const std::vector<std::string> requests = RecordedRequests(tag);
  ASSERT_EQ(requests.size(), 2u);
  // Each request line must be a GET of api.php with act=ini, the app id and a fresh suffix over
  // HTTP/1.1; only the text up to the first CRLF is matched.
  const std::regex line("GET /t/" + tag +
                        "/reply/200/7b7d/api\\.php\\?act=ini&app=10022&[a-z]{5}[0-9]{5} HTTP/1\\.1\r\n.*",
                        std::regex::extended);
  for (const std::string& request : requests) {
    EXPECT_TRUE(std::regex_match(request.substr(0, request.find("\r\n") + 2), line)) << request;
  }
  EXPECT_EQ(suffixes.size(), 2u);
}

// Parts compare as numbers, so "2.10" beats "2.9" and a trailing ".0" counts as equal; spaces, a V
// or a minus, an empty part, an empty running version or the overflowing "99999999999" all give 0.
TEST(UpdateCheckTest, OnlyAStrictlyNewerDottedVersionIsNewer) {
  const struct {
    const char* announced;
    const char* running;
    int newer;
  } cases[] = {
      {"2.4", "2.3", 1},   {"2.10", "2.9", 1},  {"3", "2.3", 1},       {"2.3.1", "2.3", 1},
      {"2.3", "2.3", 0},   {"2.3.0", "2.3", 0}, {"2.2", "2.3", 0},     {"1.99", "2.3", 0},
      {"2.9", "2.10", 0},  {"", "2.3", 0},      {"V2.4", "2.3", 0},    {"2.4 ", "2.3", 0},
      {" 2.4", "2.3", 0},  {"2..4", "2.3", 0},  {"2.4.", "2.3", 0},    {"-2.4", "2.3", 0},
      {"2.4", "", 0},      {"99999999999.0", "2.3", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNewerVersion(c.announced, c.running), c.newer) << c.announced << " vs " << c.running;
  }
}

class UpdateCheckAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // InitGlobals sets up the App that TheApp returns, and TearDown frees it again.
    InitGlobals();
    TheApp().appVersion = "2.3";
    TheApp().apiAppId = "10022";
  }
  void TearDown() override { FreeGlobals(); }
};

TEST_F(UpdateCheckAppTest, OnlyANewerVersionWithAnAddressIsOffered) {
  const struct {
    const char* name;
    std::string base;
    const char* version;
    int reached;
    // "no address" still stores "2.4" but counts as unreached; a numeric 2.5 is kept as "2.5"; a
    // malformed body, status 500, an empty body or a missing msg all leave the version empty and
    // reached at 0.
    int announced;
  } cases[] = {
      {"same version", CannedReplyPath(200, R"({"msg":{"app_bb":"2.3","app_nurl":"http://h/n.exe"}})"),
       "2.3", 1, 0},
      {"older version", CannedReplyPath(200, R"({"msg":{"app_bb":"2.2","app_nurl":"http://h/n.exe"}})"),
       "2.2", 1, 0},
      {"no address", CannedReplyPath(200, R"({"msg":{"app_bb":"2.4","app_nurl":""}})"), "2.4", 0, 0},
      {"no msg", CannedReplyPath(200, R"({"app_bb":"2.4","app_nurl":"http://h/n.exe"})"), "", 0, 0},
      {"malformed", CannedReplyPath(200, R"({"msg":{"app_bb":"2.4","app_nurl":"http://h/n.exe")"), "", 0, 0},
      {"status 500", CannedReplyPath(500, R"({"msg":{"app_bb":"2.4","app_nurl":"http://h/n.exe"}})"), "", 0, 0},
      {"empty body", CannedReplyPath(200, ""), "", 0, 0},
      {"number version", CannedReplyPath(200, R"({"msg":{"app_bb":2.5,"app_nurl":"http://h/n.exe"}})"),
       "2.5", 1, 1},
      {"newer", CannedReplyPath(200, R"({"msg":{"app_bb":"2.4","app_nurl":"http://h/n.exe","app_nshow":1}})"),
       "2.4", 1, 1},
  };
  App& app = TheApp();
  for (const auto& c : cases) {
    app.apiBaseUrl = HttpTestServerUrl(c.base);
    // Setting "stale" first shows that every case overwrites both fields, even when the fetch
    // fails.
    app.latestVersion = "stale";
    app.updateUrl = "stale";
    // RunUpdateCheck returns 1 even when the fetch fails; the failure shows only in the fields.
    ASSERT_EQ(RunUpdateCheck(app), 1) << c.name;
    EXPECT_EQ(app.latestVersion, c.version) << c.name;
    EXPECT_EQ(app.serverReached, c.reached) << c.name;
    EXPECT_EQ(UpdateAnnounced(app), c.announced) << c.name;
  }
}

TEST_F(UpdateCheckAppTest, ARefusedConnectionOffersNothing) {
  App& app = TheApp();
  // Port 1 refuses the connection at once; reached drops back to 0 and both fields are cleared.
  app.apiBaseUrl = "http://127.0.0.1:1";
  app.serverReached = 1;
  ASSERT_EQ(RunUpdateCheck(app), 1);
  EXPECT_EQ(app.serverReached, 0);
  EXPECT_EQ(app.latestVersion, "");
  EXPECT_EQ(app.updateUrl, "");
  EXPECT_EQ(UpdateAnnounced(app), 0);
}

TEST_F(UpdateCheckAppTest, TheThreadFillsOnlyItsOwnCheck) {
  App& app = TheApp();
  const RunningUpdateCheck running = StartUpdateCheck(HttpTestServerUrl(
      CannedReplyPath(200, R"({"msg":{"app_bb":"3.0","app_nurl":"http://h/%E4.exe"}})")));
  ASSERT_TRUE(running.thread);
  ASSERT_EQ(WaitForSingleObject(running.thread.get(), 60000), WAIT_OBJECT_0);
  EXPECT_EQ(running.check->reply.latestVersion, "3.0");
  EXPECT_EQ(running.check->reply.updateUrl, "http://h/%E4.exe");
  EXPECT_EQ(running.check->reply.serverReached, 1);
  // The thread's result lives only in running.check; the App's fields are untouched.
  EXPECT_EQ(app.latestVersion, "");
  EXPECT_EQ(app.serverReached, 0);
}

// A request that needs a system DLL the system does not have.
UpdateReply FetchNeedingAnAbsentDll(const Text&) {
  // Calling a function from a DLL the system lacks fails while the DLL is loaded, so the return
  // below is never reached.
  TovikAbsentFunction(1);
  return {.latestVersion = "9.9", .updateUrl = "http://h/n.exe", .serverReached = 1};
}

TEST_F(UpdateCheckAppTest, ADllTheCheckCannotLoadFailsTheCheckAndTheProgramGoesOn) {
  App& app = TheApp();
  app.serverReached = 1;
  app.latestVersion = "stale";
  // Without the failure hook the delay-load helper's exception ends this process (Wine ends
  // the thread alone, with the exception's code).
  ASSERT_EQ(RunUpdateCheck(app, &FetchNeedingAnAbsentDll), 1);
  // The failed load ends up as an unreached check with empty fields.
  EXPECT_EQ(app.serverReached, 0);
  EXPECT_EQ(app.latestVersion, "");
  EXPECT_EQ(app.updateUrl, "");
  EXPECT_EQ(UpdateAnnounced(app), 0);
  const RunningUpdateCheck running = StartUpdateCheck("http://h/", &FetchNeedingAnAbsentDll);
  ASSERT_TRUE(running.thread);
  ASSERT_EQ(WaitForSingleObject(running.thread.get(), 60000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(running.thread.get(), &code);
  // On the thread, the failure hook ends the thread with ERROR_MOD_NOT_FOUND as its exit code.
  EXPECT_EQ(code, static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << "the hook ended the thread";
  EXPECT_EQ(running.check->reply.serverReached, 0);
}

// A request the test holds until it lets it go.
HANDLE g_answerNow = nullptr;
// Counts the held fetches that went on after the event was set.
LONG g_fetchesDone = 0;
UpdateReply HeldFetch(const Text&) {
  // The event is manual-reset, so a single SetEvent releases every fetch waiting on it.
  WaitForSingleObject(g_answerNow, 60000);
  InterlockedIncrement(&g_fetchesDone);
  return {.latestVersion = "9.9", .updateUrl = "http://h/n.exe", .serverReached = 1};
}

TEST_F(UpdateCheckAppTest, AProgramEndingDuringTheCheckNeitherWaitsNorIsWrittenInto) {
  g_answerNow = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_fetchesDone = 0;
  // The close arrives while the request is out: the wait gives up and leaves the WM_QUIT.
  PostQuitMessage(0);
  // RunUpdateCheck returns 0 when its wait ends on the quit message; the fetch is still held, so
  // the count stays 0.
  EXPECT_EQ(RunUpdateCheck(TheApp(), &HeldFetch), 0);
  EXPECT_EQ(g_fetchesDone, 0);
  MSG quit;
  // The quit message is left in the queue, so the program's own message loop still ends.
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(TheApp().serverReached, 0);

  // A check left running while the globals go and come back writes only into its own state.
  RunningUpdateCheck running = StartUpdateCheck("http://h/", &HeldFetch);
  ASSERT_TRUE(running.thread);
  // The globals are freed and made again while the thread's fetch is still held.
  FreeGlobals();
  InitGlobals();
  TheApp().latestVersion = "fresh";
  SetEvent(g_answerNow);
  ASSERT_EQ(WaitForSingleObject(running.thread.get(), 60000), WAIT_OBJECT_0);
  EXPECT_EQ(running.check->reply.latestVersion, "9.9");
  EXPECT_EQ(TheApp().latestVersion, "fresh");
  EXPECT_EQ(TheApp().updateUrl, "");
  EXPECT_EQ(TheApp().serverReached, 0);
  // The first check's thread ends too, on its own state.
  EXPECT_TRUE(PumpUntil([] { return g_fetchesDone == 2; }, 60000));
  CloseHandle(g_answerNow);
}

}  // namespace
}  // namespace tovik::test
