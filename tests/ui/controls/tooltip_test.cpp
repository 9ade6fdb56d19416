#include "ui/controls/tooltip.h"

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// What the owner window heard of the tooltip: the ids it was asked texts for.
std::vector<UINT_PTR>& TextRequests() {
  static std::vector<UINT_PTR> requests;
  return requests;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TTN_GETDISPINFOA) {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
      TextRequests().push_back(header->idFrom);
      static char answer[] = "从主人来";
      info->lpszText = answer;
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

struct ToolState {
  RECT rect;
  std::string text;
  UINT flags;
  HWND owner;
};

// Reads a tool back from the tooltip window itself.
std::optional<ToolState> QueryTool(HWND tip, HWND owner, UINT_PTR id) {
  char text[256] = {};
  TOOLINFOA info = {};
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  info.hwnd = owner;
  info.uId = id;
  info.lpszText = text;
  if (!SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info))) return std::nullopt;
  return ToolState{info.rect, text, info.uFlags, info.hwnd};
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextRequests().clear();
    ASSERT_NE(owner.handle(), nullptr);
    ShowWindow(owner.handle(), SW_SHOWNORMAL);
    PumpFor(20);
  }

  // Rests the mouse at (x, y) of the owner's client area the way the user would, and waits
  // until the tip is shown (or the time is up).
  bool HoverAndWaitForTip(const ToolTip& tip, int x, int y, DWORD timeoutMs = 2500) {
    POINT at = {x, y};
    ClientToScreen(owner.handle(), &at);
    SetCursorPos(at.x, at.y);
    SendMessageA(tip.Handle(), TTM_SETDELAYTIME, TTDT_INITIAL, 50);
    // One move: every further move would start the tooltip's waiting time again.
    PostMessageA(owner.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    return PumpUntil([&] { return IsWindowVisible(tip.Handle()) != FALSE; }, timeoutMs);
  }

  TestWindow owner{OwnerProc, WS_POPUP, 300, 200};
};

TEST_F(ToolTipTest, CreateMakesATopmostTipThatShowsForInactiveOwnersAndWrapsAt600) {
  for (bool balloon : {false, true}) {
    ToolTip tip;
    HWND window = tip.Create(owner.handle(), balloon);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(tip.Handle(), window);
    EXPECT_EQ(tip.OwnerWindow(), owner.handle());
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    EXPECT_EQ(lstrcmpiA(name, "tooltips_class32"), 0);
    EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    EXPECT_TRUE(style & TTS_ALWAYSTIP);
    EXPECT_EQ((style & TTS_BALLOON) != 0, balloon);
    EXPECT_EQ(SendMessageA(window, TTM_GETMAXTIPWIDTH, 0, 0), 600);
  }
}

TEST_F(ToolTipTest, AddToolRegistersRectTextAndIdOnTheOwner) {
  ToolTip tip;
  tip.Create(owner.handle());
  tip.AddTool(RECT{10, 20, 38, 40}, "关闭", 7);
  EXPECT_EQ(tip.ToolCount(), 1);
  auto tool = QueryTool(tip.Handle(), owner.handle(), 7);
  ASSERT_TRUE(tool);
  EXPECT_TRUE(SameRect(tool->rect, RECT{10, 20, 38, 40}));
  EXPECT_EQ(tool->text, "关闭");
  EXPECT_EQ(tool->owner, owner.handle());
  EXPECT_TRUE(tool->flags & TTF_SUBCLASS);
  EXPECT_FALSE(tool->flags & TTF_IDISHWND);
}

TEST_F(ToolTipTest, AddToolWithoutRectCoversTheClientAreaOfThatMoment) {
  ToolTip tip;
  tip.Create(owner.handle());
  tip.AddTool(std::nullopt, "整个窗口", 1);
  SetWindowPos(owner.handle(), nullptr, 0, 0, 500, 260, SWP_NOMOVE | SWP_NOZORDER);
  auto tool = QueryTool(tip.Handle(), owner.handle(), 1);
  ASSERT_TRUE(tool);
  EXPECT_TRUE(SameRect(tool->rect, RECT{0, 0, 300, 200}));
}

TEST_F(ToolTipTest, RectAndTextSettersChangeOnlyTheNamedTool) {
  ToolTip tip;
  tip.Create(owner.handle());
  tip.AddTool(RECT{}, "", 3);
  tip.AddTool(RECT{0, 0, 5, 5}, "其他", 4);
  tip.SetToolRect(3, RECT{28, 0, 56, 20});
  tip.SetToolText(3, "最小化");
  tip.SetToolText(99, "无此工具");  // never added: ignored
  auto changed = QueryTool(tip.Handle(), owner.handle(), 3);
  auto other = QueryTool(tip.Handle(), owner.handle(), 4);
  ASSERT_TRUE(changed && other);
  EXPECT_TRUE(SameRect(changed->rect, RECT{28, 0, 56, 20}));
  EXPECT_EQ(changed->text, "最小化");
  EXPECT_TRUE(SameRect(other->rect, RECT{0, 0, 5, 5}));
  EXPECT_EQ(other->text, "其他");
  EXPECT_EQ(tip.ToolCount(), 2);

  tip.RemoveTool(3);
  EXPECT_EQ(tip.ToolCount(), 1);
  EXPECT_FALSE(QueryTool(tip.Handle(), owner.handle(), 3));
  EXPECT_TRUE(QueryTool(tip.Handle(), owner.handle(), 4));
}

