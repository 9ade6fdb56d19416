/*
 * Tests the scroll bar control on a host window through its messages and its direct calls. The
 * fixture creates a CountingBar, sets RecordWord as the change handler so each reported position
 * can be checked through Heard(), and sets CountRelease as the release handler. Mouse input goes
 * through SendToControl to the bar's control index, and Tick calls the timer handler directly so
 * hold-to-repeat runs without a message loop. The tests cover part geometry, hit-testing, colours,
 * position clamping and reporting, arrow, track, wheel and thumb actions with capture and repeat
 * timers, hover redraws, drawn pixels, snapshots and cleanup over create/destroy cycles.
 */
#include "ui/controls/scroll_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "graphics/geometry.h"
#include "graphics/image_holder.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/ui/controls/hold_test_support.h"
#include "tests/ui/controls/leak_measure.h"
#include "tests/ui/controls/test_control.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/core/input_helpers.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

// A function-local static keeps the count outside any fixture, so SetUp must zero it. CountRelease
// adds one per release the bar reports, and the action table expects exactly one per step.
int& Releases() {
  static int releases = 0;
  return releases;
}
LRESULT CALLBACK CountRelease(HWND, INT_PTR) {
  ++Releases();
  return 0;
}

// A bar that counts its redraws.
class CountingBar : public ScrollBar {
 public:
  // Counts every redraw and then forwards it, so drawing is the same as a plain ScrollBar while
  // the hover test can compare counts.
  void Redraw(int mode, INT_PTR a = 0, INT_PTR b = 0) override {
    ++redraws;
    ScrollBar::Redraw(mode, a, b);
  }
  int redraws = 0;
};

class ScrollBarTest : public HeldButtonTest {
 protected:
  void SetUp() override {
    HeldButtonTest::SetUp();
    // Reset after the base SetUp so release counts from earlier tests cannot leak into this one.
    Releases() = 0;
  }
  // The default bar at (0, 0) of the host: 14 x 100, arrows 15, thumb 30 at y = 16.
  std::int32_t Make(const ScrollBarOptions& options = {}, std::int32_t autoHide = 0) {
    // Returns the host's control index, 1 for the first control. The handlers are set afterwards,
    // so creation itself cannot report.
    const std::int32_t index = bar.Create(window, 0x808080, autoHide, options);
    bar.SetChangeHandler(&RecordWord);
    bar.SetReleaseHandler(&CountRelease);
    return index;
  }
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendToControl(bar.ControlIndex(), window, message, wParam, lParam);
  }
  void Press(int x, int y) { Send(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
  void Release(int x, int y) { Send(WM_LBUTTONUP, 0, At(x, y)); }
  // Calls the timer handler with the repeat's own timer id, the same as one real tick but
  // synchronous and deterministic.
  void Tick() { bar.OnControlTimer(nullptr, WM_TIMER, bar.BarFields().repeat.TimerId(), 0); }
  std::int32_t Captured() { return Record().capturedControl; }
  // Counts the timers held in the bar's resources. A repeat that stopped properly leaves 0.
  int RunningTimers() { return static_cast<int>(bar.Resources().timers.size()); }

  CountingBar bar;
};

// --- Creation and geometry --------------------------------------------------------------

TEST_F(ScrollBarTest, DefaultBarIs14By100WithItsThumbBelowTheTopArrow) {
  ASSERT_EQ(Make(), 1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::ScrollBar));
  EXPECT_EQ(bar.Position(), 1);
  EXPECT_EQ(bar.Minimum(), 1);
  EXPECT_EQ(bar.Maximum(), 100);
  EXPECT_EQ(bar.SmallStep(), 1);
  EXPECT_EQ(bar.LargeStep(), 10);
  EXPECT_EQ(bar.CurrentWheelStep(), 1);
  EXPECT_EQ(bar.ThumbLength(), 30);
  EXPECT_EQ(bar.ArrowLength(), 15);
  const ScrollBarPartRects rects = bar.PartRects();
  EXPECT_EQ(rects.track, (RECT{0, 0, 14, 100}));
  EXPECT_EQ(rects.upArrow, (RECT{0, 0, 14, 15}));
  EXPECT_EQ(rects.downArrow, (RECT{0, 84, 14, 99}));
  // The thumb is inset one pixel on each side (1..13 of 14). Its top is one below the 15-pixel
  // arrow, and 16 + 30 = 46.
  EXPECT_EQ(rects.thumb, (RECT{1, 16, 13, 46}));
  EXPECT_EQ(bar.PartRectsDuplicate().thumb, rects.thumb);
  ASSERT_GE(Record().topmostControls.Count(), 1);
  EXPECT_EQ(Record().topmostControls[1], 1);
  // Passing autoHide 1 to an already created bar returns its existing index and changes nothing,
  // as the next line checks.
  EXPECT_EQ(bar.Create(window, 0, 1), 1);  // an existing bar keeps everything
  EXPECT_EQ(bar.BarFields().autoHide, 0);

  TestWindow plain(DefWindowProcA);
  ScrollBar other;
  // A plain DefWindowProcA window is not a control host, so Create returns 0, but the base colour
  // is still stored.
  EXPECT_EQ(other.Create(plain.handle(), 0x112233, 0), 0);
  EXPECT_EQ(other.BarFields().baseColor, 0x112233u);
}

