// The caption bar: its width and place for every mask and style, the frames and tips of its
// buttons, the maximise button turning into restore and back, and clicks reaching the commands.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_cursor.h"
#include "tests/ui/controls/test_control.h"
#include "tests/ui/controls/tool_query.h"

namespace tovik::test {
namespace {

using Frames = std::vector<int>;  // normal, hover, pressed, disabled

// Collects the tip text of every item, numbered from 1 to ItemCount, so a whole bar can be
// compared with one expected list in order.
std::vector<std::string> Tips(ButtonBar& bar) {
  std::vector<std::string> tips;
  for (int i = 1; i <= bar.ItemCount(); ++i) tips.push_back(bar.ItemTip(i));
  return tips;
}
// Returns the normal, hover, pressed and disabled frame indices of one item. A missing item gives
// an empty list, so a comparison with a four-entry list fails instead of dereferencing null.
Frames FramesOf(ButtonBar& bar, int item) {
  const ButtonBarItem* i = bar.Item(item);
  if (!i) return {};
  return {i->imageIndex, i->hoverImageIndex, i->pressedImageIndex, i->disabledImageIndex};
}

// A function-local static list, because the plain function-pointer handlers have no object to
// record into; SetUp empties it before each test.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// Only logs the call, then answers 0.
LRESULT CALLBACK OnMenu(HWND) {
  Calls().push_back("menu");
  return 0;
}

class CaptionBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    // Empties the window registry before the library starts, so each test begins with no
    // registered windows.
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  void TearDown() override {
    // Destroys only the windows that still exist, because some tests destroy their window
    // themselves.
    for (auto& host : hosts_) {
      if (IsWindow(host->State().binding.hwnd)) DestroyWindow(host->State().binding.hwnd);
    }
    hosts_.clear();
    WindowRegistry::Instance().Clear();
  }
  // A plain 300 x 200 window; `outlined` gives it a border of 2.
  HostWindow& Host(int buttons, int style, int outlined = 0, int layered = 0) {
    // Each host lives on the heap behind a unique_ptr, so a returned reference stays valid when
    // the vector grows for the next host in the same test.
    hosts_.push_back(std::make_unique<ProbeHost>());
    // Creates a 300 x 200 popup at 60,60 with no system caption. The mask and style go into the
    // look, which builds the caption bar during creation.
    hosts_.back()->Create(
        {.left = 60,
         .top = 60,
         .width = 300,
         .height = 200,
         .look = {.outlined = outlined, .captionButtons = buttons, .captionButtonStyle = style},
         .layered = layered,
         .showCaption = 0,
         .style = WS_POPUP});
    return *hosts_.back();
  }

