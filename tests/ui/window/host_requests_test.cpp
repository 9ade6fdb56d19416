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
  RecordOf(1).tabStop = 1;
  RecordOf(2).tabStop = 0;
  HostInputState& in = host.State().input;
  in.pendingFocus = 0;
  EXPECT_EQ(Ask(window, ControlMessage::ActivateControl, 2), 0);
  EXPECT_EQ(in.pendingFocus, 0);
  EXPECT_EQ(in.focusedControl, 0);
  EXPECT_EQ(in.lastMessage, ToMessage(ControlMessage::ActivateControl));
  EXPECT_EQ(takes.Count(WM_SETFOCUS), 0);
  EXPECT_EQ(Ask(window, ControlMessage::ActivateControl, 1), 1);
  EXPECT_EQ(in.pendingFocus, 1);
  EXPECT_EQ(in.focusedControl, 1);
  EXPECT_GE(takes.Count(WM_SETFOCUS), 1);
}

TEST_F(HostRequestTest, ABackgroundChangeMarksTheBackgroundAndAnswersAtOnce) {
  host.State().paint.paintPending = 0;
  host.State().input.lastMessage = 0;
  EXPECT_EQ(SendMessageA(window, ToMessage(ControlMessage::BackgroundChanged), 0, 0), 0);
  EXPECT_EQ(host.State().paint.paintPending, 1);
  EXPECT_EQ(host.State().input.lastMessage, ToMessage(ControlMessage::BackgroundChanged));
}

TEST_F(HostRequestTest, ARedrawWithLParamOneReappliesTheGeometryFirst) {
  RECT before = {};
  GetWindowRect(window, &before);
  const int width = before.right - before.left;
  host.State().size.minWidth = width + 60;
  // Without the flag the window keeps a size below its minimum.
  Ask(window, ControlMessage::Redraw, 0, 0);
  RECT now = {};
  GetWindowRect(window, &now);
  EXPECT_EQ(now.right - now.left, width);
  Ask(window, ControlMessage::Redraw, 1, 1);
  GetWindowRect(window, &now);
  EXPECT_EQ(now.right - now.left, width + 60);
  EXPECT_EQ(now.left, before.left);
}

TEST_F(HostRequestTest, AResetKeepsTheFirstReferenceAndTheList) {
  TestControl control;
  control.Create(window, {.left = 10, .top = 10, .width = 40, .height = 20});
  HostInputState& in = host.State().input;
  in.trackReferenceRect = {};
  Ask(window, ControlMessage::ResetTrackedControls);
  RECT outer = {};
  GetWindowRect(window, &outer);
  EXPECT_TRUE(EqualRect(&in.trackReferenceRect, &outer));
  Ask(window, ControlMessage::AddTrackedControl, 1);
  MoveWindow(window, outer.left + 5, outer.top, 450, 320, FALSE);
  Ask(window, ControlMessage::ResetTrackedControls);
  EXPECT_TRUE(EqualRect(&in.trackReferenceRect, &outer));
  ASSERT_GE(in.trackedControls.Count(), 1);
  EXPECT_EQ(in.trackedControls[1], 1);
}

// Each case: the follow flags of one control at (40, 60, 200 x 75), the window then grown by
// 80 x 40; where the control must end up, computed from the client sizes before and after.
TEST_F(HostRequestTest, TrackedControlsFollowTheWindowByTheirMode) {
  struct Case {
    const char* name;
    std::array<std::int32_t, 4> flags;
  };
  const Case cases[] = {
      {"A: all four follow as fractions", {1, 1, 1, 1}},
      {"B: the left edge follows as a fraction", {1, 0, 0, 0}},
      {"B: the top edge and width follow", {0, 1, 1, 0}},
      {"C: width and height follow in pixels", {0, 0, 1, 1}},
      {"no flag: measured, never moved", {0, 0, 0, 0}},
      {"an edge with both sizes: nothing", {1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.State().input.trackedControls.Clear();
    MoveWindow(window, 50, 50, 400, 300, TRUE);
    host.State().input.trackReferenceRect = {};
    TestControl control;
    const int index = control.Create(window, {.left = 40, .top = 60, .width = 200, .height = 75});
    ASSERT_GE(index, 1);
    RecordOf(index).trackedLayout.flags = c.flags;
    const RECT before = Client(window);
    Ask(window, ControlMessage::ResetTrackedControls);
    Ask(window, ControlMessage::AddTrackedControl, index);
    const auto [l, t, w, h] = c.flags;
    const bool fractions = (l == 1 && t == 1 && w == 1 && h == 1) ||
                           ((l == 1 || t == 1) && (w == 0 || h == 0));
    if (fractions) {
      const FloatRect& f = RecordOf(index).trackedLayout.rect;
      EXPECT_FLOAT_EQ(f.left, static_cast<float>(40.0 / before.right));
      EXPECT_FLOAT_EQ(f.top, static_cast<float>(60.0 / before.bottom));
      EXPECT_FLOAT_EQ(f.right, static_cast<float>(200.0 / before.right));
      EXPECT_FLOAT_EQ(f.bottom, static_cast<float>(75.0 / before.bottom));
    }
    // The resize itself asks the host to place its tracked controls.
    MoveWindow(window, 50, 50, 480, 340, TRUE);
    const RECT after = Client(window);
    RECT expected = {40, 60, 240, 135};
    auto scaled = [](double size, double value, double oldSize) {
      return static_cast<LONG>(size * static_cast<float>(value / oldSize));
    };
    if (fractions) {
      const LONG width = w == 1 ? scaled(after.right, 200, before.right) : 200;
      const LONG height = h == 1 ? scaled(after.bottom, 75, before.bottom) : 75;
      expected.left = l == 1 ? scaled(after.right, 40, before.right) : 40;
      expected.top = t == 1 ? scaled(after.bottom, 60, before.bottom) : 60;
      expected.right = expected.left + width;
      expected.bottom = expected.top + height;
    } else if (l == 0 && t == 0) {
      expected.right = expected.left + 200 + (w == 1 ? 80 : 0);
      expected.bottom = expected.top + 75 + (h == 1 ? 40 : 0);
      // Measured on the first placement: pixels, kept for the next one.
      EXPECT_FLOAT_EQ(RecordOf(index).trackedLayout.rect.right, 200.0f);
    }
    const RECT& got = RecordOf(index).rect;
    EXPECT_EQ(got.left, expected.left);
    EXPECT_EQ(got.top, expected.top);
    EXPECT_EQ(got.right, expected.right);
    EXPECT_EQ(got.bottom, expected.bottom);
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
  COLORREF PixelAt(int x, int y) override {
    return x == 0 && y == 0 ? corner : HostWindow::PixelAt(x, y);
  }
  int refreshes = 0;
  COLORREF corner = 0;
};

class HostGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