TEST_F(ScrollBarTest, ColoursComeFromTheBaseColourAndTheStyle) {
  ASSERT_EQ(Make(), 1);
  const ScrollBarColors& c = bar.Colors();
  // Each derived colour is the base colour at a fixed alpha, here 80 for the border and 40 for the
  // fill.
  EXPECT_EQ(c.trackBorderColor, ToArgb(0x808080, 80));
  EXPECT_EQ(c.trackFillColor, ToArgb(0x808080, 40));
  EXPECT_EQ(c.thumbHotFillColor, ToArgb(0x808080, 200));
  EXPECT_EQ(c.thumbHotGradientStart, ToArgb(0xFFFFFF, 100));
  EXPECT_EQ(c.thumbHotGradientEnd, ToArgb(0, 30));
  EXPECT_EQ(c.thumbFillColor, 0u);
  EXPECT_EQ(c.thumbGradientStart, 0u);
  EXPECT_EQ(c.thumbBorderColor, ToArgb(0x808080, 100));
  EXPECT_EQ(c.upPressedGradientStart, ToArgb(0, 40));
  EXPECT_EQ(c.downPressedGradientEnd, ToArgb(0xFFFFFF, 250));
  EXPECT_EQ(c.downHotGradientEnd, ToArgb(0xFFFFFF, 100));
  EXPECT_EQ(c.upBorderColor, ToArgb(0, 60));
  EXPECT_EQ(c.downFillColor, ToArgb(0xFFFFFF, 100));

  ScrollBar square;
  // With rounded = 0 the thumb border is drawn at alpha 60 rather than 100. As the second bar on
  // the host, it gets index 2.
  ASSERT_EQ(square.Create(window, 0x0000FF, 0, {.left = 50, .rounded = 0}), 2);
  EXPECT_EQ(square.Colors().thumbBorderColor, ToArgb(0x0000FF, 60));

  // The update is indexed by colour slot. Slots left at zero do not disturb trackFillColor, which
  // keeps its derived value.
  ScrollBarColorsUpdate update{};
  update[5] = 0xFF00FF00;  // thumbFillColor
  update[22] = 0x11223344;  // downBorderColor
  square.SetColors(update);
  EXPECT_EQ(square.Colors().thumbFillColor, 0xFF00FF00u);
  EXPECT_EQ(square.Colors().downBorderColor, 0x11223344u);
  EXPECT_EQ(square.Colors().trackFillColor, ToArgb(0x0000FF, 40));
}

