/*
 * These tests check the Slider control: its geometry at creation, where the thumb sits for a given
 * position, how positions are kept within range, stepping by keys and the wheel, dragging, presses
 * on the track, degenerate ranges, the values passed to custom drawing, and operations bound to
 * stubs. Messages reach the slider at control index 1 of the test window through SendToControl.
 * Two handlers append to one static list, tagging each report as coming from a key or from the
 * mouse, and SetUp clears that list before each test.
 */
#include "ui/controls/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/ui/controls/value_test_support.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

// The mouse flag records which handler fired, and the defaulted equality lets whole lists of
// reports be compared.
struct Report {
  bool mouse;
  INT_PTR index;
  INT_PTR position;
  bool operator==(const Report&) const = default;
};
std::vector<Report>& Reports() {
  static std::vector<Report> reports;
  return reports;
}
LRESULT CALLBACK KeyReport(HWND, INT_PTR index, INT_PTR position) {
  Reports().push_back({false, index, position});
  return 0;
}
LRESULT CALLBACK MouseReport(HWND, INT_PTR index, INT_PTR position) {
  Reports().push_back({true, index, position});
  return 0;
}

// It counts Redraw calls and then forwards them, so drawing itself is unchanged.
class CountingSlider : public Slider {
 public:
  void Redraw(int state, INT_PTR a, INT_PTR b) override {
    ++redraws;
    Slider::Redraw(state, a, b);
  }
  int redraws = 0;
};

class SliderTest : public ValueControlTest {
 protected:
  void SetUp() override {
    ValueControlTest::SetUp();
    Reports().clear();
  }
  // A default slider at (10, 20): the control spans x -5..125 of the host, y 20..36.
  void Make(const SliderOptions& options = {.left = 10, .top = 20}) {
    ASSERT_EQ(slider.Create(window, options), 1);
    slider.SetChangeHandler(&KeyReport);
    slider.SetMouseChangeHandler(&MouseReport);
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendToControl(1, window, message, wParam, lParam);
  }
  void Key(WPARAM key) { Send(WM_KEYDOWN, key); }
  // Host coordinates of a local point of the default slider.
  static LPARAM Local(int x, int y) { return PointParam(x - 5, y + 20); }
  CountingSlider slider;
};

TEST_F(SliderTest, TheDefaultSliderReachesTheMarginPastItsTrackAtBothEnds) {
  Make();
  EXPECT_EQ(slider.RectInHost().left, -5);
  EXPECT_EQ(slider.Width(std::nullopt), 130);
  EXPECT_EQ(slider.Height(std::nullopt), 16);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::Slider));
  const RECT track{4, 6, 126, 10}, thumb{4, 0, 16, 12};
  EXPECT_TRUE(EqualRect(&slider.SliderState().trackRect, &track));
  EXPECT_TRUE(EqualRect(&slider.SliderState().thumbRect, &thumb));
  EXPECT_EQ(slider.Position(), 1);
  // A second Create on the same object returns its existing index 1 and leaves the minimum at 1,
  // not 5.
  EXPECT_EQ(slider.Create(window, {.minimum = 5}), 1);
  EXPECT_EQ(slider.Minimum(), 1);

  TestWindow plain(DefWindowProcA);
  Slider other;
  // A window using the default procedure cannot host the control, so Create returns 0.
  EXPECT_EQ(other.Create(plain.handle()), 0);
}

TEST_F(SliderTest, TheThumbFollowsThePositionAndStopsAtTheTrackEnd) {
  Make();
  const struct {
    std::int32_t position, left;
  } cases[] = {{1, 4}, {5, 52}, {9, 101}, {10, 114}};
  for (const auto& c : cases) {
    slider.Position(c.position);
    EXPECT_EQ(slider.SliderState().thumbRect.left, c.left) << c.position;
    EXPECT_EQ(slider.SliderState().thumbRect.right, c.left + 12) << c.position;
  }
}

TEST_F(SliderTest, AVerticalThumbIsCentredOnTheBandsFirstLine) {
  Make({.left = 10, .top = 20, .width = 16, .height = 100, .vertical = 1, .thumbWidth = 20,
        .thumbHeight = 10});
  EXPECT_EQ(slider.RectInHost().top, 5);
  EXPECT_EQ(slider.Height(std::nullopt), 130);
  // The thumb is 20 wide and centred on x 6, the band's first column, so it spans -4..16. It is 10
  // tall, starting at the track's start of 4.
  const RECT thumb{-4, 4, 16, 14};
  EXPECT_TRUE(EqualRect(&slider.SliderState().thumbRect, &thumb));
}

