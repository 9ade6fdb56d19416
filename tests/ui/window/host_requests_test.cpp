// The host's answers to its controls' requests (focus, background, redraw, resize tracking)
// and the repaints its size and move messages ask for.
#include <array>

#include <gtest/gtest.h>

#include "tests/ui/controls/test_control.h"
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"
#include "ui/core/window_queries.h"

namespace tovik::test {
namespace {

using HostRequestTest = ControlTest;

// Calls the window's registered handler directly with the request's message number, without going
// through a message queue.
LRESULT Ask(HWND window, ControlMessage request, WPARAM wParam = 0, LPARAM lParam = 0) {
  return CallRegisteredHandler(window, ToMessage(request), wParam, lParam);
}

RECT Client(HWND window) {
  RECT client = {};
  GetClientRect(window, &client);
  return client;
}

TEST_F(HostRequestTest, ActivatingAControlFocusesItAndRemembersItOnlyWhenItTakesTheFocus) {
  TestControl takes, refuses;
  takes.Create(window, {.left = 10, .top = 10, .width = 40, .height = 20});     // 1
  refuses.Create(window, {.left = 60, .top = 10, .width = 40, .height = 20});   // 2
  // The control at index 1 has a tab stop and can take the focus; the one at index 2 has none and
  // refuses it.
  RecordOf(1).tabStop = 1;
  RecordOf(2).tabStop = 0;
  HostInputState& in = host.State().input;
  in.pendingFocus = 0;
  // A control that refuses leaves both pendingFocus and focusedControl at 0 and gets no
  // WM_SETFOCUS, yet the request is still recorded as the last message.
  EXPECT_EQ(Ask(window, ControlMessage::ActivateControl, 2), 0);
  EXPECT_EQ(in.pendingFocus, 0);
  EXPECT_EQ(in.focusedControl, 0);
  EXPECT_EQ(in.lastMessage, ToMessage(ControlMessage::ActivateControl));
  EXPECT_EQ(takes.Count(WM_SETFOCUS), 0);
  // A control that takes the focus answers 1 and is stored both as pending and as focused.
  EXPECT_EQ(Ask(window, ControlMessage::ActivateControl, 1), 1);
  EXPECT_EQ(in.pendingFocus, 1);
  EXPECT_EQ(in.focusedControl, 1);
  EXPECT_GE(takes.Count(WM_SETFOCUS), 1);
}

TEST_F(HostRequestTest, ABackgroundChangeMarksTheBackgroundAndAnswersAtOnce) {
  host.State().paint.paintPending = 0;
  host.State().input.lastMessage = 0;
  // The request marks a paint as pending and returns 0 at once, before any painting happens.
  EXPECT_EQ(SendMessageA(window, ToMessage(ControlMessage::BackgroundChanged), 0, 0), 0);
  EXPECT_EQ(host.State().paint.paintPending, 1);
  EXPECT_EQ(host.State().input.lastMessage, ToMessage(ControlMessage::BackgroundChanged));
}

TEST_F(HostRequestTest, ARedrawWithLParamOneReappliesTheGeometryFirst) {
  RECT before = {};
  GetWindowRect(window, &before);
  const int width = before.right - before.left;
  // Raises the minimum width to 60 pixels above the current width; nothing applies it until the
  // geometry is applied again.
  host.State().size.minWidth = width + 60;
  // Without the flag the window keeps a size below its minimum.
  Ask(window, ControlMessage::Redraw, 0, 0);
  RECT now = {};
  GetWindowRect(window, &now);
  EXPECT_EQ(now.right - now.left, width);
  // With wParam and lParam both 1, the geometry is applied before the redraw, so the window widens
  // to its minimum while its left edge stays where it was.
  Ask(window, ControlMessage::Redraw, 1, 1);
  GetWindowRect(window, &now);
  EXPECT_EQ(now.right - now.left, width + 60);
  EXPECT_EQ(now.left, before.left);
}

TEST_F(HostRequestTest, AResetKeepsTheFirstReferenceAndTheList) {
  TestControl control;
  control.Create(window, {.left = 10, .top = 10, .width = 40, .height = 20});
  HostInputState& in = host.State().input;
  // An empty reference rectangle lets the next reset store the window's current outer rectangle.
  in.trackReferenceRect = {};
  Ask(window, ControlMessage::ResetTrackedControls);
  RECT outer = {};
  GetWindowRect(window, &outer);
  EXPECT_TRUE(EqualRect(&in.trackReferenceRect, &outer));
  Ask(window, ControlMessage::AddTrackedControl, 1);
  MoveWindow(window, outer.left + 5, outer.top, 450, 320, FALSE);
  // After the window has moved, a second reset keeps the first reference rectangle and keeps the
  // list of tracked controls.
  Ask(window, ControlMessage::ResetTrackedControls);
  EXPECT_TRUE(EqualRect(&in.trackReferenceRect, &outer));
  ASSERT_GE(in.trackedControls.Count(), 1);
  // The list is read from index 1, and that entry holds the control added above.
  EXPECT_EQ(in.trackedControls[1], 1);
}

// Each case: the follow flags of one control at (40, 60, 200 x 75) in a 400 x 300 client area
// (a popup: the client is the window), which then grows by 80 x 40 to 480 x 340. Fractions
// place an edge at 480 or 340 times its share (40/400, 60/300) and a size the same way (200/400,
// 75/300); pixels add the growth to the size.
TEST_F(HostRequestTest, TrackedControlsFollowTheWindowByTheirMode) {
  struct Case {
    const char* name;
    std::array<std::int32_t, 4> flags;
    // Checked right after AddTrackedControl: the rectangle is stored as shares of the 400 x 300
    // client.
    bool fractions;  // the shares are stored when the control is added
    // Checked after the resize: the rectangle holds pixels measured at the first placement.
    bool measured;   // its pixels are stored at the first placement instead
    RECT expected;
  };
  // Case A traced: left 0.1 x 480 = 48, top 0.2 x 340 = 68, width 0.5 x 480 = 240 gives right 288,
  // and height 0.25 x 340 = 85 gives bottom 153.
  const Case cases[] = {
      {"A: all four follow as fractions", {1, 1, 1, 1}, true, false, {48, 68, 288, 153}},
      {"B: the left edge follows as a fraction", {1, 0, 0, 0}, true, false, {48, 60, 248, 135}},
      {"B: the top edge and width follow", {0, 1, 1, 0}, true, false, {40, 68, 280, 143}},
      {"C: width and height follow in pixels", {0, 0, 1, 1}, false, true, {40, 60, 320, 175}},
      {"no flag: measured, never moved", {0, 0, 0, 0}, false, true, {40, 60, 240, 135}},
      {"an edge with both sizes: nothing", {1, 0, 1, 1}, false, false, {40, 60, 240, 135}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.State().input.trackedControls.Clear();
    MoveWindow(window, 50, 50, 400, 300, TRUE);
    // Clearing the reference lets the reset below measure this round's 400 x 300 window rather
    // than the previous case's.
    host.State().input.trackReferenceRect = {};
    TestControl control;
    const int index = control.Create(window, {.left = 40, .top = 60, .width = 200, .height = 75});
    ASSERT_GE(index, 1);
    RecordOf(index).trackedLayout.flags = c.flags;
    ASSERT_EQ(Client(window).right, 400);
    ASSERT_EQ(Client(window).bottom, 300);
    Ask(window, ControlMessage::ResetTrackedControls);
    Ask(window, ControlMessage::AddTrackedControl, index);
    if (c.fractions) {
      const FloatRect& f = RecordOf(index).trackedLayout.rect;
      EXPECT_FLOAT_EQ(f.left, 0.1f);
      EXPECT_FLOAT_EQ(f.top, 0.2f);
      EXPECT_FLOAT_EQ(f.right, 0.5f);
      EXPECT_FLOAT_EQ(f.bottom, 0.25f);
    }
    // The resize itself asks the host to place its tracked controls.
    MoveWindow(window, 50, 50, 480, 340, TRUE);
    ASSERT_EQ(Client(window).right, 480);
    ASSERT_EQ(Client(window).bottom, 340);
    if (c.measured) {
      // Measured on the first placement: pixels, kept for the next one.
      EXPECT_FLOAT_EQ(RecordOf(index).trackedLayout.rect.right, 200.0f);
    }
    const RECT& got = RecordOf(index).rect;
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.right, c.expected.right);
    EXPECT_EQ(got.bottom, c.expected.bottom);
    // Destroying the control before the next case keeps the next Create from giving it a different
    // index.
    control.Destroy();
  }
}

// Counts the refreshes the size and move messages ask for and reads a chosen corner pixel.
class RefreshProbe : public HostWindow {
 public:
  void Refresh(std::optional<int> render) override {
    ++refreshes;
    HostWindow::Refresh(render);
  }
  // A test sets corner to the colour that PixelAt(0, 0) should report; every other pixel is read
  // normally.
  COLORREF PixelAt(int x, int y) override {
    return x == 0 && y == 0 ? corner : HostWindow::PixelAt(x, y);
  }
  int refreshes = 0;
  COLORREF corner = 0;
};

class HostGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing the registry before and after each test keeps hosts left by other tests from being
    // found.
    WindowRegistry::Instance().Clear();
    InitUiLibrary();
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    WindowRegistry::Instance().Clear();
  }
  RefreshProbe host;
  HWND window = nullptr;
};