// Travel is 100 - 2*15 - 30 = 40. At the minimum the top is the arrow length + 1; otherwise it is
// the arrow length + floor((position - minimum) * travel / (maximum - minimum)) - 1. A range of
// one value also places the thumb at the minimum. Negative arrow lengths act as 0, which gives a
// travel of 70.
TEST_F(ScrollBarTest, ThePositionPlacesTheThumb) {
  struct Case {
    const char* name;
    ScrollBarOptions options;
    std::int32_t position;
    std::int32_t thumbTop;
  } const cases[] = {
      {"minimum", {}, 1, 16},
      {"middle", {}, 50, 33},  // 15 + floor(49 * 40 / 99) - 1
      {"maximum", {}, 100, 54},
      {"oneValueRange", {.minimum = 5, .maximum = 5}, 5, 16},
      {"noArrows", {.arrowLength = -4}, 1, 1},
      {"noArrowsMaximum", {.arrowLength = -4}, 100, 69},  // 0 + 70 - 1
  };
  for (const Case& c : cases) {
    ScrollBar one;
    ASSERT_GT(one.Create(window, 0x808080, 0, c.options), 0) << c.name;
    one.Position(c.position);
    EXPECT_EQ(one.PartRects().thumb.top, c.thumbTop) << c.name;
    // Each case destroys its bar so controls do not pile up on the host between cases.
    one.Destroy();
  }
}

// Edges are inclusive: y 15 is still the up arrow, x 14 and y 100 are still track, and x 15 and y
// 101 are outside. The thumb wins where it overlaps the track. PartAtPoint takes host coordinates,
// so it adds the (30, 40) offset.
TEST_F(ScrollBarTest, PartsAreFoundThumbFirstWithTheirEdges) {
  ASSERT_EQ(Make({.left = 30, .top = 40}), 1);
  struct Case {
    int x, y;  // control-relative
    ScrollBarPart part;
  } const cases[] = {
      {7, 5, ScrollBarPart::UpArrow},     {7, 15, ScrollBarPart::UpArrow},
      {7, 16, ScrollBarPart::Thumb},      {13, 46, ScrollBarPart::Thumb},
      {7, 60, ScrollBarPart::Track},      {14, 60, ScrollBarPart::Track},
      {7, 84, ScrollBarPart::DownArrow},  {7, 99, ScrollBarPart::DownArrow},
      {7, 100, ScrollBarPart::Track},     {15, 60, ScrollBarPart::None},
      {7, 101, ScrollBarPart::None},      {-1, 50, ScrollBarPart::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bar.PartAt(c.x, c.y), c.part) << c.x << "," << c.y;
    EXPECT_EQ(bar.PartAtPoint(c.x + 30, c.y + 40), c.part) << c.x << "," << c.y;
  }
  // Without arrow buttons the ends are track.
  ScrollBar bare;
  // With an arrow length of 0 there are no arrow parts, so both ends hit-test as track.
  ASSERT_EQ(bare.Create(window, 0, 0, {.left = 100, .arrowLength = 0}), 2);
  EXPECT_EQ(bare.PartAt(7, 0), ScrollBarPart::Track);
  EXPECT_EQ(bare.PartAt(7, 99), ScrollBarPart::Track);
}

