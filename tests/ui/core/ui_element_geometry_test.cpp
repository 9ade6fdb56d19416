/*
 * Tests the fake host and controls of ElementTest: geometry, skin copies, size limits, enabled and
 * visible state, captions, and the rules for showing and hiding controls. Table-driven tests reset
 * the host, or clear the control list and the window record, before each case so cases do not
 * affect one another. Controls are added through the fixture with an optional parent index and
 * rectangle, and are read back through their registry records.
 */
#include <gtest/gtest.h>

#include "tests/ui/core/element_fixture.h"
#include "ui/core/ui_element.h"

namespace tovik {
namespace {

using test::ElementTest;
using test::FakeControl;

// A layout change is reported only when the skin is set, layoutNotify is 1 and the layout mode is
// 1. Even then it comes on the second SetGeometry, never on the first call that sets them.
TEST_F(ElementTest, LayoutChangeIsToldFromTheSecondGeometryUpdateOnly) {
  struct Case {
    bool skinSet;
    int layoutNotify;
    int layoutMode;
    int expectedAfterTwoCalls;
  } cases[] = {
      {true, 1, 1, 1},
      {false, 1, 1, 0},
      {true, 0, 1, 0},
      {true, 1, 0, 0},
  };
  SkinPainter painter;
  painter.SetColorMode(0xFF336699);
  // Reset and rebinding the window handle undo the previous case's geometry and skin.
  for (const Case& c : cases) {
    host.Reset();
    host.SetWindowHandle(Host());
    host.layoutChanges = 0;
    host.SetGeometry({.layoutMode = c.layoutMode,
                      .skin = c.skinSet ? &painter : nullptr,
                      .layoutNotify = c.layoutNotify});
    EXPECT_EQ(host.Skin(), c.layoutMode);  // Skin answers the layout mode
    EXPECT_EQ(host.layoutChanges, 0);
    host.SetGeometry({.width = 300});
    EXPECT_EQ(host.layoutChanges, c.expectedAfterTwoCalls)
        << c.skinSet << c.layoutNotify << c.layoutMode;
  }
}

TEST_F(ElementTest, SkinIsCopiedInAndOutAndResetWithTheElement) {
  SkinPainter painter;
  painter.SetColorMode(0xFF112233, {.borderWidth = 3});
  host.SetGeometry({.layoutMode = 1, .skin = &painter});
  // The element kept its own copy of the painter, so resetting the original leaves the element's
  // skin set with border width 3.
  painter.Reset();  // the element keeps its own copy
  SkinPainter copy;
  EXPECT_EQ(host.Skin(&copy), 1);
  EXPECT_EQ(copy.IsSet(), 1);
  EXPECT_EQ(copy.BorderWidth(), 3);
  host.ResetSkin();
  host.Skin(&copy);
  EXPECT_EQ(copy.IsSet(), 0);

  // Setting the skin again, then calling Reset, clears the skin along with the rest of the
  // element.
  host.SetGeometry({.skin = &copy});
  painter.SetColorMode(0xFF112233);
  host.SetGeometry({.skin = &painter});
  host.Reset();
  host.Skin(&copy);
  EXPECT_EQ(copy.IsSet(), 0);
}

TEST_F(ElementTest, GeometryKeepsWhatIsNotGiven) {
  // Partial geometry keeps other fields. After left 7, the right edge is 7+50=57 and the bottom
  // 4+60=64. In the host, the bottom is 2+60=62. Both calls count as geometry updates.
  host.SetGeometry({.hostX = 1, .hostY = 2, .left = 3, .top = 4, .width = 50, .height = 60});
  host.SetGeometry({.left = 7});
  const RECT inParent = host.RectInParent();
  const RECT inHost = host.RectInHost();
  EXPECT_EQ(inParent.left, 7);
  EXPECT_EQ(inParent.right, 57);
  EXPECT_EQ(inParent.bottom, 64);
  EXPECT_EQ(inHost.left, 1);
  EXPECT_EQ(inHost.bottom, 62);
  EXPECT_EQ(host.Fields().geometryUpdates, 2);
}

TEST_F(ElementTest, WindowSizeLimitsAndStoredPosition) {
  // A width of 80 is raised to the minimum of 120. A height of 10 comes back as 30.
  host.minimumWidth = 120;
  EXPECT_EQ(host.Width(80), 120);
  EXPECT_EQ(host.Width(), 120);  // measured from the window
  EXPECT_EQ(host.Fields().width, 120);
  EXPECT_EQ(host.Height(10), 30);
  EXPECT_EQ(host.Height(), 30);
  EXPECT_EQ(host.Width(200), 200);

  // Left stores the value and applies geometry once, yet the test window is not moved, as
  // GetWindowRect shows.
  EXPECT_EQ(host.Left(333), 333);
  EXPECT_EQ(host.geometryApplied, 1);
  EXPECT_EQ(host.Left(), 333);  // the stored value, though the window did not move
  RECT rect;
  GetWindowRect(Host(), &rect);
  EXPECT_NE(rect.left, 333);
}

TEST_F(ElementTest, DisabledAndVisibleOfAWindow) {
  FakeControl unbound;
  // Without a bound window, Disabled changes nothing and answers 0.
  EXPECT_EQ(unbound.Disabled(1), 0);
  EXPECT_EQ(unbound.DisabledFlag(), 0);

  EXPECT_EQ(host.Disabled(1), 1);
  EXPECT_FALSE(IsWindowEnabled(Host()));
  EXPECT_EQ(host.Disabled(), 1);
  host.Disabled(0);
  EXPECT_TRUE(IsWindowEnabled(Host()));

  EXPECT_EQ(host.Visible(), 0);
  EXPECT_EQ(host.Visible(1), 1);
  EXPECT_EQ(host.Visible(), 1);
  host.Visible(0);
  EXPECT_EQ(host.Visible(), 0);
}

TEST_F(ElementTest, CaptionSetsTheWindowTextUnlessToldNot) {
  EXPECT_EQ(host.Caption(std::string("倒计时")), "倒计时");
  char text[64] = {};
  GetWindowTextA(Host(), text, sizeof text);
  EXPECT_STREQ(text, "倒计时");
  // A second argument of 0 stores the caption without setting the window's text.
  host.Caption(std::string("x"), 0);
  GetWindowTextA(Host(), text, sizeof text);
  EXPECT_STREQ(text, "倒计时");
  EXPECT_EQ(host.Caption(), "x");
}

// Parent 1 with child 2; each step is a direct call on one of them.
TEST_F(ElementTest, HiddenByUserRules) {
  struct Step {
    int control;  // 1 parent, 2 child
    int show;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int childVisible, childShown, childHiddenByUser;
  } cases[] = {
      {"child hidden, parent hidden and shown", {{2, 0}, {1, 0}, {1, 1}}, 0, 0, 1},
      {"only the parent hidden and shown", {{1, 0}, {1, 1}}, 1, 1, 0},
      {"parent hidden", {{1, 0}}, 0, 0, 0},
      {"child hidden then shown", {{2, 0}, {2, 1}}, 1, 1, 0},
      {"child shown while parent hidden", {{1, 0}, {2, 1}}, 1, 1, 0},
  };
  for (const Case& c : cases) {
    controls.clear();
    // Preparing the record again restarts control indices at 1, so parent is 1 and child is 2.
    WindowRegistry::Instance().PrepareForNewWindow(registryIndex);
    FakeControl& parent = AddControl();
    FakeControl& child = AddControl(1);
    for (const Step& step : c.steps) (step.control == 1 ? parent : child).Shown(step.show);
    EXPECT_EQ(child.VisibleFlag(), c.childVisible) << c.name;
    EXPECT_EQ(RecordOf(2).shown, c.childShown) << c.name;
    EXPECT_EQ(RecordOf(2).hiddenByUser, c.childHiddenByUser) << c.name;
  }
}

TEST_F(ElementTest, ShownReadsAndRedraws) {
  FakeControl& control = AddControl();
  EXPECT_EQ(control.Shown(), 1);
  control.Shown(0);
  control.Shown(1, 0);
  // Each call records the value it passes to the redraw: 9 when no second argument is given, and 0
  // when it is 0.
  EXPECT_EQ(control.redraws, (std::vector<int>{9, 0}));
  EXPECT_EQ(host.Shown(1), 0);  // a window has no control index
  // As a PageContainer, the control is not redrawn when hidden.
  RecordOf(1).type = static_cast<std::int32_t>(ControlType::PageContainer);
  control.Shown(0);
  EXPECT_EQ(control.redraws.size(), 2u);
}

TEST_F(ElementTest, HidingTheFocusedControlClearsTheHostFocus) {
  FakeControl& first = AddControl();
  FakeControl& second = AddControl();
  // Only hiding control 2, which holds the focus, clears the host's focus.
  host.focused = 2;
  first.Shown(0);
  EXPECT_EQ(host.focused, 2);
  second.Shown(0);
  EXPECT_EQ(host.focused, 0);
}

// Only shown, unreleased siblings under the same parent that overlap the target count. They are
// listed from index 1, highest control first: 7, then 2.
TEST_F(ElementTest, OverlappingControlsListsShownSiblingsHighestFirst) {
  FakeControl& target = AddControl(0, {10, 10, 50, 50});
  AddControl(0, {40, 40, 80, 80});   // 2 overlaps
  AddControl(0, {60, 60, 90, 90});   // 3 does not
  AddControl(0, {0, 0, 20, 20});     // 4 overlaps but hidden
  AddControl(0, {20, 20, 30, 30});   // 5 overlaps but released
  AddControl(2, {20, 20, 30, 30});   // 6 overlaps, another parent
  AddControl(0, {45, 0, 60, 15});    // 7 overlaps
  RecordOf(4).shown = 0;
  RecordOf(5).released = 1;
  Array<std::int32_t> out;
  ASSERT_EQ(target.OverlappingControls(1, out), 2);
  EXPECT_EQ(out[1], 7);
  EXPECT_EQ(out[2], 2);

  // A control with no registry binding answers 0 and leaves the array unchanged.
  FakeControl stranger;
  Array<std::int32_t> untouched{42};
  EXPECT_EQ(stranger.OverlappingControls(1, untouched), 0);
  EXPECT_EQ(untouched.Count(), 1);
}

}  // namespace
}  // namespace tovik
