// The update check and the updater of the real Tovik.exe against the loopback server: whatever
// the service answers, the user ends up with a working main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/tovik_process.h"
#include "tests/support/http_test_server.h"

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
    TovikProcess tovik;
    ASSERT_TRUE(tovik.Start()) << c.name;
    const HWND window = tovik.WaitForMainWindow();
    ASSERT_NE(window, nullptr) << c.name;
    ASSERT_EQ(WaitForRequests(tag, 1, 20000).size(), 1u) << c.name;
    // Nothing is downloaded: a second request would come within moments of the answer.
    const std::vector<std::string> requests = WaitForRequests(tag, 2, 1500);
    ASSERT_EQ(requests.size(), 1u) << c.name << ": the check only, nothing downloaded";
    EXPECT_TRUE(MainWindowShown(window)) << c.name;
    EXPECT_EQ(requests[0].rfind("GET /t/" + tag + "/reply/", 0), 0u) << requests[0];
    EXPECT_NE(requests[0].find("/api.php?act=ini&app=10022&"), std::string::npos) << requests[0];
  }
}

TEST_F(UpdateE2eTest, ARefusedConnectionLeavesTheMainWindowUp) {
  UpdateServiceAddress service("http://127.0.0.1:1");
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  // The check gives up at once; the window stays up and the program runs on.
  PollUntil([] { return false; }, 1500);
  EXPECT_TRUE(MainWindowShown(window));
  EXPECT_TRUE(tovik.Running());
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

}  // namespace
}  // namespace tovik::e2e