TEST_F(ScrollBarTest, PositionClampsAndNeverReportsWhileSetRangeStoresAsGiven) {
  ASSERT_EQ(Make(), 1);
  // Position(value) clamps to 1..100 and returns the stored value without calling the change
  // handler.
  EXPECT_EQ(bar.Position(1000), 100);
  EXPECT_EQ(bar.Position(-5), 1);
  // SetRange stores the position unclamped (1000 above a maximum of 50). A minimum not given still
  // reads 1.
  EXPECT_EQ(bar.SetRange({.maximum = 50, .position = 1000, .wheelStep = 3}), 1);
  EXPECT_EQ(bar.Position(), 1000);
  EXPECT_EQ(bar.Maximum(), 50);
  EXPECT_EQ(bar.CurrentWheelStep(), 3);
  EXPECT_EQ(bar.Minimum(), 1);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(ScrollBarTest, BarHeightAndThumbLengthChangeTheGeometry) {
  ASSERT_EQ(Make(), 1);
  EXPECT_EQ(bar.SetBarHeight(60), 1);
  EXPECT_EQ(bar.PartRects().track.bottom, 60);
  // The down arrow moves with the height: 60 - 1 - 15 = 44.
  EXPECT_EQ(bar.PartRects().downArrow.top, 44);
  EXPECT_EQ(bar.SetThumbLength(4), 1);
  EXPECT_EQ(bar.ThumbLength(), 4);
  // SetThumbLength stores 4 as given, and drawing raises anything shorter to 10.
  bar.Refresh();  // a draw raises it to 10
  EXPECT_EQ(bar.ThumbLength(), 10);
}

// --- User actions ------------------------------------------------------------------------

TEST_F(ScrollBarTest, PressesMoveByTheirAmountsAndReportOncePerAction) {
  ASSERT_EQ(Make(), 1);
  struct Step {
    const char* name;
    int startAt;  // the position before the press
    int x, y;
    int expected;
    // ScrollByPart answers 0 only when moving down at the maximum; at the minimum moving up it
    // still answers 1.
    int result;   // ScrollByPart's answer for the same action
  } const steps[] = {
      {"downArrow", 1, 7, 90, 2, 1},
      {"upArrow", 5, 7, 5, 4, 1},
      {"upArrowAtMinimum", 1, 7, 5, 1, 1},
      {"downArrowAtMaximum", 100, 7, 90, 100, 0},
      {"trackBelowThumbPagesDown", 1, 7, 60, 11, 1},
      {"trackAboveThumbPagesUp", 50, 7, 20, 40, 1},
      {"pageStopsAtMaximum", 95, 7, 83, 100, 0},
      {"pageStopsAtMinimum", 11, 7, 17, 1, 1},
  };
  // Each press reports exactly once, even when the position cannot move (downArrowAtMaximum
  // reports 100). For pageStopsAtMinimum, position 11 puts the thumb top at 15 + floor(10*40/99) -
  // 1 = 18, so y 17 is track above it.
  for (const Step& s : steps) {
    bar.Position(s.startAt);
    Heard().clear();
    Press(s.x, s.y);
    EXPECT_EQ(bar.Position(), s.expected) << s.name;
    EXPECT_EQ(Heard(), std::vector<INT_PTR>{s.expected}) << s.name;
    EXPECT_EQ(Captured(), 1) << s.name;
    // 150 is the first repeat delay set on press. Release must stop the repeat and free its timer.
    EXPECT_EQ(bar.BarFields().repeat.Interval(), 150u) << s.name;
    Release(s.x, s.y);
    EXPECT_EQ(Captured(), 0) << s.name;
    EXPECT_FALSE(bar.BarFields().repeat.Running()) << s.name;
    EXPECT_EQ(RunningTimers(), 0) << s.name;
    // The same action by call answers as the table says.
    bar.Position(s.startAt);
    // Track presses map to Page, with direction 1 when the table moved down. Arrow presses map to
    // LineUp or LineDown with direction 0.
    const ScrollAction action = bar.PartAt(s.x, s.y) == ScrollBarPart::Track
                                    ? ScrollAction::Page
                                    : (s.y < 50 ? ScrollAction::LineUp : ScrollAction::LineDown);
    const LPARAM direction = action == ScrollAction::Page ? (s.expected > s.startAt ? 1 : 0) : 0;
    EXPECT_EQ(bar.ScrollByPart(direction, action), s.result) << s.name;
  }
  // One release is counted for each of the eight steps.
  EXPECT_EQ(Releases(), 8);
}

// A positive delta subtracts the wheel step, and a zero delta moves towards the maximum like a
// negative one (50 to 55). Results clamp at 100 and 1, and every wheel message reports.
TEST_F(ScrollBarTest, WheelStepsTowardsTheMinimumForAPositiveDelta) {
  ASSERT_EQ(Make(), 1);
  bar.WheelStep(5);
  bar.Position(50);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(7, 50));
  EXPECT_EQ(bar.Position(), 45);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), At(7, 50));
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 0), At(7, 50));
  EXPECT_EQ(bar.Position(), 55);
  bar.Position(98);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), At(7, 50));
  EXPECT_EQ(bar.Position(), 100);
  bar.Position(3);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(7, 50));
  EXPECT_EQ(bar.Position(), 1);
  EXPECT_EQ(Heard(), (std::vector<INT_PTR>{45, 50, 55, 100, 1}));
}