 private:
  // Owns every host made by Host() until TearDown.
  std::vector<std::unique_ptr<ProbeHost>> hosts_;
};

TEST_F(CaptionBarTest, WidthPlaceButtonsAndLimitsForEachMaskAndStyle) {
  struct Case {
    int mask, style, outlined;
    int width;
    std::vector<std::string> tips;
    int maximizeItem;
  };
  // Read from these cases, the mask bits are 1 close, 2 maximise, 4 minimise, 8 menu and 16 skin,
  // and items run skin, menu, minimise, maximise, close. Each item is 28 wide, except close, which
  // is 42 in style 0 and 39 in style 1. So mask 31 in style 0 is 4 x 28 + 42 = 154, mask 6 is 2 x
  // 28 = 56, and 0x23 keeps only maximise and close, 28 + 39 = 67. A maximizeItem of 0 marks a
  // case with no maximise button.
  const Case cases[] = {
      {31, 0, 0, 154, {"换肤", "菜单", "最小化", "最大化", "关闭"}, 4},
      {31, 0, 1, 154, {"换肤", "菜单", "最小化", "最大化", "关闭"}, 4},
      {31, 1, 1, 151, {"换肤", "菜单", "最小化", "最大化", "关闭"}, 4},
      {6, 0, 0, 56, {"最小化", "最大化"}, 2},
      {1, 1, 0, 39, {"关闭"}, 0},
      {25, 0, 1, 98, {"换肤", "菜单", "关闭"}, 0},
      {0x23, 1, 0, 67, {"最大化", "关闭"}, 1},  // bits beyond the five are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mask " + std::to_string(c.mask) + " style " + std::to_string(c.style) +
                 " outlined " + std::to_string(c.outlined));
    // Each case makes its own host, and all of them live until TearDown.
    HostWindow& host = Host(c.mask, c.style, c.outlined);
    ButtonBar& bar = host.CaptionBar();
    ASSERT_EQ(bar.HasWindow(), 1);
    // The border is 2 when outlined and 0 otherwise, and it enters every placement check below.
    const int b = host.State().frame.borderWidth;
    EXPECT_EQ(b, c.outlined ? 2 : 0);
    const RECT rect = host.CaptionBarRect();
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, 21);
    // The bar hangs from the right edge: for width 154 and border 2, left = 300 − 154 − 2 + 2 =
    // 146; with no border it is 148.
    EXPECT_EQ(rect.left, 300 - c.width - b + 2);
    // Style 0 rises 2 above the border and style 1 rises 3, so an unoutlined style-0 bar starts at
    // −2 and an outlined style-1 bar at −1.
    EXPECT_EQ(rect.top, b - (c.style == 0 ? 2 : 3));
    EXPECT_EQ(Tips(bar), c.tips);
    // Checked only where the case has a maximise button.
    if (c.maximizeItem) {
      EXPECT_EQ(host.State().caption.maximizeItem, c.maximizeItem);
    }
    // Items sit side by side from the bar's left edge; close is the wide one.
    int x = 0;
    for (int i = 1; i <= bar.ItemCount(); ++i) {
      const RECT item = bar.ItemRect(i);
      // The close item is recognised by its tip text; every other item is 28 wide.
      const int expectedWidth = bar.ItemTip(i) == "关闭" ? (c.style == 0 ? 42 : 39) : 28;
      EXPECT_EQ(item.left, x) << "item " << i;
      EXPECT_EQ(item.right - item.left, expectedWidth) << "item " << i;
      x = item.right;
    }
    // The window cannot be made narrower than the bar plus both borders: an outlined style-0 bar
    // with all five buttons gives 154 + 2 x 2 = 158.
    EXPECT_EQ(host.State().size.minWidth, c.width + 2 * b);
    EXPECT_EQ(host.State().size.minHeight, 30);
    EXPECT_EQ(host.State().size.sizeLimitsOn, 1);
    // The bar comes first in the hit test.
    const WindowRecord* record = WindowRecordOf(host.State().binding.hwnd);
    // topmostControls is indexed from 1, and the bar has to be its first entry.
    ASSERT_GE(record->topmostControls.Count(), 1);
    EXPECT_EQ(record->topmostControls[1], bar.ControlIndex());
  }
}

TEST_F(CaptionBarTest, EachButtonShowsItsFramesOfTheStrip) {
  HostWindow& style0 = Host(31, 0);
  // Style 0 takes four frames per button from the strip. Frames 23 to 26 are not used here: they
  // are the maximise button's restore frames, checked in MaximiseButtonTurnsIntoRestoreAndBack.
  const std::vector<Frames> expected0 = {
      {6, 7, 8, 9}, {11, 12, 13, 14}, {15, 16, 17, 18}, {19, 20, 21, 22}, {27, 28, 29, 30}};
  // Style 1 has no disabled frames: a disabled button shows its normal one.
  HostWindow& style1 = Host(31, 1);
  // Style 1 runs the other way along its strip: the skin button's frames start at 16 and the close
  // button's at 1.
  const std::vector<Frames> expected1 = {
      {16, 17, 18, 16}, {13, 14, 15, 13}, {10, 11, 12, 10}, {4, 5, 6, 4}, {1, 2, 3, 1}};
  // Items are numbered from 1, while the expected vectors are indexed from 0.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(FramesOf(style0.CaptionBar(), i), expected0[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(FramesOf(style1.CaptionBar(), i), expected1[static_cast<size_t>(i - 1)]) << i;
  }
  // The bar's images are the strip's: 30 and 18 frames, 20 high.
  EXPECT_EQ(style0.CaptionBar().ItemImages().Count(), 30);
  EXPECT_EQ(style1.CaptionBar().ItemImages().Count(), 18);
  // Frame 27, the close button's normal frame, is 42 wide, which matches the close width of style
  // 0.
  EXPECT_EQ(style0.CaptionBar().ItemImages().ImageWidth(27), 42);
}