TEST_F(SliderTest, TheHoverDiameterAlsoSizesTheThumb) {
  Make({.hoverThumbDiameter = 18});
  EXPECT_EQ(slider.SliderState().thumbWidth, 18);
  EXPECT_EQ(slider.SliderState().thumbHeight, 18);
  EXPECT_EQ(slider.SliderState().hoverThumbDiameter, 18);
}

TEST_F(SliderTest, EveryWayInKeepsThePositionInItsRange) {
  Make({.position = 40});
  EXPECT_EQ(slider.Position(), 10);
  const struct {
    std::int32_t given, stored;
  } cases[] = {{0, 1}, {11, 10}, {-2147483647 - 1, 1}, {2147483647, 10}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(slider.Position(c.given), c.stored) << c.given;
  EXPECT_TRUE(Reports().empty());  // the setter reports nothing
}

TEST_F(SliderTest, KeysAndTheWheelStepAndAlwaysReportThroughTheChangeHandler) {
  Make();
  Key(VK_LEFT);  // at the minimum: unchanged, still reported
  Key(VK_RIGHT);
  Key(VK_DOWN);
  Key(VK_UP);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
  Key(VK_NEXT);
  Key(VK_PRIOR);
  Key('A');
  // Tracing from 1: Left stays at 1 and is still reported, Right gives 2, Down gives 3, Up gives
  // 2, the negative wheel gives 3, the positive wheel gives 2, Page Down adds 5 to give 7, and
  // Page Up gives 2. The 'A' key gives no report.
  const std::vector<Report> expected{{false, 1, 1}, {false, 1, 2}, {false, 1, 3},
                                     {false, 1, 2}, {false, 1, 3}, {false, 1, 2},
                                     {false, 1, 7}, {false, 1, 2}};
  EXPECT_EQ(Reports(), expected);
}

TEST_F(SliderTest, DraggingTheThumbMovesByWholeUnitsAndReportsOnlyChanges) {
  Make();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Local(10, 6));
  EXPECT_EQ(slider.SliderState().pressPart, SliderPart::Thumb);
  slider.redraws = 0;
  // The press at local x 10 lands on the thumb at 4..16, and the drag is measured from that point.
  Send(WM_MOUSEMOVE, MK_LBUTTON, Local(35, 6));  // 25 px at 12.2 px a unit: 2 units
  EXPECT_EQ(slider.Position(), 3);
  Send(WM_MOUSEMOVE, MK_LBUTTON, Local(36, 6));  // still 2 units: redrawn, not reported
  // Both moves redraw, even though only the first one changed the value.
  EXPECT_EQ(slider.redraws, 2);
  Send(WM_MOUSEMOVE, MK_LBUTTON, Local(400, 6));
  EXPECT_EQ(slider.Position(), 10);
  Send(WM_MOUSEMOVE, MK_LBUTTON, Local(-300, 6));
  EXPECT_EQ(slider.Position(), 1);
  const std::vector<Report> expected{{true, 1, 3}, {true, 1, 10}, {true, 1, 1}};
  EXPECT_EQ(Reports(), expected);

  // After the release moves drag nothing.
  Send(WM_LBUTTONUP, 0, Local(20, 6));
  Send(WM_MOUSEMOVE, 0, Local(80, 6));
  EXPECT_EQ(slider.Position(), 1);
}

// WM_MOUSEHOVER sets hover, and leaving clears both hover and pressed, so a later move with the
// button flag set does not drag.
TEST_F(SliderTest, LeavingTheControlEndsTheDragAndTheHover) {
  Make();
  Send(WM_MOUSEHOVER);
  EXPECT_EQ(slider.SliderState().hover, 1);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Local(10, 6));
  Send(WM_MOUSELEAVE);
  EXPECT_EQ(slider.SliderState().hover, 0);
  EXPECT_EQ(slider.SliderState().pressed, 0);
  Send(WM_MOUSEMOVE, MK_LBUTTON, Local(80, 6));
  EXPECT_EQ(slider.Position(), 1);
}