// Silent(1) hides only the next report and then reads 0 again. Direction 1 of a Wheel action moves
// up by the wheel step of 1.
TEST_F(ScrollBarTest, SilentSwallowsTheNextReportOnly) {
  ASSERT_EQ(Make(), 1);
  bar.Silent(1);
  EXPECT_EQ(bar.ScrollByPart(1, ScrollAction::Wheel), 1);
  EXPECT_EQ(bar.Position(), 2);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(bar.Silent(), 0);
  bar.ScrollByPart(1, ScrollAction::Wheel);
  EXPECT_EQ(Heard(), std::vector<INT_PTR>{3});

  // The third argument arms the silent flag, so the next wheel step to 9 is unheard and only the
  // one to 8 reports.
  bar.Position(10, 1, 1);  // sets silently and arms the flag
  EXPECT_EQ(Heard(), std::vector<INT_PTR>{3});
  bar.ScrollByPart(0, ScrollAction::Wheel);
  EXPECT_EQ(Heard(), std::vector<INT_PTR>{3});
  bar.ScrollByPart(0, ScrollAction::Wheel);
  EXPECT_EQ(Heard(), (std::vector<INT_PTR>{3, 8}));
}

// The grab offset is kept: pressing at 20 on a thumb starting at 16 leaves the thumb top 4 above
// the pointer, so y 40 gives top 36.
TEST_F(ScrollBarTest, DraggingTheThumbFollowsThePointerAndStaysInRange) {
  ASSERT_EQ(Make({.left = 30, .top = 40}), 1);
  Press(37, 40 + 20);  // on the thumb (16..46)
  // A thumb press captures the mouse but starts no repeat and reports nothing until the position
  // changes.
  EXPECT_EQ(bar.BarFields().pressedAction, ScrollAction::DragThumb);
  EXPECT_EQ(Captured(), 1);
  EXPECT_FALSE(bar.BarFields().repeat.Running());
  EXPECT_TRUE(Heard().empty());
  struct Move {
    int y;  // control-relative
    int thumbTop, position;
  } const moves[] = {
      {40, 36, 52},    // (36 - 15) * 100 / 40 = 52.5
      {40, 36, 52},    // no change: no report
      {300, 55, 100},  // held at the bottom: 100 - 30 - 15
      {-200, 15, 1},   // held at the top; 0 is raised to the minimum
  };
  for (const Move& m : moves) {
    Send(WM_MOUSEMOVE, MK_LBUTTON, At(37, 40 + m.y));
    EXPECT_EQ(bar.PartRects().thumb.top, m.thumbTop) << m.y;
    EXPECT_EQ(bar.Position(), m.position) << m.y;
  }
  EXPECT_EQ(Heard(), (std::vector<INT_PTR>{52, 100, 1}));
  Release(37, 40);
  EXPECT_EQ(Captured(), 0);
  // Without MK_LBUTTON after release, a move only hovers and the position stays 1.
  Send(WM_MOUSEMOVE, 0, At(37, 40 + 80));  // no press: hover only
  EXPECT_EQ(bar.Position(), 1);
}

TEST_F(ScrollBarTest, WithoutArrowsTheThumbReachesTheTopByDragging) {
  ASSERT_EQ(Make({.arrowLength = -1}), 1);
  // A negative arrow length reads back as 0.
  EXPECT_EQ(bar.ArrowLength(), 0);
  bar.Position(50);
  const std::int32_t top = bar.PartRects().thumb.top;
  Press(7, top + 5);
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(7, -100));
  // Dragging reaches top 0, while placing by position starts at 1, so drag and placement differ by
  // one pixel at the top.
  EXPECT_EQ(bar.PartRects().thumb.top, 0);
  EXPECT_EQ(bar.Position(), 1);
  Release(7, 0);
  bar.Position(1);
  EXPECT_EQ(bar.PartRects().thumb.top, 1);  // placement starts one pixel lower
}

