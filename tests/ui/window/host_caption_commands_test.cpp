// Caption commands by their tip texts: handlers first, the library's action when there is none
// or it answered 0, nothing of close, minimise, maximise or restore while blocked.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/window/compose_fixture.h"

namespace tovik {
namespace {

// A static log for the function-pointer handlers; SetUp clears it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// The value that every close, minimise and maximise handler returns. Nonzero means the handler did
// the work, so the default action is skipped.
LRESULT g_answer = 0;

LRESULT CALLBACK OnClose(HWND) {
  Calls().push_back("close");
  return g_answer;
}
LRESULT CALLBACK OnMinimize(HWND) {
  Calls().push_back("minimize");
  return g_answer;
}
// maximize is 1 for maximise and 0 for restore, as the log in
// MaximiseAndRestoreTellTheHandlerTheDirectionAndKeepTheItem shows.
LRESULT CALLBACK OnMaximize(HWND, INT_PTR maximize) {
  Calls().push_back("maximize " + std::to_string(maximize));
  return g_answer;
}
LRESULT CALLBACK OnSkin(HWND) {
  Calls().push_back("skin");
  return 0;
}
LRESULT CALLBACK OnMenu(HWND) {
  Calls().push_back("menu");
  return 0;
}

class CaptionCommandTest : public test::ComposeFixture {
 protected:
  void SetUp() override {
    ComposeFixture::SetUp();
    Calls().clear();
    // Reset so that every test starts with handlers answering 0.
    g_answer = 0;
  }
  HostWindow& Host() {
    return MakeHost({.left = 20, .top = 20, .width = 240, .height = 160, .layered = 0,
                     .showCaption = 0, .style = WS_POPUP});
  }
  // Pumps messages for up to 300 ms until the window is gone; false means the window survived.
  static bool Closed(HWND window) {
    return test::PumpUntil([window] { return !IsWindow(window); }, 300);
  }
};

TEST_F(CaptionCommandTest, CloseAndMinimiseRunUnlessTheHandlerDidTheWork) {
  struct Case {
    const char* command;
    bool withHandler;
    LRESULT answer;
    bool defaultRuns;
  };
  // Any nonzero answer skips the default action, whether 1 for close or 2 for minimise. An answer
  // of 0 lets the action run, just as having no handler does.
  const Case cases[] = {
      {"关闭", false, 0, true},   {"关闭", true, 1, false},   {"关闭", true, 0, true},
      {"最小化", false, 0, true}, {"最小化", true, 2, false}, {"最小化", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.withHandler ? " handler " : " none ") +
                 std::to_string(c.answer));
    Calls().clear();
    g_answer = c.answer;
    // A new host for each case, because a closed or minimised window cannot serve the next one.
    HostWindow& host = Host();
    const HWND window = host.State().binding.hwnd;
    if (c.withHandler) host.SetCaptionHandlers({.minimize = &OnMinimize, .close = &OnClose});
    // The command answers 1 for a registered window, whatever the handler returned.
    EXPECT_EQ(host.RunCaptionCommand(c.command, 5), 1);
    const bool isClose = std::string(c.command) == "关闭";
    EXPECT_EQ(Calls().size(), c.withHandler ? 1u : 0u);
    if (isClose) {
      EXPECT_EQ(Closed(window), c.defaultRuns);
    } else {
      EXPECT_EQ(IsIconic(window) != 0, c.defaultRuns);
      EXPECT_EQ(host.IsMinimized(), c.defaultRuns ? 1 : 0);
    }
  }
}

TEST_F(CaptionCommandTest, MaximiseAndRestoreTellTheHandlerTheDirectionAndKeepTheItem) {
  HostWindow& host = Host();
  const HWND window = host.State().binding.hwnd;
  host.SetCaptionHandlers({.maximize = &OnMaximize});
  // The item number given with maximise and with restore, 3 and then 4, is stored as maximizeItem.
  host.RunCaptionCommand("最大化", 3);
  EXPECT_EQ(host.State().caption.maximizeItem, 3);
  EXPECT_TRUE(IsZoomed(window));  // the handler answered 0
  host.RunCaptionCommand("还原", 4);
  EXPECT_EQ(host.State().caption.maximizeItem, 4);
  EXPECT_FALSE(IsZoomed(window));
  // From here the handler claims the work, so no maximise happens and the host still reads as not
  // maximised.
  g_answer = 1;
  host.RunCaptionCommand("最大化", 3);
  EXPECT_FALSE(IsZoomed(window));
  EXPECT_EQ(host.IsMaximized(), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"maximize 1", "maximize 0", "maximize 1"}));
}

TEST_F(CaptionCommandTest, BlockedCommandsDoNothingButSkinAndMenuStillCall) {
  HostWindow& host = Host();
  const HWND window = host.State().binding.hwnd;
  host.SetCaptionHandlers({.menu = &OnMenu, .skin = &OnSkin, .minimize = &OnMinimize,
                           .maximize = &OnMaximize, .close = &OnClose});
  host.SetCaptionCommandsBlocked(1);
  // Every text answers 1 while blocked, including one that names no command.
  for (const char* command : {"关闭", "最小化", "最大化", "还原", "换肤", "菜单", "别的"}) {
    EXPECT_EQ(host.RunCaptionCommand(command, 2), 1) << command;
  }
  // Only skin and menu reach their handlers; the close, minimise and maximise handlers are never
  // called.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"skin", "menu"}));
  EXPECT_EQ(host.State().caption.maximizeItem, 2);  // stored even while blocked
  EXPECT_FALSE(Closed(window));
  EXPECT_FALSE(IsIconic(window));
  EXPECT_FALSE(IsZoomed(window));
}

TEST_F(CaptionCommandTest, HandlerSetsReplaceAllFiveAndUnregisteredWindowsAnswerZero) {
  HostWindow& host = Host();
  const HWND window = host.State().binding.hwnd;
  host.SetCaptionHandlers({.menu = &OnMenu});
  // The second set replaces the first one whole, so no menu handler remains and the menu command
  // logs nothing.
  host.SetCaptionHandlers({.close = &OnClose});
  // The close handler now answers 1, so the window is not closed here.
  g_answer = 1;
  host.RunCaptionCommand("菜单", 1);
  host.RunCaptionCommand("关闭", 1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"close"}));

  host.CaptionHeight(30);
  EXPECT_EQ(host.CaptionHeight(0), 30);  // 0 only reads
  EXPECT_EQ(host.CaptionHeight(), 30);

  DestroyWindow(window);
  Calls().clear();
  // After DestroyWindow the host's window is no longer registered, so the command answers 0 and no
  // handler runs.
  EXPECT_EQ(host.RunCaptionCommand("关闭", 1), 0);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace tovik
