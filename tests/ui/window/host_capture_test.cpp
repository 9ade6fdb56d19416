// Window-wide mouse capture, the small host queries around it, and the per-pixel hit test's
// picture of a control.
#include <gtest/gtest.h>

#include "services/bytes.h"
#include "tests/support/fake_cursor.h"
#include "tests/ui/controls/test_control.h"
#include "ui/window/hit_testing.h"

namespace tovik::test {
namespace {

using HostCaptureTest = ControlTest;

// Does nothing; only its address is compared.
void CALLBACK IdleRoutine(HWND, INT_PTR, int, int, int) {}

TEST_F(HostCaptureTest, ACaptureTurnsDragMoveOffUntilItEnds) {
  // An end without a beginning changes nothing.
  host.DragMove(1);
  // Ending a capture that never began must leave DragMove as it was.
  host.EndCapture();
  EXPECT_EQ(host.DragMove(), 1);
  EXPECT_EQ(host.IsCapturing(), 0);

  // BeginCapture takes the Win32 mouse capture and turns dragging off for as long as the capture
  // lasts.
  host.BeginCapture();
  EXPECT_EQ(host.IsCapturing(), 1);
  EXPECT_EQ(host.DragMove(), 0);
  EXPECT_EQ(GetCapture(), window);
  // EndCapture releases the capture and gives DragMove back the value it had before the capture
  // began.
  host.EndCapture();
  EXPECT_EQ(host.IsCapturing(), 0);
  EXPECT_EQ(host.DragMove(), 1);
  EXPECT_EQ(GetCapture(), nullptr);

  host.DragMove(0);
  host.BeginCapture();
  host.EndCapture();
  EXPECT_EQ(host.DragMove(), 0);  // it was off before the capture
}

TEST_F(HostCaptureTest, ControlRectFocusedIndexAndIdleHandler) {
  TestControl control;
  const int index = control.Create(window, {.left = 10, .top = 20, .width = 30, .height = 40});
  // The rect is in client coordinates: right = 10 + 30 = 40 and bottom = 20 + 40 = 60.
  const RECT r = host.ControlRect(index);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 40);
  EXPECT_EQ(r.bottom, 60);
  // Index 0, a negative index and one past the last control all give an all-zero rect.
  for (int unknown : {0, -1, index + 1}) {
    const RECT none = host.ControlRect(unknown);
    EXPECT_TRUE(IsRectEmpty(&none) && none.left == 0 && none.top == 0) << unknown;
  }
  // A host with no window behind it also answers with a zero rect.
  HostWindow unbound;
  const RECT none = unbound.ControlRect(1);
  EXPECT_EQ(none.right, 0);

  // The focus is written straight into the state, and FocusedControlIndex reads it back.
  host.State().input.focusedControl = index;
  EXPECT_EQ(host.FocusedControlIndex(), index);
  host.SetMouseIdleHandler(&IdleRoutine);
  EXPECT_EQ(host.State().input.mouseIdleHandler, &IdleRoutine);
}

TEST_F(HostCaptureTest, PointHelpers) {
  const POINT p = MakePoint(-3, 7);
  EXPECT_EQ(p.x, -3);
  EXPECT_EQ(p.y, 7);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  // Takes the point first and the window second. The offsets 15 and −4 come back because the
  // origin was made a screen point by ClientToScreen.
  const POINT client = ScreenPointToClient(POINT{origin.x + 15, origin.y - 4}, window);
  EXPECT_EQ(client.x, 15);
  EXPECT_EQ(client.y, -4);
}

// Width and height from a PNG's header.
SIZE PngSize(const Bytes& png) {
  // A PNG begins with an 8-byte signature whose bytes 1 to 3 are P, N, G, followed by the IHDR
  // chunk's length and type. So the width is the big-endian 32-bit word at 16 and the height the
  // one at 20. Input shorter than 24 bytes or without the signature gives −1, −1, which fails
  // every size check.
  if (png.size() < 24 || png[1] != 'P' || png[2] != 'N' || png[3] != 'G') return SIZE{-1, -1};
  auto word = [&png](size_t at) {
    return static_cast<LONG>((png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) |
                             png[at + 3]);
  };
  return SIZE{word(16), word(20)};
}

TEST_F(HostCaptureTest, ThePixelHitSeesOnlyWhatTheControlsAncestorsShow) {
  FakeCursor cursor;
  ASSERT_TRUE(cursor.Installed());
  TestControl half, parent, child;
  half.seeThroughLeftHalf = true;
  // Spans client x 300 to 340.
  const int h = half.Create(window, {.left = 300, .top = 50, .width = 40, .height = 40});
  const int p = parent.Create(window, {.left = 200, .top = 100, .width = 40, .height = 40});
  // Placed relative to its parent, so it covers client 220 to 260, while the parent ends at 240 on
  // both axes.
  const int c = child.Create(window, {.parentIndex = p, .left = 20, .top = 20, .width = 40,
                                      .height = 40});
  struct Case {
    int index, x, y, seeThrough;  // x, y in client coordinates
  };
  const Case cases[] = {
      {h, 305, 60, 1},  // the see-through half
      {h, 335, 60, 0},
      {c, 225, 125, 0},  // the child inside its parent
      {c, 250, 150, 1},  // painted, but outside its parent: nothing of it shows there
      {h, 345, 60, 0},   // beyond the control's picture
  };
  for (const Case& k : cases) {
    cursor.MoveTo(window, k.x, k.y);
    int seeThrough = -1;
    // With the read flag set to 1, the result for the pixel under the cursor is written out: 1 for
    // see-through, 0 otherwise.
    const Bytes png = ControlPixelHit(window, k.index, 1, &seeThrough);
    EXPECT_EQ(seeThrough, k.seeThrough) << k.index << " " << k.x << "," << k.y;
    EXPECT_EQ(ControlPixelSeeThrough(window, k.index), k.seeThrough)
        << k.index << " " << k.x << "," << k.y;
    const SIZE size = PngSize(png);
    // The picture is always the whole 40 x 40 control, even when the hit point lies outside it.
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 40);
  }
  // Without the read flag only the picture comes back.
  int untouched = 5;
  // With the read flag 0, the output variable keeps its 5.
  EXPECT_FALSE(ControlPixelHit(window, h, 0, &untouched).empty());
  EXPECT_EQ(untouched, 5);
  // Index 99 has no control, so the picture is empty and the separate query answers 0.
  EXPECT_TRUE(ControlPixelHit(window, 99, 1, &untouched).empty());
  EXPECT_EQ(ControlPixelSeeThrough(window, 99), 0);
}

TEST_F(HostCaptureTest, ThePixelHitPictureIsCutToTheWindow) {
  RECT outer = {};
  GetWindowRect(window, &outer);
  const int W = outer.right - outer.left;
  TestControl edge;
  // The control sticks out 25 past the right edge and 10 above the top.
  const int index = edge.Create(window, {.left = W - 15, .top = -10, .width = 40, .height = 40});
  const SIZE size = PngSize(ControlPixelHit(window, index));
  // Only the part inside the window remains: 15 wide and 40 − 10 = 30 high.
  EXPECT_EQ(size.cx, 15);
  EXPECT_EQ(size.cy, 30);
}

}  // namespace
}  // namespace tovik::test