TEST_F(ScrollBarTest, ShowingTheBarTellsItsParentControl) {
  TestControl parent;
  ASSERT_EQ(parent.Create(window, {.width = 100, .height = 100}), 1);
  // The bar is a child of control 1 and starts hidden, so showing it is a change the parent must
  // hear once.
  ASSERT_EQ(Make({.parentIndex = 1, .left = 80, .visible = 0}), 2);
  const auto shownChanged = ToMessage(ControlMessage::ShownChanged);
  const int before = parent.Count(shownChanged);
  bar.Visible(1);
  EXPECT_EQ(parent.Count(shownChanged), before + 1);
}

TEST_F(ScrollBarTest, ADragWithoutFreeTrackKeepsThePositionInRange) {
  // Free track is 100 - 30 - thumb: 0 for 70 and -20 for 90, so the position cannot be derived
  // from the travel.
  for (std::int32_t thumb : {70, 90}) {  // free track 0 and -20
    ScrollBar one;
    ASSERT_GT(one.Create(window, 0x808080, 0), 0);
    one.SetChangeHandler(&RecordWord);
    Heard().clear();
    one.SetThumbLength(thumb);
    one.SetRange({.position = 1000});  // out of range until something clamps it
    const std::int32_t index = one.ControlIndex();
    // Each move is sent both as a message and as a direct DragThumb call, and every step must keep
    // the position within 1..100.
    one.BeginDrag(At(7, 20));
    for (int y : {25, 400, -300, 20}) {
      SendToControl(index, window, WM_MOUSEMOVE, MK_LBUTTON, At(7, y));
      one.ScrollByPart(At(7, y), ScrollAction::DragThumb);
      EXPECT_GE(one.Position(), 1) << thumb;
      EXPECT_LE(one.Position(), 100) << thumb;
    }
    // The stored 1000 is clamped to 100 and reported once; later moves that leave it there report
    // nothing.
    EXPECT_EQ(one.Position(), 100) << thumb;
    EXPECT_EQ(Heard(), std::vector<INT_PTR>{100}) << thumb;
    one.Destroy();
  }
}

// --- Hold-to-repeat ----------------------------------------------------------------------

TEST_F(ScrollBarTest, HoldingRepeatsEveryTickAfterTheFirstDelay) {
  ASSERT_EQ(Make(), 1);
  // The press moves to 2 at once; three ticks reach 5, and after the first tick the interval has
  // dropped to 10.
  Press(7, 90);
  EXPECT_EQ(bar.Position(), 2);
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(bar.Position(), 5);
  EXPECT_EQ(bar.BarFields().repeat.Interval(), 10u);
  EXPECT_EQ(RunningTimers(), 1);
  Release(7, 90);
  EXPECT_EQ(RunningTimers(), 0);
  EXPECT_EQ(Heard(), (std::vector<INT_PTR>{2, 3, 4, 5}));

  // An arrow held at the minimum keeps reporting the same position.
  bar.Position(1);
  Heard().clear();
  // The press and two ticks each report, even though position 1 cannot go lower.
  Press(7, 5);
  Tick();
  Tick();
  EXPECT_EQ(Heard(), (std::vector<INT_PTR>{1, 1, 1}));
  Release(7, 5);

  // A track press keeps its direction after the thumb passed the pointer.
  Heard().clear();
  // Paging continues downwards on every tick even after the thumb has passed y 60, until it stops
  // at 100.
  Press(7, 60);
  for (int i = 0; i < 12; ++i) Tick();
  EXPECT_EQ(bar.Position(), 100);
  Release(7, 60);
}

TEST_F(ScrollBarTest, TheRealTimerRepeatsUntilTheRelease) {
  ASSERT_EQ(Make(), 1);
  Press(7, 90);
  // Uses the real timer through the message loop instead of Tick, and waits for at least four
  // repeats after the first step.
  EXPECT_TRUE(PumpUntil([&] { return bar.Position() >= 6; }));
  Release(7, 90);
  EXPECT_EQ(RunningTimers(), 0);
  EXPECT_FALSE(bar.BarFields().repeat.Running());
}