TEST_F(HostGeometryTest, ALayeredWindowLaidOutByItsSkinIsRefreshedOnEverySize) {
  struct Case {
    int layered, skinned, refreshes;
  };
  // Only the layered, skin-laid-out case expects a refresh on WM_SIZE; a layered host without a
  // skin and a skinned host that is not layered expect none.
  for (const Case c : {Case{1, 1, 1}, Case{1, 0, 0}, Case{0, 1, 0}}) {
    SCOPED_TRACE(std::to_string(c.layered) + " " + std::to_string(c.skinned));
    SkinPainter skin;
    if (c.skinned) skin.SetColorMode(0xFF808080, {.borderWidth = 2});
    window = host.Create({.left = 40,
                          .top = 40,
                          .width = 300,
                          .height = 200,
                          .visible = 0,
                          .look = {.skin = skin},
                          .layered = c.layered,
                          .showCaption = 0});
    ASSERT_NE(window, nullptr);
    host.refreshes = 0;
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_EQ(host.refreshes, c.refreshes);
    DestroyWindow(window);
  }
}

TEST_F(HostGeometryTest, AMovedChildHostWhoseParentWasNotShownYetChecksItsGreyCorner) {
  window = host.Create({.left = 40, .top = 40, .width = 300, .height = 200, .visible = 0,
                        .layered = 0, .showCaption = 0});
  ASSERT_NE(window, nullptr);
  const HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr,
                                      nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  HostBinding& binding = host.State().binding;
  binding.isChildHost = 1;
  binding.ownerWindow = parent;
  // A child host whose parent was never shown refreshes itself on a move only when its corner
  // pixel reads exactly RGB(64, 64, 64); RGB(64, 64, 65) gives no refresh.
  host.corner = RGB(64, 64, 64);
  SendMessageA(window, WM_MOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(host.refreshes, 1);
  host.corner = RGB(64, 64, 65);
  SendMessageA(window, WM_MOVE, 0, MAKELPARAM(6, 5));
  EXPECT_EQ(host.refreshes, 1);
  // A parent that was shown and painted takes the repaint instead.
  SetPropA(parent, "Fc_Ckscxswc", reinterpret_cast<HANDLE>(1));
  host.corner = RGB(64, 64, 64);
  host.State().paint.paintPending = 0;
  SendMessageA(window, WM_MOVE, 0, MAKELPARAM(7, 5));
  EXPECT_EQ(host.refreshes, 1);
  EXPECT_EQ(host.State().paint.paintPending, 1);
  RemovePropA(parent, "Fc_Ckscxswc");
  binding.isChildHost = 0;
  binding.ownerWindow = nullptr;
  DestroyWindow(parent);
}

}  // namespace
}  // namespace tovik::test
