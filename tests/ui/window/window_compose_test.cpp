/*
 * Tests composing a library window's image from its controls' buffer DCs. A full compose builds
 * the cached image. A compose limited to one control or to a rectangle patches that cached DC in
 * place. The tests cover off-window control positions, state-effect margins, clipping by ancestors
 * and by the window border, child host windows inside a layered host, and unregistered windows.
 * The cached DC stays on the window under the Fcsx_gycj property, and ComposeWindowImage hands out
 * a copy of it. The last test checks the rectangle helpers that place a child relative to its
 * parent.
 */
#include "ui/render/window_compose.h"

#include "tests/ui/window/compose_fixture.h"
#include "ui/render/host_present.h"

namespace tovik {
namespace {

using test::ComposeFixture;
using test::PixelOf;

// Three opaque ARGB colours, distinct enough that each sampled pixel names the control it came
// from.
constexpr std::uint32_t kBlue = 0xFF0000C0, kGreen = 0xFF00A000, kRed = 0xFFC00000;

class WindowComposeTest : public ComposeFixture {};

TEST_F(WindowComposeTest, PartialComposeLeavesEverythingOutsideTheAreaIdentical) {
  // A layered popup without a caption, with a partly transparent background, so the background
  // also takes part in the pixel comparison.
  HostWindow& host = MakeHost({.left = 10,
                               .top = 10,
                               .width = 160,
                               .height = 100,
                               .visible = 0,
                               .look = {.backgroundColor = 0x00336699, .backgroundAlpha = 200},
                               .layered = 1,
                               .showCaption = 0,
                               .style = WS_POPUP});
  const HWND window = host.State().binding.hwnd;
  const int first = AddControl(window, {10, 10, 60, 40}, kBlue);
  // The second control overlaps the first, and because it was added later it is drawn above it.
  const int second = AddControl(window, {40, 30, 120, 80}, kGreen);
  ComposedArea full = ComposeInPlace(window);
  ASSERT_NE(full.dc, nullptr);
  EXPECT_EQ(full.size.cx, 160);
  // Every pixel is taken before the partial compose, so the two results can be compared pixel by
  // pixel.
  const auto before = test::PixelsOf(full.dc, full.size);
  EXPECT_EQ(PixelOf(full.dc, 50, 35), kGreen);  // the later control is above

  // The first control changes its image; only its area is composed again.
  test::Fill(ControlRecordAt(window, first)->bufferDc, kRed);
  // Only the first control's rectangle, x 10 to 59 and y 10 to 39, is composed again.
  ComposedArea part = ComposeInPlace(window, {.control = first});
  EXPECT_EQ(part.dc, full.dc);  // patched in place
  EXPECT_EQ(part.area.left, 10);
  EXPECT_EQ(part.area.right, 60);
  const auto after = test::PixelsOf(part.dc, part.size);
  int changed = 0;
  // Any pixel outside that rectangle must be unchanged, and at least one inside must differ.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 160; ++x) {
      const std::uint32_t was = before[static_cast<size_t>(y * 160 + x)];
      const std::uint32_t now = after[static_cast<size_t>(y * 160 + x)];
      const bool inside = x >= 10 && x < 60 && y >= 10 && y < 40;
      if (!inside) {
        ASSERT_EQ(now, was) << "outside at " << x << "," << y;
      } else if (now != was) {
        ++changed;
      }
    }
  }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(PixelOf(part.dc, 20, 20), kRed);
  // (50, 35) lies in both controls, and the partial compose still draws the later, green control
  // over the red one.
  EXPECT_EQ(PixelOf(part.dc, 50, 35), kGreen);  // still above the changed control
  (void)second;
  // The copy handed out is the cache's picture, and the cache stays the window's.
  MemoryDc copy = ComposeWindowImage(window, {.rect = RECT{0, 0, 5, 5}});
  EXPECT_EQ(test::PixelsOf(copy.Get(), part.size), after);
  EXPECT_EQ(GetPropA(window, "Fcsx_gycj"), full.dc);
}

TEST_F(WindowComposeTest, AreaRedrawnStartsTransparent) {
  HostWindow& host = MakeHost(Plain(80, 60, 1));
  const HWND window = host.State().binding.hwnd;
  const int index = AddControl(window, {10, 10, 30, 30}, kBlue);
  ComposedArea full = ComposeInPlace(window);
  EXPECT_EQ(PixelOf(full.dc, 15, 15), kBlue);
  // The hidden control adds nothing. Because the whole-window rectangle is cleared before drawing,
  // its old blue pixels go back to 0.
  ControlRecordAt(window, index)->shown = 0;  // a hidden control contributes nothing
  ComposeInPlace(window, {.rect = RECT{0, 0, 80, 60}});
  EXPECT_EQ(PixelOf(full.dc, 15, 15), 0u);
}