TEST_F(ScrollBarTest, RepeatEndsWhenThePressEndsUnheard) {
  struct Case {
    const char* name;
    std::function<void(ScrollBar&, HWND)> end;
    // The first three ends are only noticed by the timer, so one more tick is needed before the
    // repeat stops.
    bool tickNeeded;  // the end is noticed at the next tick
  } const cases[] = {
      {"releasedOutsideTheHost", [](ScrollBar&, HWND) { ButtonHeld() = false; }, true},
      {"hostStopsRouting", [](ScrollBar&, HWND host) { ClearCapturedControl(host); }, true},
      {"mouseLeftTheHost",
       [](ScrollBar&, HWND host) { SendMessageA(host, WM_MOUSELEAVE, 0, 0); }, true},
      {"hidden", [](ScrollBar& one, HWND) { one.Visible(0); }, false},
      {"destroyed", [](ScrollBar& one, HWND) { one.Destroy(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Make(), 1);
    ButtonHeld() = true;
    Press(7, 90);
    Tick();
    // The press and one tick give 3. The later checks allow no further step after the press ends.
    ASSERT_EQ(bar.Position(), 3);
    c.end(bar, window);
    if (c.tickNeeded) Tick();
    EXPECT_FALSE(bar.BarFields().repeat.Running());
    EXPECT_EQ(RunningTimers(), 0);
    EXPECT_EQ(bar.BarFields().pressed, 0);
    EXPECT_EQ(Captured(), 0);
    EXPECT_LE(bar.Position(), 3);
    // Each case destroys its bar so that the next Make gets index 1 again.
    bar.Destroy();
    Heard().clear();
  }
}

TEST_F(ScrollBarTest, ABarDestroyedWhileRepeatingLeavesNoTimer) {
  auto owned = std::make_unique<ScrollBar>();
  ASSERT_EQ(owned->Create(window, 0x808080, 0), 1);
  SendToControl(1, window, WM_LBUTTONDOWN, MK_LBUTTON, At(7, 90));
  const UINT_PTR timer = owned->BarFields().repeat.TimerId();
  ASSERT_NE(timer, 0u);
  // The destructor runs while repeating. KillTimer then fails because the bar already killed its
  // thread timer.
  owned.reset();
  EXPECT_FALSE(KillTimer(nullptr, timer));  // already gone
}

// --- Hover and drawing -------------------------------------------------------------------

TEST_F(ScrollBarTest, MovesInsideTheTrackRedrawOnceOthersEveryTime) {
  ASSERT_EQ(Make(), 1);
  bar.redraws = 0;
  // Moves within the track redraw only on entering it. Moves on the thumb (20, 22) and the down
  // arrow (90, 92) redraw every time, for 1 + 2 + 2 = 5.
  for (int y : {60, 62, 64}) Send(WM_MOUSEMOVE, 0, At(7, y));
  EXPECT_EQ(bar.redraws, 1);
  for (int y : {20, 22}) Send(WM_MOUSEMOVE, 0, At(7, y));
  for (int y : {90, 92}) Send(WM_MOUSEMOVE, 0, At(7, y));
  EXPECT_EQ(bar.redraws, 5);
  EXPECT_EQ(bar.BarFields().hoverPart, static_cast<std::int32_t>(ScrollBarPart::DownArrow));
  Send(WM_MOUSELEAVE, 0, 0);
  // Leaving the host clears the hover part to -1.
  EXPECT_EQ(bar.BarFields().hoverPart, -1);
}

class ScrollBarLook : public ScrollBarTest {
 protected:
  // Reads the control's buffer DC as pixels. Painted counts the pixels with non-zero alpha.
  DibView Buffer() { return DibView(RecordOf(bar.ControlIndex()).bufferDc); }
  int Painted() {
    DibView view = Buffer();
    int n = 0;
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) n += view.Alpha(x, y) != 0;
    return n;
  }
};

TEST_F(ScrollBarLook, TheThumbTakesItsColoursAndGoesWhenDisabled) {
  ASSERT_EQ(Make({.rounded = 0, .arrowLength = 0}), 1);
  ScrollBarColorsUpdate update{};
  update[5] = 0xFF00C000;  // an opaque green resting fill (drawn only without arrows)
  // The second argument redraws at once, which lets the buffer be read straight away.
  bar.SetColors(update, 1);
  EXPECT_EQ(Buffer().At(7, 10) & 0x00FFFFFF, 0x0000C000u);
  bar.Disabled(1);
  bar.Refresh();
  // A disabled bar no longer shows the thumb's fill, but its track still paints.
  EXPECT_NE(Buffer().At(7, 10) & 0x00FFFFFF, 0x0000C000u);
  EXPECT_GT(Painted(), 0);  // the track is still there
}

TEST_F(ScrollBarLook, NothingIsDrawnForARangeUpToOne) {
  ASSERT_EQ(Make(), 1);
  bar.Refresh();
  EXPECT_GT(Painted(), 0);
  // With minimum and maximum both 1 there is nothing to scroll, so nothing at all is drawn.
  bar.SetRange({.maximum = 1});
  bar.Refresh();
  EXPECT_EQ(Painted(), 0);
}

TEST_F(ScrollBarLook, AutoHideDrawsOnlyWhileTheMouseIsOverAPart) {
  ASSERT_EQ(Make({}, 1), 1);
  bar.Refresh();
  EXPECT_EQ(Painted(), 0);
  // A wheel change while the pointer is away must not make an auto-hidden bar appear.
  bar.ScrollByPart(1, ScrollAction::Wheel);  // a change while away stays invisible
  EXPECT_EQ(Painted(), 0);
  Send(WM_MOUSEMOVE, 0, At(7, 20));
  // FinishFades completes the fade so the result can be read without waiting.
  bar.FinishFades();
  EXPECT_GT(Painted(), 0);
  Send(WM_MOUSELEAVE, 0, 0);
  bar.FinishFades();
  EXPECT_EQ(Painted(), 0);
}

TEST_F(ScrollBarLook, SkinnedPartsDrawTheirImages) {
  ASSERT_EQ(Make(), 1);
  SkinPainter thumb, none;
  // A 10 x 30 solid image as a nine-grid thumb painter. The other parts get an empty painter.
  ASSERT_NE(thumb.SetNineGridMode(SolidPng(10, 30, 0xFFC00000), {.radius = 2, .borderWidth = 2}),
            0);
  bar.SetImages(none, thumb, none, none);
  // The painter's own width, centred: x 2..11 over the thumb's 16..44.
  DibView view = Buffer();
  const PixelBox box = BoxOf(view.width, view.height,
                             [&](int x, int y) { return view.At(x, y) == 0xFFC00000u; });
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.right, 11);
  EXPECT_EQ(box.top, 16);
  EXPECT_EQ(box.bottom, 44);  // the thumb's length less one
}