TEST_F(ToolTipTest, CreateAgainReplacesTheWindowAndItsTools) {
  ToolTip tip;
  HWND first = tip.Create(owner.handle());
  tip.AddTool(RECT{0, 0, 10, 10}, "旧", 1);
  HWND second = tip.Create(owner.handle());
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(tip.ToolCount(), 0);
}

TEST_F(ToolTipTest, WithoutAWindowEveryCallIsHarmlessAndAnswersZero) {
  ToolTip tip;
  tip.Destroy();  // none yet
  EXPECT_EQ(tip.Handle(), nullptr);
  HWND window = tip.Create(owner.handle());
  tip.Destroy();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(tip.Handle(), nullptr);
  tip.AddTool(RECT{0, 0, 1, 1}, "x", 1);
  EXPECT_EQ(tip.ToolCount(), 0);
  EXPECT_EQ(tip.SetMaxWidth(100), 0);
  EXPECT_EQ(tip.SetBackColor(RGB(1, 2, 3)), 0);
  EXPECT_NE(tip.Create(owner.handle()), nullptr);
}

TEST_F(ToolTipTest, TheWindowDiesWithItsOnlyOwnerObject) {
  HWND window = nullptr;
  {
    ToolTip tip;
    window = tip.Create(owner.handle());
    ToolTip copy = tip;  // a copy owns no window
    EXPECT_EQ(copy.Handle(), nullptr);
    EXPECT_EQ(copy.OwnerWindow(), owner.handle());
    {
      ToolTip another;
      another.Create(owner.handle());
      HWND anothers = another.Handle();
      another = tip;  // keeps its own window, gains none
      EXPECT_EQ(another.Handle(), anothers);
    }
    EXPECT_TRUE(IsWindow(window));
    ToolTip moved = std::move(tip);
    EXPECT_EQ(moved.Handle(), window);
    EXPECT_EQ(tip.Handle(), nullptr);
    EXPECT_TRUE(IsWindow(window));
  }
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(ToolTipTest, ColoursReachTheTipWindow) {
  ToolTip tip;
  tip.Create(owner.handle());
  tip.SetBackColor(RGB(10, 20, 30));
  tip.SetTextColor(RGB(200, 100, 50));
  EXPECT_EQ(SendMessageA(tip.Handle(), TTM_GETTIPBKCOLOR, 0, 0), RGB(10, 20, 30));
  EXPECT_EQ(SendMessageA(tip.Handle(), TTM_GETTIPTEXTCOLOR, 0, 0), RGB(200, 100, 50));
  EXPECT_EQ(tip.SetMaxWidth(300), 600);
}

TEST_F(ToolTipTest, AZeroRectShowsNothingUntilTheRectIsSet) {
  ToolTip tip;
  tip.Create(owner.handle());
  tip.AddTool(RECT{}, "提示", 5);
  EXPECT_FALSE(HoverAndWaitForTip(tip, 40, 30, 800));
  tip.SetToolRect(5, RECT{20, 10, 80, 60});
  ASSERT_TRUE(HoverAndWaitForTip(tip, 40, 30));
  char shown[64] = {};
  GetWindowTextA(tip.Handle(), shown, sizeof shown);
  EXPECT_STREQ(shown, "提示");
}

TEST_F(ToolTipTest, LineBreaksShowOnSeveralLines) {
  auto shownHeight = [&](const Text& text) {
    ToolTip tip;
    tip.Create(owner.handle());
    tip.AddTool(RECT{0, 0, 300, 200}, text, 1);
    EXPECT_TRUE(HoverAndWaitForTip(tip, 50, 50));
    RECT frame = {};
    GetWindowRect(tip.Handle(), &frame);
    return frame.bottom - frame.top;
  };
  const int one = shownHeight("第一行");
  const int two = shownHeight("第一行\r\n第二行");
  EXPECT_GT(two, one + one / 3);
}

TEST_F(ToolTipTest, CallbackToolAsksTheOwnerWhenItShows) {
  ToolTip tip;
  tip.Create(owner.handle());
  tip.AddCallbackTool(RECT{0, 0, 300, 200}, 9);
  ASSERT_TRUE(HoverAndWaitForTip(tip, 60, 60));
  ASSERT_FALSE(TextRequests().empty());
  EXPECT_EQ(TextRequests().back(), 9u);
  char shown[64] = {};
  GetWindowTextA(tip.Handle(), shown, sizeof shown);
  EXPECT_STREQ(shown, "从主人来");
}

}  // namespace
}  // namespace tovik::test
