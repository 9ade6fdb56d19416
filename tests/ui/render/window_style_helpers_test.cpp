/*
 * WindowRectInParent gives a child's rectangle in its parent's client coordinates. SetLayeredStyle
 * always adds WS_EX_LAYERED and adds WS_EX_TRANSPARENT only for 1, and ClearLayeredStyle removes
 * the layered bit alone.
 */
#include "ui/render/window_style_helpers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/gui.h"

namespace tovik {
namespace {

TEST(WindowStyleHelpers, LayeredStyleOnAndOffAndRectInParent) {
  test::TestWindow parent(DefWindowProcA, WS_POPUP | WS_VISIBLE, 300, 200);
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40,
                               parent.handle(), nullptr, nullptr, nullptr);
  const RECT r = WindowRectInParent(child);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 60);
  // The bottom is the top plus the height, 20 + 40, and the right edge is 10 + 50.
  EXPECT_EQ(r.bottom, 60);

  HWND window = parent.handle();
  auto exStyle = [window] { return GetWindowLongPtrA(window, GWL_EXSTYLE); };
  SetLayeredStyle(window, 0);
  EXPECT_EQ(exStyle() & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED);
  SetLayeredStyle(window, 1);
  // Passing 1 adds the transparent bit on top of the layered one.
  EXPECT_EQ(exStyle() & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED | WS_EX_TRANSPARENT);
  ClearLayeredStyle(window);
  // The transparent bit set by the earlier call survives the clearing.
  EXPECT_EQ(exStyle() & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_TRANSPARENT);
  DestroyWindow(child);
}

}  // namespace
}  // namespace tovik