TEST_F(ScrollBarLook, ASnapshotIsDrawnByTheBarItself) {
  ASSERT_EQ(Make(), 1);
  // The snapshot comes back as PNG bytes the size of the bar, 14 x 100.
  const Bytes png = bar.Snapshot({.fromPaint = 1});
  ASSERT_FALSE(png.empty());
  ImageHolder picture;
  ASSERT_EQ(picture.LoadBytes(png), Gdiplus::Ok);
  EXPECT_EQ(ImageSizeOf(picture.Image()), (std::pair<int, int>{14, 100}));
}

// --- Life cycle ----------------------------------------------------------------------------

TEST_F(ScrollBarTest, CreateAndDestroyCyclesGiveEverythingBack) {
  auto cycle = [&] {
    ScrollBar one;
    one.Create(window, 0x808080, 0, {.left = 20, .top = 20});
    const std::int32_t index = one.ControlIndex();
    // Host point (27, 50) hovers the track. (27, 110) is control y 90, the down arrow, so the
    // press starts a repeat that Destroy must end.
    SendToControl(index, window, WM_MOUSEMOVE, 0, At(27, 50));
    SendToControl(index, window, WM_LBUTTONDOWN, MK_LBUTTON, At(27, 110));
    one.OnControlTimer(nullptr, WM_TIMER, 0, 0);
    one.Destroy();
  };
  // The cycle runs through ExpectCyclesGiveEverythingBack, which expects repeated cycles to leave
  // no resources behind.
  ExpectCyclesGiveEverythingBack(cycle);
}

}  // namespace
}  // namespace tovik::test