TEST_F(WindowComposeTest, ControlLeftOfTheWindowIsDrawnFromItsRightColumns) {
  HostWindow& host = MakeHost(Plain(80, 60, 1));
  const HWND window = host.State().binding.hwnd;
  // The control starts 10 pixels left of the window and is 30 wide, so 20 columns of it are
  // visible.
  const int index = AddControl(window, {-10, 5, 20, 25}, 0);
  // Each column of the image tells where it came from.
  test::FillColumns(ControlRecordAt(window, index)->bufferDc,
                    [](int x) { return 0xFF000000u | static_cast<std::uint32_t>(x + 1); });
  // A full compose and a compose of this control alone must place the columns the same way.
  for (auto options : {ComposeOptions{}, ComposeOptions{.control = index}}) {
    ComposedArea composed = ComposeInPlace(window, options);
    // Window column 0 shows source column 10, since each column holds its x plus 1, which gives
    // 11. Window column 19 shows source column 29, which holds 30.
    EXPECT_EQ(PixelOf(composed.dc, 0, 10), 0xFF000000u | 11u);  // source column 10
    EXPECT_EQ(PixelOf(composed.dc, 19, 10), 0xFF000000u | 30u);
    EXPECT_EQ(PixelOf(composed.dc, 20, 10), 0u);  // 10 pixels narrower
  }
}

TEST_F(WindowComposeTest, StateEffectGrowsTheAreaRightAndDown) {
  HostWindow& host = MakeHost(Plain(80, 60, 1));
  const HWND window = host.State().binding.hwnd;
  // The control's rectangle is 20 x 10. With a state effect of 4, its buffer is 8 larger in each
  // direction.
  const int index = NewControlRecord(window, 1, {10, 10, 30, 20}, 0);
  ControlRecord* control = ControlRecordAt(window, index);
  control->stateEffect.size = 4;
  MemoryDc buffer = CreateMemoryDc(RECT{0, 0, 28, 18});  // 20 x 10 plus 4 on every side
  test::Fill(buffer.Get(), kBlue);
  control->bufferDc = buffer.Get();
  control->shown = 1;
  // The record is put into the draw order by hand, since only controls in that order are composed.
  WindowRecordOf(window)->drawOrder.Append(index);
  ComposedArea composed = ComposeInPlace(window, {.control = index});
  // The area grows only right and down: 30 + 8 gives a right edge of 38, and 20 + 8 gives a bottom
  // edge of 28. Pixel (9, 9), above and left of the control, stays empty.
  EXPECT_EQ(composed.area.right, 38);
  EXPECT_EQ(composed.area.bottom, 28);
  EXPECT_EQ(PixelOf(composed.dc, 37, 27), kBlue);
  EXPECT_EQ(PixelOf(composed.dc, 9, 9), 0u);
  // The record drops the DC before the MemoryDc that owns it is destroyed at the end of the test.
  control->bufferDc = nullptr;
}

TEST_F(WindowComposeTest, ChildrenAreClippedToAncestorsAndTheBorder) {
  HostWindow& host = MakeHost(Plain(100, 100, 1));
  const HWND window = host.State().binding.hwnd;
  // A parent at 20 to 70 with a child clip inset of 5 limits its children to 25 to 64.
  const int parent = AddControl(window, {20, 20, 70, 70}, kGreen, 0,
                                {.childClipInset = 5, .childClipRadius = 0});
  const int rounded = AddControl(window, {0, 0, 100, 100}, 0, 0,
                                 {.childClipInset = 0, .childClipRadius = 30});
  ControlRecordAt(window, rounded)->shown = 0;  // a parent only, not drawn
  // The red child covers the whole window but is clipped to the green parent's inset area, so (80,
  // 80) stays empty.
  AddControl(window, {0, 0, 100, 100}, kRed, parent);
  ComposedArea composed = ComposeInPlace(window);
  EXPECT_EQ(PixelOf(composed.dc, 25, 25), kRed);
  EXPECT_EQ(PixelOf(composed.dc, 64, 64), kRed);
  EXPECT_EQ(PixelOf(composed.dc, 22, 22), kGreen);  // inside the parent's inset: its own image
  EXPECT_EQ(PixelOf(composed.dc, 80, 80), 0u);

  // Under a rounded parent the corners stay out.
  AddControl(window, {0, 0, 100, 100}, kBlue, rounded);
  // The hidden rounded parent, with radius 30, cuts the corners of its blue child, so (1, 1) is
  // empty while (50, 2) is drawn.
  composed = ComposeInPlace(window);
  EXPECT_EQ(PixelOf(composed.dc, 1, 1), 0u);
  EXPECT_EQ(PixelOf(composed.dc, 50, 2), kBlue);

  // The window's border: width 4, radius 10 (less 2).
  SetPropA(window, "CK_bkdkd", reinterpret_cast<HANDLE>(4));
  SetPropA(window, "Ck_tmyjd", reinterpret_cast<HANDLE>(10));
  composed = ComposeInPlace(window);
  // With the border, row 3 is left empty and drawing starts at row 4.
  EXPECT_EQ(PixelOf(composed.dc, 50, 3), 0u);
  EXPECT_EQ(PixelOf(composed.dc, 50, 4), kBlue);
}

