/*
 * Tests ButtonBar through its public calls and through the mouse messages its host window
 * receives. ControlTest supplies the host `window`. Most tests build a bar of three items from a
 * six-image list whose first four images are solid colours, one per look, so a pixel read from the
 * bar's buffer DC tells which look an item shows. Clicks land in a static list that the fixture
 * clears, and tooltip state is read back with QueryTool. Mouse input is sent synchronously with
 * SendMessageA. LookBecomes pumps while dropping the real pointer's messages to the host.
 */
#include "ui/controls/button_bar.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/image_encoding.h"
#include "tests/ui/controls/test_control.h"
#include "tests/ui/controls/tool_query.h"

namespace tovik::test {
namespace {

// State colours of the test images, one per look, so a pixel tells which look an item shows.
constexpr COLORREF kNormal = RGB(200, 0, 0);
constexpr COLORREF kHover = RGB(0, 200, 0);
constexpr COLORREF kPressed = RGB(0, 0, 200);
constexpr COLORREF kDisabled = RGB(128, 128, 128);
// Used only by image 6 and by the replacement list, so seeing it means an item was modified or its
// images replaced.
constexpr COLORREF kOther = RGB(200, 200, 0);

Bytes SolidPng(int width, int height, COLORREF colour) {
  // COLORREF keeps red in the low byte, while GDI+ ARGB wants it in bits 16-23 with alpha on top,
  // so the channels are moved: RGB(200, 0, 0) becomes 0xFFC80000.
  const ARGB argb = 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) |
                    GetBValue(colour);
  GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) gdip::GdipBitmapSetPixel(bitmap, x, y, argb);
  }
  // Only the encoded bytes leave the function; the GDI+ bitmap is disposed right after.
  Bytes png = SaveImageToBytes(bitmap);
  gdip::GdipDisposeImage(bitmap);
  return png;
}

// Images 1-4: the four looks at 28 x 20; 5: a 42 x 20 image; 6: another colour.
ImageList StateImages() {
  // Images are numbered from 1 in the order added, which the look constants and LookItem rely on.
  ImageList list;
  for (COLORREF colour : {kNormal, kHover, kPressed, kDisabled}) {
    list.AddImage(SolidPng(28, 20, colour));
  }
  list.AddImage(SolidPng(42, 20, kNormal));
  list.AddImage(SolidPng(28, 20, kOther));
  return list;
}

ButtonBarItemSpec LookItem(const char* tip = "", std::int32_t userData = 0) {
  // Each look names its own image, 1 to 4, so Look() can tell normal, hover, pressed and disabled
  // apart by colour alone.
  return {.imageIndex = 1, .hoverImageIndex = 2, .pressedImageIndex = 3,
          .disabledImageIndex = 4, .tipText = tip, .userData = userData};
}

struct Click {
  HWND window;
  INT_PTR bar;
  INT_PTR item;
};
// Function-local static: RecordClick is a plain callback with no fixture object to write to.
std::vector<Click>& Clicks() {
  static std::vector<Click> clicks;
  return clicks;
}
LRESULT CALLBACK RecordClick(HWND window, INT_PTR bar, INT_PTR item) {
  Clicks().push_back({window, bar, item});
  return 0;
}

class ButtonBarTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Cleared for each test, since the static list outlives every fixture.
    Clicks().clear();
  }

  // A bar at (100, 40) of three look items 28 x 20, 4 pixels apart, tips 一 二 三.
  void MakeBar(std::int32_t checkMode = 0) {
    // 120 pixels leave room for 3 × 28 + 2 × 4 = 92 pixels of items. The returned index is what
    // clicks report as the bar and what RecordOf and QueryTool find the bar by.
    index = bar.Create(window, StateImages(),
                       {.left = 100, .top = 40, .width = 120, .height = 20, .spacing = 4,
                        .checkMode = checkMode});
    ASSERT_GE(index, 1);
    bar.InsertItem(LookItem("一", 1));
    bar.InsertItem(LookItem("二", 2));
    bar.InsertItem(LookItem("三", 3));
    bar.SetItemClickHandler(&RecordClick);
  }
  // The host point at the middle of an item.
  POINT Middle(std::int32_t item) {
    const RECT r = bar.ItemRect(item);
    // ItemRect is relative to the bar, so the bar's origin (100, 40) is added: item 2 spans 32-60
    // by 0-20, giving (146, 50).
    return {100 + (r.left + r.right) / 2, 40 + (r.top + r.bottom) / 2};
  }
  void Send(UINT message, POINT at, WPARAM keys = 0) {
    // Sent, not posted, so the bar has handled the message by the time Send returns. The point is
    // packed into lParam as client coordinates.
    SendMessageA(window, message, keys, MAKELPARAM(at.x, at.y));
  }
  void MoveTo(POINT at) { Send(WM_MOUSEMOVE, at); }
  void ClickAt(POINT down, POINT up) {
    // A move comes before each button message, as with a real mouse, so the release arrives after
    // the pointer has reached `up`.
    MoveTo(down);
    Send(WM_LBUTTONDOWN, down, MK_LBUTTON);
    MoveTo(up);
    Send(WM_LBUTTONUP, up);
  }
  // The look the bar's buffer shows in the middle of an item.
  COLORREF Look(std::int32_t item) {
    const RECT r = bar.ItemRect(item);
    // Reads the bar's off-screen buffer rather than the screen, so the window need not be visible
    // or on top.
    return GetPixel(RecordOf(index).bufferDc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Pumps until the item shows the colour. Synthetic moves leave the real cursor elsewhere, so
  // the system's leave tracking posts WM_MOUSELEAVE to the host at once: dropping it keeps the
  // simulated mouse where the test put it.
  bool LookBecomes(std::int32_t item, COLORREF colour) {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (Look(item) != colour) {
      if (GetTickCount64() >= deadline) return false;
      // Waits at most 20 ms for a message and then reads the pixel again, so a change that no
      // message wakes is still seen.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Tests in other processes move the one real pointer over this window too; its queued
        // moves must not override the simulated ones.
        const bool realMouse = msg.message == WM_MOUSELEAVE ||
                               (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
        // Only the host's mouse and leave messages are dropped; all other windows' messages and
        // all other kinds, timers included, are dispatched.
        if (realMouse && msg.hwnd == window) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    return true;
  }
  std::vector<std::int32_t> CheckedFlags() {
    std::vector<std::int32_t> flags;
    // Items are numbered from 1 to ItemCount().
    for (int i = 1; i <= bar.ItemCount(); ++i) flags.push_back(bar.IsItemChecked(i));
    return flags;
  }
  // The bar's tool is looked up by host window and bar index.
  std::optional<ToolState> Tool() { return QueryTool(bar.Tip().Handle(), window, index); }

  ButtonBar bar;
  std::int32_t index = 0;
};

TEST_F(ButtonBarTest, ItemsAreLaidOutAlongTheBarAndCentredAcrossIt) {
  struct Case {
    std::int32_t vertical, spacing, width, height;
    std::vector<std::int32_t> imageIndices;
    std::vector<RECT> expected;
  };
  // Along the bar, items follow each other with `spacing` between them. Across it, each item is
  // centred by (bar extent - item extent) / 2 in integers: (21 - 20) / 2 = 0, (30 - 20) / 2 = 5,
  // (40 - 28) / 2 = 6. Image 5 is 42 wide, so the second item of the second case runs from 32 to
  // 74.
  const std::vector<Case> cases = {
      // Half a pixel of centring is truncated away.
      {0, 0, 84, 21, {1, 1, 1}, {{0, 0, 28, 20}, {28, 0, 56, 20}, {56, 0, 84, 20}}},
      {0, 4, 120, 30, {1, 5}, {{0, 5, 28, 25}, {32, 5, 74, 25}}},
      {1, 2, 40, 60, {1, 1}, {{6, 0, 34, 20}, {6, 22, 34, 42}}},
  };
  for (const Case& c : cases) {
    ButtonBar subject;
    ASSERT_GE(subject.Create(window, StateImages(),
                             {.width = c.width, .height = c.height, .spacing = c.spacing,
                              .vertical = c.vertical}),
              1);
    for (std::int32_t image : c.imageIndices) subject.InsertItem({.imageIndex = image});
    ASSERT_EQ(subject.ItemCount(), static_cast<std::int32_t>(c.expected.size()));
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const RECT got = subject.ItemRect(static_cast<std::int32_t>(i + 1));
      EXPECT_TRUE(SameRect(got, c.expected[i]))
          << "vertical " << c.vertical << " item " << i + 1 << ": " << got.left << ","
          << got.top << "," << got.right << "," << got.bottom;
    }
    // Destroyed inside the loop so each case starts from a fresh bar on the same host.
    subject.Destroy();
  }
  // The fixture's bar was never created in this test, so any index gives an empty rect.
  EXPECT_TRUE(SameRect(bar.ItemRect(1), RECT{}));  // no such item
}

TEST_F(ButtonBarTest, AnOmittedSizeIsTheImageList) {
  const ImageList images = StateImages();
  ASSERT_GE(bar.Create(window, images), 1);
  // With no size given, the bar is as wide as the list's TotalWidth and as tall as its 20-pixel
  // images.
  EXPECT_EQ(bar.Width(std::nullopt), images.TotalWidth());
  EXPECT_EQ(bar.Height(std::nullopt), 20);
}

TEST_F(ButtonBarTest, InsertPositionsAppendInsertOrRefuse) {
  MakeBar();
  // A position of 0 or less is refused with 0 and adds nothing. A position past the end appends
  // and returns the new last index, 4. Position 2 inserts before the old item 2. No position
  // appends, returning 6.
  EXPECT_EQ(bar.InsertItem({.imageIndex = 1, .position = 0}), 0);
  EXPECT_EQ(bar.InsertItem({.imageIndex = 1, .position = -5}), 0);
  EXPECT_EQ(bar.ItemCount(), 3);
  EXPECT_EQ(bar.InsertItem({.imageIndex = 1, .position = 10, .userData = 4}), 4);
  EXPECT_EQ(bar.InsertItem({.imageIndex = 1, .position = 2, .userData = 5}), 2);
  EXPECT_EQ(bar.InsertItem({.imageIndex = 1, .userData = 6}), 6);
  std::vector<INT_PTR> order;
  for (int i = 1; i <= bar.ItemCount(); ++i) order.push_back(bar.ItemData(i));
  EXPECT_EQ(order, (std::vector<INT_PTR>{1, 5, 2, 3, 4, 6}));
  // Laid out again: the inserted item pushed the old second one along.
  EXPECT_EQ(bar.ItemRect(3).left, 64);
}

TEST_F(ButtonBarTest, OmittedItemFieldsComeFromTheNormalImage) {
  MakeBar();
  // Only the normal image is given, so the other looks copy it and the size is image 5's, 42 × 20.
  // `checked` is ignored because MakeBar set no check mode.
  ASSERT_EQ(bar.InsertItem({.imageIndex = 5, .checked = 1}), 4);
  const ButtonBarItem* item = bar.Item(4);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->hoverImageIndex, 5);
  EXPECT_EQ(item->pressedImageIndex, 5);
  EXPECT_EQ(item->disabledImageIndex, 5);
  EXPECT_EQ(item->width, 42);
  EXPECT_EQ(item->height, 20);
  EXPECT_EQ(item->checked, 0);  // no check mode
  // Index 99 names no image; the item is still added, with size 0 × 0.
  ASSERT_EQ(bar.InsertItem({.imageIndex = 99}), 5);
  EXPECT_EQ(bar.Item(5)->width, 0);
  EXPECT_EQ(bar.Item(5)->height, 0);
  // Items 0 and 9 do not exist: their tips read empty, data writes return 0, and nothing is
  // stored.
  EXPECT_EQ(bar.ItemTip(0), "");
  EXPECT_EQ(bar.ItemTip(2), "二");
  EXPECT_EQ(bar.SetItemData(9, 1), 0);
  EXPECT_EQ(bar.ItemData(9), 0);
}

TEST_F(ButtonBarTest, ItemDataHoldsAPointer) {
  MakeBar();
  static int anchor = 0;
  // INT_PTR is pointer-sized, so the whole address survives the round trip on 64-bit too.
  const auto address = reinterpret_cast<INT_PTR>(&anchor);
  ASSERT_EQ(bar.InsertItem({.imageIndex = 1, .userData = address}), 4);
  EXPECT_EQ(bar.ItemData(4), address);
  EXPECT_EQ(bar.SetItemData(1, address + 8), 1);
  EXPECT_EQ(bar.ItemData(1), address + 8);
}

TEST_F(ButtonBarTest, HitTestIncludesEdgesAndSkipsGapsAndDisabledItems) {
  MakeBar();
  // Disabling returns 1 for an existing item and 0 for item 4, which does not exist.
  ASSERT_EQ(bar.SetItemDisabled(3), 1);
  EXPECT_EQ(bar.SetItemDisabled(4), 0);
  struct Case {
    int x, y, item;
  };
  // Item 1 covers host x 100-128 and y 40-60, with the right and bottom edges inclusive. The gap
  // runs 128-132, y 61 is one row below, and item 3 spans 164-192 but is disabled.
  for (const Case& c : std::vector<Case>{{100, 40, 1},  // top-left corner
                                         {128, 60, 1},  // right and bottom edges
                                         {130, 50, 0},  // the gap
                                         {132, 50, 2},
                                         {150, 61, 0},  // below the items
                                         {170, 50, 0}}) {  // disabled item 3
    EXPECT_EQ(bar.ItemAtPoint(c.x, c.y), c.item) << c.x << "," << c.y;
  }
}

TEST_F(ButtonBarTest, TheItemUnderTheReleaseDecidesTheClick) {
  MakeBar();
  bar.SetItemDisabled(3);
  struct Case {
    std::int32_t pressOn;
    POINT releaseAt;
    INT_PTR reported;
  };
  const std::vector<Case> cases = {
      {1, Middle(1), 1},
      {1, Middle(2), 2},
      {2, POINT{130, 50}, 0},  // between items
      {1, Middle(3), 0},       // on a disabled item
  };
  // Whichever item was pressed, the item under the release is reported, or 0 over a gap or a
  // disabled item. Exactly one click is reported each time.
  for (const Case& c : cases) {
    Clicks().clear();
    ClickAt(Middle(c.pressOn), c.releaseAt);
    ASSERT_EQ(Clicks().size(), 1u) << "pressed on " << c.pressOn;
    EXPECT_EQ(Clicks()[0].window, window);
    EXPECT_EQ(Clicks()[0].bar, index);
    EXPECT_EQ(Clicks()[0].item, c.reported) << "pressed on " << c.pressOn;
    // The pressed state is cleared on release whatever was reported.
    EXPECT_EQ(bar.State().pressedItem, 0);
  }
}

TEST_F(ButtonBarTest, ExclusiveCheckFollowsClicksAndTheGivenFlag) {
  MakeBar(1);
  // In check mode 1 a click checks the clicked item and unchecks the rest, and a checked item is
  // drawn with its pressed image.
  ClickAt(Middle(2), Middle(2));
  EXPECT_EQ(CheckedFlags(), (std::vector<std::int32_t>{0, 1, 0}));
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_EQ(Clicks()[0].item, 2);
  EXPECT_EQ(Look(2), kPressed);
  EXPECT_EQ(Look(1), kNormal);

  ClickAt(Middle(3), Middle(3));
  EXPECT_EQ(CheckedFlags(), (std::vector<std::int32_t>{0, 0, 1}));
  EXPECT_EQ(Look(2), kNormal);

  // Unchecking one exclusively checks all the others.
  EXPECT_EQ(bar.SetItemChecked(2, 0, 1), 1);
  EXPECT_EQ(CheckedFlags(), (std::vector<std::int32_t>{1, 0, 1}));
  EXPECT_EQ(Look(1), kPressed);
  // Exclusive without a flag unchecks the item alone.
  bar.SetItemChecked(1, std::nullopt, 1);
  EXPECT_EQ(CheckedFlags(), (std::vector<std::int32_t>{0, 0, 1}));
  // Item 4 does not exist: 0 is returned and nothing changes.
  EXPECT_EQ(bar.SetItemChecked(4, 1, 1), 0);

  bar.SetItemChecked(1, 1);
  // UncheckItems(n) unchecks item n alone and returns 1 for an existing item, 0 for the missing
  // item 7. With no argument it clears every item.
  EXPECT_EQ(bar.UncheckItems(3), 1);
  EXPECT_EQ(CheckedFlags(), (std::vector<std::int32_t>{1, 0, 0}));
  EXPECT_EQ(bar.UncheckItems(7), 0);
  bar.SetItemChecked(2, 1);
  EXPECT_EQ(bar.UncheckItems(), 1);
  EXPECT_EQ(CheckedFlags(), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(Look(2), kNormal);
}

TEST_F(ButtonBarTest, WithoutCheckModeNothingIsChecked) {
  MakeBar(0);
  // Check mode 0 refuses every check: setting returns 0, clicks check nothing, and UncheckItems()
  // returns 0.
  EXPECT_EQ(bar.SetItemChecked(1, 1), 0);
  EXPECT_EQ(bar.IsItemChecked(1), 0);
  EXPECT_EQ(bar.UncheckItems(), 0);
  ClickAt(Middle(1), Middle(1));
  EXPECT_EQ(CheckedFlags(), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(ButtonBarTest, TooltipTextAndRectFollowTheHoveredItem) {
  MakeBar();
  auto tool = Tool();
  ASSERT_TRUE(tool);
  // Before any hover, the single tool has an empty rect and empty text, so no tip can show.
  EXPECT_TRUE(SameRect(tool->rect, RECT{}));  // nothing to show yet
  EXPECT_EQ(tool->text, "");

  MoveTo(Middle(2));
  tool = Tool();
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->text, "二");
  // The tool's rect is item 2's rect in host coordinates: x from 100 + 32 to 100 + 60, y from 40
  // to 60.
  EXPECT_TRUE(SameRect(tool->rect, RECT{132, 40, 160, 60}));

  MoveTo(Middle(3));
  tool = Tool();
  EXPECT_EQ(tool->text, "三");
  EXPECT_TRUE(SameRect(tool->rect, RECT{164, 40, 192, 60}));

  // Hiding the bar empties the rect but keeps the one tool registered.
  bar.Visible(0);
  tool = Tool();
  EXPECT_TRUE(SameRect(tool->rect, RECT{}));
  EXPECT_EQ(bar.Tip().ToolCount(), 1);
}

TEST_F(ButtonBarTest, LooksFollowHoverPressAndLeave) {
  MakeBar();
  // A disabled item shows image 4 at once, without a message pump.
  bar.SetItemDisabled(1);
  EXPECT_EQ(Look(1), kDisabled);
  EXPECT_EQ(Look(2), kNormal);

  MoveTo(Middle(2));
  // Hover changes are awaited with LookBecomes rather than read at once, since the look can fade
  // in steps. Item 2 returns to normal only after the move to item 3.
  EXPECT_TRUE(LookBecomes(2, kHover));
  MoveTo(Middle(3));
  EXPECT_TRUE(LookBecomes(3, kHover));
  EXPECT_TRUE(LookBecomes(2, kNormal));

  // Presses and releases show at once.
  Send(WM_LBUTTONDOWN, Middle(3), MK_LBUTTON);
  EXPECT_EQ(Look(3), kPressed);
  Send(WM_LBUTTONUP, Middle(3));
  EXPECT_EQ(Look(3), kHover);

  // (300, 200) lies outside the bar's 120 × 20 area at (100, 40), so hover ends and lastHoverItem
  // drops to 0.
  MoveTo(POINT{300, 200});  // off the bar
  EXPECT_TRUE(LookBecomes(3, kNormal));
  EXPECT_EQ(bar.State().lastHoverItem, 0);
  EXPECT_EQ(Look(1), kDisabled);  // never hovered
}

TEST_F(ButtonBarTest, ModifyKeepsTheSizeAndRetitlesTheTool) {
  MakeBar();
  // Item 4 does not exist, so 0. Modifying item 2 sets its normal image to 6 and its tip, and the
  // host's tool takes the new text at once; fields not given, such as the hover image, keep their
  // values.
  EXPECT_EQ(bar.ModifyItem(4, {.tipText = "x"}), 0);
  ASSERT_EQ(bar.ModifyItem(2, {.imageIndex = 6, .tipText = "还原"}), 1);
  EXPECT_EQ(bar.ItemTip(2), "还原");
  EXPECT_EQ(Tool()->text, "还原");
  EXPECT_EQ(Look(2), kOther);
  EXPECT_EQ(bar.Item(2)->hoverImageIndex, 2);  // not given: kept
  ASSERT_EQ(bar.ModifyItem(3, {.imageIndex = 5}), 1);
  // The item keeps its 28-pixel width even though image 5 is 42 wide.
  EXPECT_EQ(bar.Item(3)->width, 28);  // a wider image does not widen the item

  // Deleting item 1 renumbers the rest: the old item 2 becomes item 1 at offset 0, and index 3 no
  // longer exists.
  ASSERT_EQ(bar.DeleteItem(1), 1);
  EXPECT_EQ(bar.DeleteItem(3), 0);
  EXPECT_EQ(bar.ItemCount(), 2);
  EXPECT_EQ(bar.ItemTip(1), "还原");
  EXPECT_EQ(bar.ItemRect(1).left, 0);
}

TEST_F(ButtonBarTest, ReplacingTheImagesRepaintsTheItems) {
  MakeBar();
  ImageList other;
  for (int i = 0; i < 4; ++i) other.AddImage(SolidPng(16, 16, kOther));
  // ItemImages(list) replaces the list and returns the one now held: four 16 × 16 kOther images.
  // Items keep their indices and their 28-pixel width, so item 1 shows image 1 of the new list.
  const ImageList now = bar.ItemImages(other);
  EXPECT_EQ(now.Count(), 4);
  EXPECT_EQ(Look(1), kOther);
  EXPECT_EQ(bar.Item(1)->width, 28);
  EXPECT_EQ(bar.ItemImages().Count(), 4);
}

// A deferred bar makes its tooltip when prepared or at the first mouse move, with the same
// tool as a bar that made it at once.
TEST_F(ButtonBarTest, ADeferredTooltipComesWhenPreparedOrWithTheMouse) {
  // Runs once with PrepareTip and once relying on the mouse move alone. Either way the tip is
  // created once, and its tool carries the text set before the window existed.
  for (const bool prepared : {true, false}) {
    SCOPED_TRACE(prepared ? "prepared" : "mouse");
    ButtonBar late;
    const std::int32_t at = late.Create(window, StateImages(),
                                        {.left = 100, .top = 40, .width = 120, .height = 20,
                                         .spacing = 4, .deferTip = true});
    ASSERT_GE(at, 1);
    late.InsertItem(LookItem("一", 1));
    late.ModifyItem(1, {.tipText = "最大化"});  // before the window: kept for it
    EXPECT_EQ(late.Tip().Handle(), nullptr);
    if (prepared) late.PrepareTip();
    // (114, 50) lies inside item 1, host x 100-128.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(114, 50));
    const HWND tip = late.Tip().Handle();
    ASSERT_NE(tip, nullptr);
    const auto tool = QueryTool(tip, window, static_cast<UINT_PTR>(at));
    ASSERT_TRUE(tool.has_value());
    EXPECT_EQ(tool->text, "最大化");
    EXPECT_TRUE(SameRect(tool->rect, RECT{100, 40, 128, 60}));
    // A second PrepareTip keeps the same window and adds no tool.
    late.PrepareTip();  // once
    EXPECT_EQ(late.Tip().Handle(), tip);
    EXPECT_EQ(late.Tip().ToolCount(), 1);
    late.Destroy();
    // Destroy also destroys the tooltip window the bar made.
    EXPECT_FALSE(IsWindow(tip));
  }
}

TEST_F(ButtonBarTest, DestroyingTheBarTakesItsTooltipWindow) {
  MakeBar();
  const HWND tip = bar.Tip().Handle();
  ASSERT_TRUE(IsWindow(tip));
  // Destroy takes the tip window and the items, leaving the bar empty with no tip handle.
  bar.Destroy();
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_EQ(bar.ItemCount(), 0);
  EXPECT_EQ(bar.Tip().Handle(), nullptr);
}

TEST_F(ButtonBarTest, AnExistingBarIsNotMadeAgain) {
  MakeBar();
  const HWND tip = bar.Tip().Handle();
  // Create on an existing bar returns the same index and ignores the new empty list: the six
  // images and the tooltip stay.
  EXPECT_EQ(bar.Create(window, ImageList()), index);
  EXPECT_EQ(bar.Tip().Handle(), tip);
  EXPECT_EQ(bar.ItemImages().Count(), 6);
}

TEST_F(ButtonBarTest, ACopyKeepsTheItemsButNotTheTooltipWindow) {
  MakeBar();
  const HWND tip = bar.Tip().Handle();
  {
    // The copy has the items, tips and images but no tooltip window or buffer DC. Destroying it at
    // the end of the block leaves the original's tooltip alive and working.
    ButtonBar copy = bar;
    EXPECT_EQ(copy.ItemCount(), 3);
    EXPECT_EQ(copy.ItemTip(2), "二");
    EXPECT_EQ(copy.ItemImages().Count(), 6);
    EXPECT_EQ(copy.Tip().Handle(), nullptr);
    EXPECT_EQ(copy.State().bufferDc, nullptr);
  }
  EXPECT_TRUE(IsWindow(tip));
  MoveTo(Middle(1));
  EXPECT_EQ(Tool()->text, "一");
}

// Draw parameters seen by a custom-draw routine offered each operation.
std::vector<std::pair<std::int32_t, std::string>>& SeenParameters() {
  static std::vector<std::pair<std::int32_t, std::string>> seen;
  return seen;
}
std::int32_t RecordParameters(const DrawHandlerArgs& args) {
  // valueNames may be null; it is then stored as empty text.
  SeenParameters().push_back({args.value1, args.valueNames ? args.valueNames : ""});
  return 0;
}

TEST_F(ButtonBarTest, EachItemIsOfferedToCustomDrawWithItsIndex) {
  MakeBar();
  SeenParameters().clear();
  bar.SetCustomDraw(ToRoutine(&RecordParameters), 1);
  bar.Refresh();
  std::vector<std::int32_t> items;
  for (const auto& [value, names] : SeenParameters()) {
    // Only calls naming the item-index parameter are kept, and repeats of one item are collapsed,
    // so each item counts once however many draw steps it is offered.
    if (names != "按钮索引") continue;
    if (items.empty() || items.back() != value) items.push_back(value);
  }
  EXPECT_EQ(items, (std::vector<std::int32_t>{1, 2, 3}));
  // Cleared after painting.
  EXPECT_EQ(RecordOf(index).drawParameters.names, "");
}

// Reads a bar's method-table trampolines, which the stubs call.
struct BarEntries : ButtonBar {
  // Derives from ButtonBar only to form a pointer to the protected OwnMethodEntry, which is then
  // called on the given bar.
  static std::uintptr_t EntryOf(ButtonBar& bar, ButtonBarSlot slot) {
    return (bar.*(&BarEntries::OwnMethodEntry))(static_cast<std::int32_t>(slot));
  }
};

TEST_F(ButtonBarTest, WordOperationsCanBeBoundToStubs) {
  MakeBar(1);
  // The second argument is the number of word arguments the returned stub takes: 0 for ItemCount,
  // 3 for SetItemChecked.
  auto count = reinterpret_cast<INT_PTR(CALLBACK*)()>(
      bar.MethodCallback(static_cast<std::int32_t>(ButtonBarSlot::ItemCount), 0));
  auto check = reinterpret_cast<INT_PTR(CALLBACK*)(INT_PTR, INT_PTR, INT_PTR)>(
      bar.MethodCallback(static_cast<std::int32_t>(ButtonBarSlot::SetItemChecked), 3));
  ASSERT_NE(count, nullptr);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(count(), 3);
  // Through the stub, item 2 is checked exclusively, as SetItemChecked(2, 1, 1) would do.
  EXPECT_EQ(check(2, 1, 1), 1);
  EXPECT_EQ(CheckedFlags(), (std::vector<std::int32_t>{0, 1, 0}));
  auto uncheck = reinterpret_cast<INT_PTR(CALLBACK*)(INT_PTR)>(
      bar.MethodCallback(static_cast<std::int32_t>(ButtonBarSlot::UncheckItems), 1));
  ASSERT_NE(uncheck, nullptr);
  EXPECT_EQ(uncheck(2), 1);
  EXPECT_EQ(CheckedFlags(), (std::vector<std::int32_t>{0, 0, 0}));
  // DrawItem takes five words: past the four a 64-bit call passes in registers.
  void* draw = bar.MethodCallback(static_cast<std::int32_t>(ButtonBarSlot::DrawItem), 5);
  ASSERT_NE(draw, nullptr);
  reinterpret_cast<INT_PTR(CALLBACK*)(INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR)>(draw)(
      1, 0, 0, 1, 0);
  // After the call through the stub, the bar reports a non-zero entry for the DrawItem slot.
  EXPECT_NE(BarEntries::EntryOf(bar, ButtonBarSlot::DrawItem), 0u);
  // Operations that take or give a spec, text, a rect or an image list get no word stub:
  // MethodCallback returns null for them.
  for (ButtonBarSlot slot : {ButtonBarSlot::InsertItem, ButtonBarSlot::ModifyItem,
                             ButtonBarSlot::ItemTip, ButtonBarSlot::ItemRect,
                             ButtonBarSlot::ItemImages}) {
    EXPECT_EQ(bar.MethodCallback(static_cast<std::int32_t>(slot), 1), nullptr);
  }
}

// A host owned by another window: the bar measures that window when the mouse comes.
class OwnedBarTest : public ButtonBarTest {
 protected:
  void SetUp() override {
    ButtonBarTest::SetUp();
    // A visible 500 × 400 popup becomes the owner window.
    owner = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // The fixture's host is destroyed and the window registry cleared. `window` is then pointed at
    // the owned host, so the inherited helpers send to it.
    DestroyWindow(window);
    WindowRegistry::Instance().Clear();
    window = ownedHost.Create({.owner = owner, .left = 50, .top = 50, .width = 400,
                               .height = 300, .visible = 1, .dragMove = 0, .layered = 0,
                               .showCaption = 0});
    ASSERT_NE(window, nullptr);
    // GetParent returns the owner of an owned top-level window, so this shows the owner was set.
    ASSERT_EQ(GetParent(window), owner);
    // A short pump lets the new window's start-up messages be handled before the bar is made.
    PumpFor(20);
    MakeBar();
  }
  void TearDown() override {
    // The owner is destroyed last, after the base tear-down.
    ButtonBarTest::TearDown();
    DestroyWindow(owner);
  }
  HWND owner = nullptr;
  ProbeHost ownedHost;
};

TEST_F(OwnedBarTest, LeavingAfterTheWindowResizedRestoresTheLookAtOnce) {
  MoveTo(Middle(2));
  ASSERT_TRUE(LookBecomes(2, kHover));
  MoveTo(POINT{300, 200});
  // Right after leaving, the look is still on its way back, not yet normal.
  EXPECT_NE(Look(2), kNormal);  // fading back
  ASSERT_TRUE(LookBecomes(2, kNormal));

  MoveTo(Middle(2));
  ASSERT_TRUE(LookBecomes(2, kHover));
  // With the owner resized between hover and leave, leaving restores the normal look at once, with
  // no fade, as the next check reads without pumping.
  SetWindowPos(owner, nullptr, 0, 0, 600, 450, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  MoveTo(POINT{300, 200});
  EXPECT_EQ(Look(2), kNormal);
}

}  // namespace
}  // namespace tovik::test