TEST_F(CaptionBarTest, MasksWithoutWidthRemoveTheBarOtherStylesOnlySetLimits) {
  HostWindow& host = Host(6, 0);
  const HWND window = host.State().binding.hwnd;
  // Mask 0 has no width, so the bar's window is removed, while the minimum width set at creation
  // stays at 56.
  host.RecreateCaptionButtons(0);
  EXPECT_EQ(host.CaptionBar().HasWindow(), 0);
  EXPECT_EQ(host.State().size.minWidth, 56);  // unchanged
  const RECT none = host.CaptionBarRect();
  // The OR of all four sides is 0 only when every side is 0.
  EXPECT_EQ(none.right | none.bottom | none.left | none.top, 0);

  host.RecreateCaptionButtons(1, 2);  // close only, in a style without a close width
  EXPECT_EQ(host.CaptionBar().HasWindow(), 0);
  EXPECT_EQ(host.State().size.minWidth, 56);

  host.RecreateCaptionButtons(13, 2);  // close, minimise, menu: 2 x 28 without the close
  EXPECT_EQ(host.CaptionBar().HasWindow(), 0);
  EXPECT_EQ(host.State().size.minWidth, 56);
  // The style is stored even though no bar was built for it.
  EXPECT_EQ(host.CaptionButtonStyle(), 2);

  // Style 1 has a close width, so this mask builds a one-item bar again.
  host.RecreateCaptionButtons(1, 1);
  EXPECT_EQ(host.CaptionBar().ItemCount(), 1);
  EXPECT_EQ(host.State().caption.maximizeItem, 2);  // kept from the first bar
  EXPECT_EQ(host.CaptionButtons(), 6);              // the mask given at creation

  // SetCaptionButtons rebuilds the bar with five items, yet the mask read back is still the one
  // given at creation.
  host.SetCaptionButtons(31, 0);
  EXPECT_EQ(host.CaptionBar().ItemCount(), 5);
  EXPECT_EQ(host.CaptionButtons(), 6);
  // The control index is kept to show that the call with no arguments builds no new bar.
  const int index = host.CaptionBar().ControlIndex();
  host.SetCaptionButtons();  // only a refresh
  EXPECT_EQ(host.CaptionBar().ControlIndex(), index);
  EXPECT_EQ(host.CaptionBar().ItemCount(), 5);

  // Once the window is gone, the bar rect reads back as zero.
  DestroyWindow(window);
  const RECT gone = host.CaptionBarRect();
  EXPECT_EQ(gone.right | gone.bottom, 0);
}

