/*
 * Checks the ToolTip wrapper against a real tooltips_class32 window, reading results back through
 * the tooltip's own messages (tool info, hit tests, colours, width) instead of through the
 * wrapper's getters. The fixture gives each test a shown 300 by 200 popup owner. The owner's
 * window procedure answers text requests with a fixed string and logs the asked ids in a static
 * list that SetUp clears. Tests cover creation styles, tool edits, recreation, destruction, copy
 * and move ownership, and callback text.
 */
#include "ui/controls/tooltip.h"

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/support/gui.h"
#include "tests/ui/controls/tool_query.h"

namespace tovik::test {
namespace {

// What the owner window heard of the tooltip: the ids it was asked texts for.
std::vector<UINT_PTR>& TextRequests() {
  // A function-local static lets the window procedure, which cannot reach the fixture, share one
  // list with the tests.
  static std::vector<UINT_PTR> requests;
  return requests;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TTN_GETDISPINFOA) {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
      TextRequests().push_back(header->idFrom);
      // Static storage keeps the string alive after the procedure returns, when the tooltip reads
      // it through lpszText.
      static char answer[] = "从主人来";
      info->lpszText = answer;
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class ToolTipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextRequests().clear();
    ASSERT_NE(owner.handle(), nullptr);
    ShowWindow(owner.handle(), SW_SHOWNORMAL);
    PumpFor(20);
  }

  // The tool the tooltip would show for the mouse at (x, y) of the owner's client area; 0 for
  // none. The tooltip decides with this same hit test when the mouse rests there.
  static UINT_PTR ToolAt(const ToolTip& tip, HWND owner, int x, int y) {
    TTHITTESTINFOA hit = {};
    hit.hwnd = owner;
    hit.pt = {x, y};
    // TTM_HITTESTA fills hit.ti only when the point lies in one of the owner's tools and returns
    // zero otherwise, which becomes 0 here.
    hit.ti.cbSize = TTTOOLINFOA_V1_SIZE;
    if (!SendMessageA(tip.Handle(), TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hit))) return 0;
    return hit.ti.uId;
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
    // ColoursReachTheTipWindow reads this 600 back as the previous width that SetMaxWidth returns.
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
  // TTF_SUBCLASS lets the tooltip watch the owner's mouse messages itself; without TTF_IDISHWND
  // the id is a plain number, not a window handle.
  EXPECT_FALSE(tool->flags & TTF_IDISHWND);
}

TEST_F(ToolTipTest, AddToolWithoutRectCoversTheClientAreaOfThatMoment) {
  ToolTip tip;
  tip.Create(owner.handle());
  tip.AddTool(std::nullopt, "整个窗口", 1);
  // The owner grows after AddTool, yet the rect stays 300 by 200, because it was copied from the
  // client area when the tool was added.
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
  // The tooltip itself no longer knows id 3, so RemoveTool reached the window, not only the count.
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
  // Between Destroy and the next Create there is no window, so calls are dropped or answer zero,
  // and the object stays reusable.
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
    // The window follows the move, so it survives until moved leaves the block, where the check
    // below sees it gone.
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

TEST_F(ToolTipTest, AZeroRectCoversNothingUntilTheRectIsSet) {
  ToolTip tip;
  tip.Create(owner.handle());
  tip.AddTool(RECT{}, "提示", 5);
  // RECT{} has zero width and height, so no point hits it, not even the origin.
  EXPECT_EQ(ToolAt(tip, owner.handle(), 0, 0), 0u);
  EXPECT_EQ(ToolAt(tip, owner.handle(), 40, 30), 0u);
  tip.SetToolRect(5, RECT{20, 10, 80, 60});
  EXPECT_EQ(ToolAt(tip, owner.handle(), 40, 30), 5u);
  // x = 90 lies past the right edge 80, at the same height that hit at x = 40.
  EXPECT_EQ(ToolAt(tip, owner.handle(), 90, 30), 0u);
}

TEST_F(ToolTipTest, CallbackToolAsksTheOwnerForItsText) {
  ToolTip tip;
  tip.Create(owner.handle());
  tip.AddCallbackTool(RECT{0, 0, 300, 200}, 9);
  char text[64] = {};
  TOOLINFOA info = {};
  info.cbSize = TTTOOLINFOA_V1_SIZE;
  info.hwnd = owner.handle();
  info.uId = 9;
  info.lpszText = text;
  // TTM_GETTEXTA takes the buffer size in wParam; for a callback tool the tooltip sends
  // TTN_GETDISPINFOA to OwnerProc, which logs id 9 and supplies the string.
  SendMessageA(tip.Handle(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
  ASSERT_FALSE(TextRequests().empty());
  EXPECT_EQ(TextRequests().back(), 9u);
  EXPECT_STREQ(text, "从主人来");
}

}  // namespace
}  // namespace tovik::test
