/*
 * Tests a host window's switch between plain and layered modes, along with the helpers that mode
 * relies on. Windows come from ComposeFixture's MakeHost. Window regions are read back through
 * RegionBox. The resize test passes its state to a plain handler through file-scope globals,
 * because the handler receives only the window and two ints. The path, style-bit and caption tests
 * each run a small table of cases through one helper call.
 */
#include "tests/ui/window/compose_fixture.h"

namespace tovik {
namespace {

class HostLayeredModeTest : public test::ComposeFixture {};

// Returns the bounding box of the window's region, or an empty box when GetWindowRgn reports ERROR
// because no region is set. The scratch region it copies into is deleted on every call.
RECT RegionBox(HWND window) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  RECT box = {};
  if (GetWindowRgn(window, region) != ERROR) GetRgnBox(region, &box);
  DeleteObject(region);
  return box;
}

// A rounded, outlined popup gets a region 200 wide, matching its width. Turning layered mode on
// sets the FC_Jytm property to 1 and WS_EX_LAYERED, and the region stays. Turning it off clears
// both the style bit and frame.layered.
TEST_F(HostLayeredModeTest, PlainRoundedWindowGetsARegionLayeredKeepsIt) {
  HostWindow& host = MakeHost({.left = 10,
                               .top = 10,
                               .width = 200,
                               .height = 100,
                               .visible = 0,
                               .look = {.outlined = 1, .roundCorners = 1, .cornerSize = 10},
                               .layered = 0,
                               .showCaption = 0,
                               .style = WS_POPUP});
  const HWND window = host.State().binding.hwnd;
  host.ApplyWindowRegion();
  EXPECT_EQ(RegionBox(window).right, 200);
  host.SetLayeredMode(1);
  EXPECT_EQ(GetPropA(window, "FC_Jytm"), reinterpret_cast<HANDLE>(1));
  EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(RegionBox(window).right, 200);  // kept
  host.SetLayeredMode(0);
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(host.State().frame.layered, 0);

  // Outlined but without round corners: no region is made.
  HostWindow& square = MakeHost({.width = 50,
                                 .height = 50,
                                 .visible = 0,
                                 .look = {.outlined = 1, .roundCorners = 0},
                                 .layered = 0,
                                 .style = WS_POPUP});
  // Outlined without round corners: GetWindowRgn returning ERROR shows that no region was applied.
  square.ApplyWindowRegion();
  EXPECT_EQ(GetWindowRgn(square.State().binding.hwnd, CreateRectRgn(0, 0, 0, 0)), ERROR);
}

// File-scope state for RecordHoldAndRefresh. The test resets it before use.
HostWindow* resizedHost = nullptr;
bool heldInHandler = false;
int handlerCalls = 0;

LRESULT CALLBACK RecordHoldAndRefresh(HWND, int, int) {
  ++handlerCalls;
  heldInHandler = resizedHost->PresentHeld();
  // Drawing for the new size happens while the window still has the old size. This is the case the
  // hold exists for.
  resizedHost->Refresh();  // drawn for the new size while the window has the old one
  return 0;
}

// What the resize handler draws for the new size waits until the window has it, then reaches
// the screen with it; a hold never outlives the size change.
TEST_F(HostLayeredModeTest, ASizeChangeHoldsPresentsUntilTheWindowHasTheSize) {
  HostWindow& host = MakeHost({.left = 10, .top = 10, .width = 200, .height = 100,
                               .visible = 1, .layered = 1, .showCaption = 0, .style = WS_POPUP});
  const HWND window = host.State().binding.hwnd;
  ShowWindow(window, SW_SHOWNA);
  ASSERT_TRUE(IsWindowVisible(window));
  ASSERT_EQ(host.State().frame.layered, 1);
  resizedHost = &host;
  heldInHandler = false;
  handlerCalls = 0;
  host.SetResizeHandler(&RecordHoldAndRefresh);
  // Moves the window and resizes it to 300 x 150. The handler must have run at least once while
  // presents were held. The hold must be gone once SetWindowPos returns, the rect must end at
  // 20,30–320,180, and nothing may remain in Composite().unpushed.
  SetWindowPos(window, nullptr, 20, 30, 300, 150, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_GE(handlerCalls, 1);
  EXPECT_TRUE(heldInHandler);
  EXPECT_FALSE(host.PresentHeld());
  RECT rect = {};
  GetWindowRect(window, &rect);
  const RECT expected = {20, 30, 320, 180};
  EXPECT_TRUE(EqualRect(&rect, &expected) != FALSE);
  EXPECT_TRUE(IsRectEmpty(&host.Composite().unpushed));
  // A move alone holds nothing.
  heldInHandler = false;
  // SWP_NOSIZE makes this a pure move, so no hold may be seen.
  SetWindowPos(window, nullptr, 40, 50, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  EXPECT_FALSE(heldInHandler);
  EXPECT_FALSE(host.PresentHeld());
  // Detached because the handler dereferences resizedHost.
  host.SetResizeHandler(nullptr);
}

TEST_F(HostLayeredModeTest, RoundRectPathPercentIsClamped) {
  struct Case {
    int percent;
    float width, height;
    float cornerWidth;  // of the figure's top-right arc
  };
  // The expected corner widths follow from the cases. 10% of 200 wide gives a corner of 20, so the
  // first point is near 190. 150% is treated as 100, giving a corner of 100 on a 100-wide figure
  // and a first point at 50. 0% still gives a corner of 1, with the first point at 99.5.
  for (const Case& c : {Case{0, 100, 100, 1}, Case{150, 100, 100, 100}, Case{100, 50, 20, 50},
                        Case{10, 200, 100, 20}}) {
    GdiplusPtr<GpPath> path;
    gdip::GdipCreatePath(Gdiplus::FillModeAlternate, path.Receive());
    EXPECT_EQ(HostWindow::AddRoundRectPath(path.get(), 0, 0, c.width, c.height, c.percent), 1);
    RectF bounds;
    gdip::GdipGetPathWorldBounds(path.get(), &bounds, nullptr, nullptr);
    EXPECT_NEAR(bounds.Width, c.width, 0.5f) << c.percent;
    // The first point is where the top-right arc starts: corner width from the right edge.
    INT count = 0;
    gdip::GdipGetPointCount(path.get(), &count);
    std::vector<PointF> points(static_cast<size_t>(count));
    gdip::GdipGetPathPoints(path.get(), points.data(), count);
    EXPECT_NEAR(points[0].X, c.width - c.cornerWidth / 2, 0.6f) << c.percent;
  }
}

TEST_F(HostLayeredModeTest, SmallHelpers) {
  HostWindow& host = MakeHost(Plain(300, 200, 0));
  const HWND window = host.State().binding.hwnd;
  host.State().frame.borderWidth = 2;
  // With border 2 on a 300 x 200 window, the inner rect is inset by 2 on each side: left 2, right
  // 298, bottom 198.
  const RECT inner = host.InnerRect();
  EXPECT_EQ(inner.left, 2);
  EXPECT_EQ(inner.right, 298);
  EXPECT_EQ(inner.bottom, 198);
  // The third argument holds the bits removed and the fourth the bits added. The call returns 1
  // when the value changed. The repeat returns 0 because WS_EX_TOOLWINDOW is already set.
  EXPECT_EQ(HostWindow::ModifyWindowLong(window, GWL_EXSTYLE, 0, WS_EX_TOOLWINDOW, 0), 1);
  EXPECT_EQ(HostWindow::ModifyWindowLong(window, GWL_EXSTYLE, 0, WS_EX_TOOLWINDOW, 0), 0);
  // Given neither a source nor a value, Layered returns 0 and leaves WS_EX_LAYERED off. Given 1,
  // it sets the bit and returns 1.
  EXPECT_EQ(host.Layered(nullptr, std::nullopt, 1), 0);  // nothing given: nothing changes
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(host.Layered(nullptr, 1, 0), 1);
  EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(HostLayeredModeTest, ModifyWindowLongKeepsEveryBitOfAPointerSizedValue) {
  HostWindow& host = MakeHost(Plain(300, 200, 0));
  const HWND window = host.State().binding.hwnd;
  // A value above 32 bits where the build has them, with the low word's top bit set.
  const LONG_PTR stored = static_cast<LONG_PTR>(
      (sizeof(LONG_PTR) > 4 ? (static_cast<std::uint64_t>(0x12) << 32) : 0) | 0x80000001u);
  SetWindowLongPtrA(window, GWLP_USERDATA, stored);
  EXPECT_EQ(HostWindow::ModifyWindowLong(window, GWLP_USERDATA, 1, 0x40, 0), 1);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), (stored & ~LONG_PTR{1}) | 0x40);
}

TEST_F(HostLayeredModeTest, CaptionLayoutFollowsTheBorderAndIcon) {
  HostWindow& host = MakeHost(Plain(300, 200, 1));
  struct Case {
    int border;
    bool icon;
    LONG left, top;
  };
  // The cases: border 0 puts the caption at 6,6; border 2 with an icon puts it at 26,6; border 5
  // moves it to 8,8.
  for (const Case& c : {Case{0, false, 6, 6}, Case{2, true, 26, 6}, Case{5, false, 8, 8}}) {
    host.State().frame.borderWidth = c.border;
    host.State().caption.titleIcon = c.icon ? Bytes{1} : Bytes{};
    const std::int32_t bottom = host.LayoutCaption();
    EXPECT_EQ(host.State().caption.captionRect.left, c.left) << c.border;
    EXPECT_EQ(host.State().caption.captionRect.top, c.top) << c.border;
    // The returned bottom is the caption top plus fontSize plus 3, for example 6 + fontSize + 3 in
    // the first case.
    EXPECT_EQ(bottom, c.top + host.State().caption.fontSize + 3);
  }
}

}  // namespace
}  // namespace tovik