TEST_F(SliderTest, TrackPressesSeekInSeekModeAndPageOtherwise) {
  Make({.left = 10, .top = 20, .seekMode = 1});
  // The track maps 4..126 onto 0..10: its start gives the minimum.
  const struct {
    int x;
    std::int32_t position;
  } cases[] = {{17, 1}, {65, 5}, {126, 10}};
  for (const auto& c : cases) {
    slider.Position(1);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Local(c.x, 8));
    Send(WM_LBUTTONUP, 0, Local(c.x, 8));
    EXPECT_EQ(slider.Position(), c.position) << c.x;
  }
  ASSERT_EQ(Reports().size(), 3u);
  EXPECT_TRUE(Reports()[1].mouse);
  EXPECT_EQ(Reports()[1].position, 5);

  // Beside the band: nothing changes, but the press cycle starts.
  Reports().clear();
  slider.Position(1);
  // Local y 13 lies below the band at 6..10, so nothing is hit, yet pressed is still set.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Local(65, 13));
  EXPECT_EQ(slider.SliderState().pressPart, SliderPart::None);
  EXPECT_EQ(slider.SliderState().pressed, 1);
  EXPECT_EQ(slider.Position(), 1);
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SliderTest, WithoutSeekModeATrackPressMovesNothingAndOnlyADragReports) {
  Make({.left = 10, .top = 20, .position = 6});
  const RECT thumb = slider.SliderState().thumbRect;
  // After the thumb, before it, and a held press moved along the track: nothing changes.
  for (int x : {120, 5}) {
    // PartAtPoint takes host coordinates, so 10 - 15 is added to local x; at position 6 the thumb
    // sits near 65..77.
    ASSERT_NE(slider.PartAtPoint(x + 10 - 15, 20 + 8), SliderPart::Thumb) << x;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Local(x, 8));
    Send(WM_MOUSEMOVE, MK_LBUTTON, Local(x + 30, 8));
    Send(WM_LBUTTONUP, 0, Local(x + 30, 8));
    EXPECT_EQ(slider.Position(), 6) << x;
  }
  EXPECT_TRUE(Reports().empty());
  // The thumb itself still drags, and the page keys still page.
  const int middle = (thumb.left + thumb.right) / 2;
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Local(middle, 8));
  Send(WM_MOUSEMOVE, MK_LBUTTON, Local(middle + 40, 8));
  Send(WM_LBUTTONUP, 0, Local(middle + 40, 8));
  const std::int32_t dragged = slider.Position();
  EXPECT_GT(dragged, 6);
  Key(VK_PRIOR);
  // The drag reports through the mouse handler, while Page Up reports through the key handler and
  // subtracts 5.
  const std::vector<Report> expected{{true, 1, dragged}, {false, 1, dragged - 5}};
  EXPECT_EQ(Reports(), expected);
}

TEST_F(SliderTest, DegenerateSlidersNeverComputeAPositionOutsideTheirRange) {
  // Zero range: the thumb sits at the far end and nothing moves it off the one value.
  Make({.left = 10, .top = 20, .minimum = 5, .maximum = 5, .seekMode = 1});
  // With no range, the thumb is placed at the track's far end, 126 - 12.
  EXPECT_EQ(slider.SliderState().thumbRect.left, 114);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Local(120, 6));
  Send(WM_MOUSEMOVE, MK_LBUTTON, Local(10, 6));
  Send(WM_LBUTTONUP);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Local(30, 8));
  EXPECT_EQ(slider.Position(), 5);

  // A track shorter than its thumb, and one of no length at all.
  for (std::int32_t width : {2, -8}) {
    Slider tiny;
    // Widths of 2 and -8 give a track shorter than the thumb and a track of no length. The index
    // is at least 2 because the main slider holds 1.
    ASSERT_GE(tiny.Create(window, {.top = 100, .width = width, .minimum = 1, .maximum = 10,
                                   .seekMode = 1, .margin = 0}),
              2);
    for (int x : {-50, 0, 3, 50}) {
      SendToControl(tiny.ControlIndex(), window, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(1, 106));
      SendToControl(tiny.ControlIndex(), window, WM_MOUSEMOVE, MK_LBUTTON, PointParam(x, 106));
      // The seek is also called directly with the same point, so both the message path and the
      // method are checked against the range.
      tiny.SeekToPoint(0, POINT{x, 106}, 0);
      EXPECT_GE(tiny.Position(), 1) << width << " " << x;
      EXPECT_LE(tiny.Position(), 10) << width << " " << x;
    }
    tiny.Destroy();
  }
}

