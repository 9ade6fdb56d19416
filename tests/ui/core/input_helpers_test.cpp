/*
 * Tests the small input helpers: standard cursors by number, mouse positions from message
 * parameters or the live cursor, texts passed by address, word and key helpers, clearing a
 * registered host's captured control, and mouse capture with a class cursor reset. Cursor tests
 * install a fake cursor, so the positions they read do not depend on the real mouse.
 */
#include "ui/core/input_helpers.h"

#include <gtest/gtest.h>

#include "tests/support/fake_cursor.h"
#include "tests/support/gui.h"
#include "ui/core/window_registry.h"

namespace tovik {
namespace {

TEST(InputHelpers, StandardCursors) {
  EXPECT_EQ(StandardCursor(0), LoadCursorA(nullptr, IDC_ARROW));
  // A number with no mapping, here 13, falls back to the arrow, the same as 0.
  EXPECT_EQ(StandardCursor(13), LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(StandardCursor(3), LoadCursorA(nullptr, IDC_IBEAM));
  EXPECT_EQ(StandardCursor(12), LoadCursorA(nullptr, IDC_HAND));
}

// RelativeMousePos sign-extends each 16-bit half of lParam and subtracts the offsets. 0x8001
// becomes -32767, and (10,20) with offsets (3,5) gives (7,15).
TEST(InputHelpers, RelativeMousePosSignExtendsBothHalves) {
  struct Case {
    LPARAM lParam;
    int offsetX, offsetY;
    LONG x, y;
  } cases[] = {
      {MAKELPARAM(10, 20), 0, 0, 10, 20},
      {MAKELPARAM(10, 20), 3, 5, 7, 15},
      {MAKELPARAM(-4, -9), 0, 0, -4, -9},      // left of and above the window
      {MAKELPARAM(0x8001, 0x8001), 0, 0, -32767, -32767},
  };
  for (const Case& c : cases) {
    const POINT p = RelativeMousePos({.offsetX = c.offsetX, .offsetY = c.offsetY,
                                      .lParam = c.lParam});
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

TEST(InputHelpers, RelativeMousePosWithoutParamReadsTheCursor) {
  test::FakeCursor cursor;
  ASSERT_TRUE(cursor.Installed());
  cursor.MoveTo(POINT{200, 150});
  // With no lParam the live cursor is read, and both origin and offset are subtracted: 200 - (50 +
  // 1) = 149 and 150 - (20 + 2) = 128.
  const POINT p = RelativeMousePos({.originX = 50, .originY = 20, .offsetX = 1, .offsetY = 2});
  EXPECT_EQ(p.x, 200 - 51);
  EXPECT_EQ(p.y, 150 - 22);
}

TEST(InputHelpers, CursorPositionInClient) {
  test::TestWindow window(DefWindowProcA);
  test::FakeCursor cursor;
  ASSERT_TRUE(cursor.Installed());
  cursor.MoveTo(POINT{300, 260});
  const POINT live = {300, 260};
  const POINT origin = ClientOrigin(window.handle());
  const POINT p = CursorPosInClient(window.handle());
  EXPECT_EQ(p.x, live.x - origin.x);
  EXPECT_EQ(p.y, live.y - origin.y);
  // With no window, the result is the cursor's screen position, with no origin subtracted.
  const POINT screen = CursorPosInClient();
  EXPECT_EQ(screen.x, live.x);
}

TEST(InputHelpers, TextsByAddress) {
  const Text text = "剩余时间";
  // TextAddress passes a text as an integer and TextFromPointer reads it back; address 0 reads as
  // an empty text.
  EXPECT_EQ(TextFromPointer(TextAddress(text)), text);
  EXPECT_EQ(TextFromPointer(LPARAM{0}), "");
  // AllocateBlankText returns null for zero or negative lengths, and otherwise a terminated buffer
  // of that many spaces.
  EXPECT_EQ(AllocateBlankText(0), nullptr);
  EXPECT_EQ(AllocateBlankText(-2), nullptr);
  HeapText blank = AllocateBlankText(3);
  ASSERT_NE(blank, nullptr);
  EXPECT_STREQ(blank.get(), "   ");
}

TEST(InputHelpers, SmallWordHelpers) {
  // The low 16 bits are kept unsigned, so 0xFFFFFFFE gives 65534 rather than -2.
  EXPECT_EQ(LowWordOfParam(static_cast<std::int32_t>(0xFFFFFFFEu)), 65534);
  // IsOne is 1 only for exactly 1.
  EXPECT_EQ(IsOne(1), 1);
  EXPECT_EQ(IsOne(2), 0);
  EXPECT_EQ(KeyIsDown(VK_F13), 0);
}

TEST(InputHelpers, ClearCapturedControlTouchesLibraryHostsOnly) {
  // The registry is a process-wide singleton, so it is cleared before and after to keep other
  // tests unaffected.
  WindowRegistry::Instance().Clear();
  test::TestWindow host(DefWindowProcA), plain(DefWindowProcA);
  const int index = WindowRegistry::Instance().Take(nullptr);
  WindowRegistry::Instance()[index].hwnd = host.handle();
  WindowRegistry::Instance()[index].capturedControl = 4;
  SetRegistryIndex(host.handle(), index);
  // Only host has a registry index, so clearing plain leaves the record's captured control at 4.
  ClearCapturedControl(plain.handle());
  EXPECT_EQ(WindowRegistry::Instance()[index].capturedControl, 4);
  ClearCapturedControl(host.handle());
  EXPECT_EQ(WindowRegistry::Instance()[index].capturedControl, 0);
  WindowRegistry::Instance().Clear();
}

TEST(InputHelpers, MouseCaptureAndClassCursor) {
  test::TestWindow window(DefWindowProcA);
  SetClassLongPtrA(window.handle(), GCLP_HCURSOR,
                   reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_WAIT)));
  SetMouseCapture(window.handle());
  EXPECT_EQ(GetCapture(), window.handle());
  // A null window releases the capture, and cursor 5 with a class window replaces that class's
  // wait cursor with the one the check expects, the arrow.
  SetMouseCapture(nullptr, {.cursor = 5, .classWindow = window.handle()});
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(window.handle(), GCLP_HCURSOR)),
            LoadCursorA(nullptr, IDC_ARROW));
}

}  // namespace
}  // namespace tovik