TEST_F(WindowComposeTest, LayeredHostShowsItsChildHostAndStoresItsImage) {
  HostWindow& host = MakeHost(Plain(120, 90, 1));
  const HWND window = host.State().binding.hwnd;
  HostWindow& child = MakeHost(Plain(40, 30, 0));
  const HWND childWindow = child.State().binding.hwnd;
  // The child host is made a visible WS_CHILD of the layered host and placed at (30, 20), 40 x 30.
  SetWindowLongPtrA(childWindow, GWL_STYLE, WS_CHILD | WS_VISIBLE);
  SetParent(childWindow, window);
  SetWindowPos(childWindow, nullptr, 30, 20, 40, 30, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(childWindow, SW_SHOWNA);
  // The properties on the child and the entry in the host's child list are set by hand to link the
  // two hosts.
  SetPropA(childWindow, "Fc_Cjwzj", reinterpret_cast<HANDLE>(1));
  SetPropA(childWindow, "Fc_Fjb", window);
  WindowRecordOf(window)->childWindows.Append(childWindow);
  AddControl(childWindow, {0, 0, 10, 10}, kRed);
  ShowWindow(window, SW_SHOWNA);  // a child is visible only in a visible host
  ComposedArea composed = ComposeInPlace(window);
  // The child's red 10 x 10 control appears at (30, 20) in the host's image. (41, 20) is past it
  // and stays empty.
  EXPECT_EQ(PixelOf(composed.dc, 30, 20), kRed);
  EXPECT_EQ(PixelOf(composed.dc, 41, 20), 0u);
  // Composing the host also stored the child's own image on the child's cache property.
  HDC childImage = reinterpret_cast<HDC>(GetPropA(childWindow, "Fcsx_gycj"));
  ASSERT_NE(childImage, nullptr);
  EXPECT_EQ(PixelOf(childImage, 0, 0), kRed);

  // A plain host composes no child windows.
  host.SetLayeredMode(0);
  composed = ComposeInPlace(window);
  EXPECT_EQ(PixelOf(composed.dc, 30, 20), 0u);
}

TEST_F(WindowComposeTest, UnregisteredWindowGivesNothing) {
  test::TestWindow stranger(DefWindowProcA);
  // A window missing from the registry gives a null DC and an empty image.
  EXPECT_EQ(ComposeInPlace(stranger.handle()).dc, nullptr);
  EXPECT_FALSE(ComposeWindowImage(stranger.handle()));
}

TEST_F(WindowComposeTest, RectanglesRelativeToParents) {
  test::TestWindow parent(DefWindowProcA, WS_POPUP, 200, 100);
  // The parent sits at (100, 100) with a size of 200 x 100.
  SetWindowPos(parent.handle(), nullptr, 100, 100, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent.handle(),
                               nullptr, nullptr, nullptr);
  // The child starts 20 pixels left of the parent and reaches to 130, past the parent's bottom at
  // 100.
  SetWindowPos(child, nullptr, -20, 30, 50, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  // Clipped to the parent, the child covers x 0 to 30 (-20 + 50) and y 30 to 100.
  const RECT clipped = RectClippedToParent(child);
  EXPECT_EQ(clipped.left, 0);
  EXPECT_EQ(clipped.top, 30);
  EXPECT_EQ(clipped.right, 30);
  EXPECT_EQ(clipped.bottom, 100);
  // Relative to the parent, the rectangle is not clipped: left stays -20 and bottom is 130.
  const RECT relative = RectRelativeToWindow(child, parent.handle());
  EXPECT_EQ(relative.left, -20);
  EXPECT_EQ(relative.bottom, 130);
  int x = 0, y = 0;
  // The origin in the parent is (-20, 30), and the call reports success with 1.
  EXPECT_EQ(WindowOriginInParent(child, &x, &y), 1);
  EXPECT_EQ(x, -20);
  EXPECT_EQ(y, 30);
  DestroyWindow(child);
}

}  // namespace
}  // namespace tovik