TEST_F(SliderTest, MinimumAndMaximumAreStoredAloneUntilTheNextChange) {
  Make({.position = 8});
  slider.SetMaximum(5);
  EXPECT_EQ(slider.Maximum(), 5);
  EXPECT_EQ(slider.Position(), 8);
  // The setters do not clamp the position; the next key does. Right from 8 with a maximum of 5
  // gives 5.
  Key(VK_RIGHT);
  EXPECT_EQ(slider.Position(), 5);
  slider.SetMinimum(9);  // above the maximum: accepted
  // From 5, Left gives 4, which the minimum of 9 lifts to 9, so the minimum wins when the bounds
  // cross.
  Key(VK_LEFT);
  EXPECT_EQ(slider.Position(), 9);
}

TEST_F(SliderTest, RedrawPublishesThePositionAndTheRangeToCustomDrawing) {
  Make({.position = 4});
  struct Seen {
    std::int32_t a, b, c;
    std::string names;
  };
  static std::vector<Seen> seen;
  seen.clear();
  slider.SetCustomDraw(ToRoutine(+[](const DrawHandlerArgs& args) -> std::int32_t {
                         seen.push_back({args.value1, args.value2, args.value3,
                                         args.valueNames ? args.valueNames : ""});
                         return 0;
                       }),
                       1);
  slider.Refresh();
  ASSERT_FALSE(seen.empty());
  // The names are joined with '|' and line up in order with value1 (position 4), value2 (maximum
  // 10) and value3 (minimum 1).
  EXPECT_EQ(seen.front().names, "当前位置|最大位置|最小位置");
  EXPECT_EQ(seen.front().a, 4);
  EXPECT_EQ(seen.front().b, 10);
  EXPECT_EQ(seen.front().c, 1);
  // The names are published only to the handler's arguments and are not stored in the host's draw
  // record.
  EXPECT_EQ(RecordOf(1).drawParameters.names, "");
}

TEST_F(SliderTest, WordOperationsCanBeBoundToStubs) {
  Make({.position = 4});
  // An optional parameter is (value, given flag): (0, 0) reads.
  auto position = reinterpret_cast<INT_PTR(CALLBACK*)(INT_PTR, INT_PTR)>(
      slider.MethodCallback(static_cast<std::int32_t>(SliderSlot::Position), 2));
  auto step = reinterpret_cast<INT_PTR(CALLBACK*)(INT_PTR)>(
      slider.MethodCallback(static_cast<std::int32_t>(SliderSlot::Step), 1));
  ASSERT_NE(position, nullptr);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(position(0, 0), 4);
  // A step argument of 0 moves the position up from 4 to 5, while the stub test's argument of 1
  // moves it down.
  step(0);
  EXPECT_EQ(position(0, 0), 5);
}

TEST(SliderArithmetic, RoundUpCountsValuesJustAboveAWholeNumberAsIt) {
  const struct {
    float x;
    std::int32_t result;
  } cases[] = {{0.00000005f, 0}, {0.0000002f, 1}, {3.001f, 4}, {2.0001f, 3}, {-1.5f, -1},
               {7.0f, 7}};
  for (const auto& c : cases) EXPECT_EQ(Slider::RoundUp(c.x), c.result) << c.x;
  // Offset 50 of 100 over 0..10 is exactly 5, and 51 gives 5.1, which rounds up to 6.
  EXPECT_EQ(Slider::ValueAtOffset(50, 100, 0, 0, 10), 5);
  EXPECT_EQ(Slider::ValueAtOffset(51, 100, 0, 0, 10), 6);
  // With no length, the offset is ignored and the minimum is returned.
  EXPECT_EQ(Slider::ValueAtOffset(5, 0, 0, 1, 10), 1);  // no length: no offset
  // NaN gives 0, values out of range clamp to the int32 limit, and others truncate toward zero.
  EXPECT_EQ(TruncateToInt(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(TruncateToInt(1e300), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(TruncateToInt(-2.9), -2);
}

}  // namespace
}  // namespace tovik::test