TEST_F(CaptionBarTest, MaximiseButtonTurnsIntoRestoreAndBack) {
  for (int style : {0, 1}) {
    SCOPED_TRACE(style);
    HostWindow& host = Host(31, style);
    ButtonBar& bar = host.CaptionBar();
    // Style 1 has no disabled frames, so the disabled slot of both maximise and restore is 4, the
    // normal maximise frame.
    const Frames maximise = style == 0 ? Frames{19, 20, 21, 22} : Frames{4, 5, 6, 4};
    const Frames restore = style == 0 ? Frames{23, 24, 25, 26} : Frames{7, 8, 9, 4};
    // For mask 31 the maximise button is item 4, so that is the item relabelled.
    host.Maximize();
    EXPECT_EQ(bar.ItemTip(4), "还原");
    EXPECT_EQ(FramesOf(bar, 4), restore);
    host.Restore();
    EXPECT_EQ(bar.ItemTip(4), "最大化");
    EXPECT_EQ(FramesOf(bar, 4), maximise);

    // Minimised from maximised and opened again from the taskbar: still "restore".
    host.Maximize();
    host.Minimize();
    // SC_RESTORE, sent while the window is minimised from maximised, brings back the maximised
    // state, so the button has to stay in its restore form.
    SendMessageA(host.State().binding.hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(host.IsMaximized(), 1);
    EXPECT_EQ(bar.ItemTip(4), "还原");
    EXPECT_EQ(FramesOf(bar, 4), restore);
  }
}

TEST_F(CaptionBarTest, AStaleMaximisePositionNeverRelabelsAnotherButton) {
  HostWindow& host = Host(6, 0);  // minimise, maximise: the maximise button is item 2
  host.RecreateCaptionButtons(25);  // skin, menu, close: item 2 is the menu now
  // maximizeItem still holds 2 from the first bar, and maximising must leave the menu item's tip
  // and frames as they are.
  host.Maximize();
  EXPECT_EQ(host.CaptionBar().ItemTip(2), "菜单");
  EXPECT_EQ(FramesOf(host.CaptionBar(), 2), (Frames{11, 12, 13, 14}));
}

TEST_F(CaptionBarTest, AClickOnAButtonRunsItsCommandAndHoverShowsItsTip) {
  HostWindow& host = Host(31, 0, 1);
  const HWND window = host.State().binding.hwnd;
  // A control made later covers the whole window; the bar still takes the mouse.
  TestControl cover;
  cover.Create(window, {.left = 0, .top = 0, .width = 300, .height = 200});
  // Only the menu handler is set, so the other buttons run the library's own actions.
  host.SetCaptionHandlers({.menu = &OnMenu});
  ButtonBar& bar = host.CaptionBar();
  // Gives an item's centre in window coordinates: item rects are relative to the bar, so the bar's
  // current left and top are added.
  auto centre = [&](int item) {
    const RECT barRect = host.CaptionBarRect();  // it moves when the window is maximised
    const RECT r = bar.ItemRect(item);
    return POINT{barRect.left + (r.left + r.right) / 2, barRect.top + (r.top + r.bottom) / 2};
  };
  FakeCursor cursor;
  ASSERT_TRUE(cursor.Installed());
  // A click is a move, a press and a release at the same point, each sent synchronously after the
  // fake cursor is moved there.
  auto click = [&](int item) {
    const POINT p = centre(item);
    cursor.MoveTo(window, p.x, p.y);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  };
  click(2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"menu"}));
  // The bar's tooltip tool is looked up under the bar's control index. Its rect is in window
  // coordinates, hence bar left plus item left.
  const auto tool = QueryTool(bar.Tip().Handle(), window, static_cast<UINT_PTR>(bar.ControlIndex()));
  ASSERT_TRUE(tool.has_value());
  EXPECT_EQ(tool->text, "菜单");
  EXPECT_EQ(tool->rect.left, host.CaptionBarRect().left + bar.ItemRect(2).left);

  // Item 4 is maximise; clicked a second time, now as restore, it unzooms the window.
  click(4);
  EXPECT_TRUE(IsZoomed(window));
  EXPECT_EQ(bar.ItemTip(4), "还原");
  click(4);
  EXPECT_FALSE(IsZoomed(window));
  click(5);
  // Messages are pumped for up to 2000 ms until the window no longer exists, instead of checking
  // once.
  EXPECT_TRUE(PumpUntil([window] { return !IsWindow(window); }, 2000));
}

TEST_F(CaptionBarTest, TheBarFollowsTheRightEdgeOnResizeAndLayeredModeChanges) {
  struct Case {
    int style, border;
    int left, top;  // for a window W wide and a bar w wide: left = W - w - border + ...
  };
  HostWindow& host = Host(31, 0);
  const HWND window = host.State().binding.hwnd;
  // With no border the bar sits flush with the edge: left = 400 − 154 = 246 and top is 0.
  MoveWindow(window, 60, 60, 400, 200, TRUE);
  EXPECT_EQ(host.CaptionBarRect().left, 400 - 154);
  EXPECT_EQ(host.CaptionBarRect().top, 0);

  // Style 0 with border 3 gives 400 − 154 − 3 + 2 = 245 and top 3 − 2 = 1. Style 1 with border 3
  // gives 400 − 151 − 3 + 2 = 248 and top 0. With border 0, left is W − w and top is 0 or −1, by
  // style.
  const Case cases[] = {{0, 0, 400 - 154, 0}, {0, 3, 400 - 154 - 1, 1},
                        {1, 3, 400 - 151 - 1, 0}, {1, 0, 400 - 151, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.border));
    host.RecreateCaptionButtons(31, c.style);
    // The border is written straight into the state with no resize, so the layered-mode switch has
    // to place the bar from it.
    host.State().frame.borderWidth = c.border;
    host.SetLayeredMode(1);
    EXPECT_EQ(host.CaptionBarRect().left, c.left);
    EXPECT_EQ(host.CaptionBarRect().top, c.top);
    host.SetLayeredMode(0);
    MoveWindow(window, 60, 60, 420, 200, TRUE);  // the resize places it the same way
    // The window is 20 wider, so the bar sits 20 further right.
    EXPECT_EQ(host.CaptionBarRect().left, c.left + 20);
    EXPECT_EQ(host.CaptionBarRect().top, c.top);
    // Back to 400 wide, so every case starts from the same width.
    MoveWindow(window, 60, 60, 400, 200, TRUE);
  }
}

TEST_F(CaptionBarTest, ASkinWithAnotherBorderMovesTheBarAtOnce) {
  SkinPainter thin;
  thin.SetColorMode(0xFF808080, {.borderWidth = 1});
  // This host is a local object created in layered mode with the thin skin, not one of the
  // fixture's hosts.
  HostWindow host;
  const HWND window =
      host.Create({.left = 60,
                   .top = 60,
                   .width = 400,
                   .height = 200,
                   .look = {.captionButtons = 31, .captionButtonStyle = 0, .skin = thin},
                   .layered = 1,
                   .showCaption = 0,
                   .style = WS_POPUP});
  ASSERT_NE(window, nullptr);
  struct Case {
    int style, skinBorder, left, top;  // border width = skin border - 1
  };
  // A skin border of 4 gives a border of 3: style 0 left = 400 − 154 − 3 + 2 = 245, top 1. A skin
  // border of 1 gives 0: left = 400 − 151 = 249, top −1.
  const Case cases[] = {{0, 4, 400 - 154 - 3 + 2, 3 - 2}, {1, 4, 400 - 151 - 3 + 2, 3 - 3},
                        {1, 1, 400 - 151, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.skinBorder));
    host.RecreateCaptionButtons(31, c.style);
    SkinPainter skin;
    skin.SetColorMode(0xFF808080, {.borderWidth = c.skinBorder});
    host.SetGeometry({.skin = &skin});  // no resize follows
    // The border read back is one less than the skin's: 3 for 4, 0 for 1.
    EXPECT_EQ(host.State().frame.borderWidth, c.skinBorder - 1);
    EXPECT_EQ(host.CaptionBarRect().left, c.left);
    EXPECT_EQ(host.CaptionBarRect().top, c.top);
  }
}

}  // namespace
}  // namespace tovik::test
