/*
 * Tests the check box control in its five creation forms (box mark, drawn mark, toggle button,
 * picture toggle, switch) inside a live host window. Make builds one CheckBox per test. Tests then
 * drive it the way the host does, with HostClick sending move, press and release to the host
 * window, or straight at control 1 through Send. Results are read from the control's fields, its
 * record and its drawing buffer. The click handler ReadState reaches the box through g_box, which
 * SetUp points at the fixture's box, so the log holds the state as it stands when the handler
 * runs.
 */
#include "ui/controls/check_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/graphics_test_support.h"
#include "tests/ui/controls/face_test_support.h"
#include "tests/ui/controls/tool_query.h"
#include "tests/ui/controls/value_test_support.h"
#include "ui/core/input_helpers.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

// Chooses which Create call Make uses. KindName indexes its names array by this value, so the two
// must stay in the same order and length.
enum class Kind { BoxMark, DrawnMark, Toggle, Picture, Switch };

// SetUp binds this to the current fixture's box, so it is valid only from SetUp to the end of that
// test.
CheckBox* g_box = nullptr;
// A function-local static, so the log exists on first use and lives across tests; SetUp empties it
// before each one.
std::vector<std::int32_t>& SeenStates() {
  static std::vector<std::int32_t> seen;
  return seen;
}
// Has the callback signature the control expects. It appends the box's checked state at the moment
// of the call, which shows whether the toggle happened before or after the handler ran.
LRESULT CALLBACK ReadState(HWND, INT_PTR) {
  SeenStates().push_back(g_box->Checked());
  return 0;
}

class CheckBoxTest : public ValueControlTest {
 protected:
  // Base setup comes first, then the log is cleared and g_box is rebound, so handlers in this test
  // see this fixture's box and not one from an earlier test.
  void SetUp() override {
    ValueControlTest::SetUp();
    SeenStates().clear();
    g_box = &box;
  }
  // Creates the box at (20, 20) in the chosen form and returns the index Create gives, which is 1
  // for the host's first control. BoxMark and DrawnMark differ only by markStyle 0. Toggle also
  // gets an 80x25 normal image and a tip text, which the tool test reads back. The trailing return
  // 0 covers a value outside the switch.
  std::int32_t Make(Kind kind) {
    const std::int32_t at = 20;
    switch (kind) {
      case Kind::BoxMark:
        return box.Create(window, {.left = at, .top = at, .caption = "选项"});
      case Kind::DrawnMark:
        return box.Create(window, {.left = at, .top = at, .caption = "选项", .markStyle = 0});
      case Kind::Toggle:
        return box.CreateToggleButton(
            window, {.left = at, .top = at, .caption = "开关",
                     .normalImage = SolidPng(80, 25, 0xFF808080), .tipText = "提示"});
      case Kind::Picture:
        return box.CreatePictureToggle(window, {.left = at, .top = at, .caption = "图"});
      case Kind::Switch:
        return box.CreateSwitch(window, {.left = at, .top = at});
    }
    return 0;
  }
  // The messages go to the host window, not the control, so the host's hit testing must route the
  // press and release to the control. The move comes first so the host sees the pointer over the
  // control.
  void HostClick(int x, int y) {
    SendMessageA(window, WM_MOUSEMOVE, 0, PointParam(x, y));
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, PointParam(x, y));
  }
  // Addresses control index 1 directly, with zero parameters by default, and skips the host's hit
  // testing.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendToControl(1, window, message, wParam, lParam);
  }
  CheckBox box;
};

// Each case creates the box, then checks the record type and the default size. Creating again on
// the same object must return the existing index 1 without adding a second control. Destroy,
// followed by assigning a fresh CheckBox, resets the object for the next case. A host that uses
// only the default window procedure accepts no control, so both Create forms return 0 and switch
// mode stays 0.
TEST_F(CheckBoxTest, EachCreateGivesItsTypeAndSize) {
  const struct {
    Kind kind;
    ControlType type;
    int width, height;
  } cases[] = {{Kind::BoxMark, ControlType::CheckBox, 80, 25},
               {Kind::Toggle, ControlType::ToggleButton, 80, 25},
               {Kind::Picture, ControlType::PictureToggle, 80, 25},
               {Kind::Switch, ControlType::Switch, 65, 26}};
  for (const auto& c : cases) {
    ASSERT_EQ(Make(c.kind), 1);
    EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(c.type));
    EXPECT_EQ(box.Width(std::nullopt), c.width);
    EXPECT_EQ(box.Height(std::nullopt), c.height);
    EXPECT_EQ(Make(c.kind), 1);
    EXPECT_EQ(Record().ControlCount(), 1);
    box.Destroy();
    box = CheckBox();
  }
  TestWindow plain(DefWindowProcA);
  EXPECT_EQ(box.Create(plain.handle()), 0);
  EXPECT_EQ(box.CreateSwitch(plain.handle()), 0);
  EXPECT_EQ(box.CheckState().switchMode, 0);
}

// A new switch is 65x26. Its track is inset to x 5..60, y 4..22. The knob sits at the right end (x
// 39..65) when off and moves to the left end (x 0..26) once it is checked.
TEST_F(CheckBoxTest, ASwitchStartsOffWithWhiteTextAndTheHandCursor) {
  ASSERT_EQ(Make(Kind::Switch), 1);
  EXPECT_EQ(box.Checked(), 0);
  EXPECT_EQ(box.Font().color, 0xFFFFFFu);
  EXPECT_EQ(box.ControlFields().cursor, StandardCursor(12));
  EXPECT_EQ(box.CheckState().onText, "开启");
  EXPECT_EQ(box.CheckState().offText, "关闭");
  const RECT track{5, 4, 60, 22}, off{39, 0, 65, 26}, on{0, 0, 26, 26};
  EXPECT_TRUE(EqualRect(&box.CheckState().trackRect, &track));
  EXPECT_TRUE(EqualRect(&box.CheckState().knobRect, &off));
  box.Checked(1);
  EXPECT_TRUE(EqualRect(&box.CheckState().knobRect, &on));
}

// Each TEST_P below runs once for every Kind listed in INSTANTIATE_TEST_SUITE_P.
class CheckBoxKinds : public CheckBoxTest, public ::testing::WithParamInterface<Kind> {};

// The host point (40, 30) is (20, 10) inside the control placed at (20, 20). Three clicks log 1,
// 0, 1, which shows the handler runs after the state has already flipped.
TEST_P(CheckBoxKinds, EveryClickTogglesOnceAndTheHandlerSeesTheNewState) {
  ASSERT_EQ(Make(GetParam()), 1);
  box.SetClickHandler(&ReadState);
  HostClick(40, 30);
  EXPECT_EQ(box.Checked(), 1);
  HostClick(40, 30);
  EXPECT_EQ(box.Checked(), 0);
  HostClick(41, 31);
  EXPECT_EQ(SeenStates(), (std::vector<std::int32_t>{1, 0, 1}));
}

// A release with no press before it does not toggle. Neither does a release after the pointer has
// left or focus was lost. Only a press followed directly by a release flips the state.
TEST_P(CheckBoxKinds, OnlyAPressAndAReleaseOnTheControlToggle) {
  ASSERT_EQ(Make(GetParam()), 1);
  Send(WM_LBUTTONUP);  // no press before it
  EXPECT_EQ(box.Checked(), 0);
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  Send(WM_MOUSELEAVE);
  Send(WM_LBUTTONUP);
  EXPECT_EQ(box.Checked(), 0);
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  Send(WM_KILLFOCUS);
  Send(WM_LBUTTONUP);
  EXPECT_EQ(box.Checked(), 0);
  Send(WM_LBUTTONDOWN, MK_LBUTTON);
  Send(WM_LBUTTONUP);
  EXPECT_EQ(box.Checked(), 1);
  // Set from code: kept, and given again still redraws.
  EXPECT_EQ(box.Checked(0, 1), 0);
  EXPECT_EQ(box.Checked(), 0);
}

// Gives each instantiated test a readable suffix taken from the Kind value.
std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
  static const char* const names[] = {"BoxMark", "DrawnMark", "Toggle", "Picture", "Switch"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Table, CheckBoxKinds,
                         ::testing::Values(Kind::BoxMark, Kind::DrawnMark, Kind::Toggle,
                                           Kind::Picture, Kind::Switch),
                         KindName);

// MethodCallback with the Checked slot and argument 0 yields a function bound to this box. Called
// with no arguments, it returns the current checked state, so it follows the later Checked(1).
TEST_F(CheckBoxTest, WordOperationsCanBeBoundToStubs) {
  ASSERT_EQ(Make(Kind::Switch), 1);
  auto checked = reinterpret_cast<INT_PTR(CALLBACK*)()>(
      box.MethodCallback(static_cast<std::int32_t>(CheckBoxSlot::Checked), 0));
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(checked(), 0);
  box.Checked(1);
  EXPECT_EQ(checked(), 1);
}

// A second box at (20, 60) becomes control 2. The first 20x25 pixels of both buffers are compared:
// they differ while box still shows the toggle look, and match once Refresh repaints box in the
// plain checked look.
TEST_F(CheckBoxTest, ABoxMarkShowsItsToggleLookUntilTheNextRedraw) {
  ASSERT_EQ(Make(Kind::BoxMark), 1);
  CheckBox plain;
  ASSERT_EQ(plain.Create(window, {.left = 20, .top = 60, .caption = "选项"}), 2);
  plain.Checked(1, 1);  // immediate: the plain checked look
  box.Checked(1);       // the toggle look: the mark at 60 %
  auto sameAsPlain = [&] {
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 20; ++x)
        if (BufferAt(1, x, y) != BufferAt(2, x, y)) return false;
    return true;
  };
  EXPECT_FALSE(sameAsPlain());
  box.Refresh();
  EXPECT_TRUE(sameAsPlain());
}

// A strip in the library's form (six 21-pixel frames on magenta keys), every frame one colour.
Bytes OneColourStrip(ARGB colour) {
  // 131 pixels wide: six 21-pixel frames and five one-pixel magenta separators at x 21, 43, 65, 87
  // and 109 (6 * 21 + 5 = 131).
  ArgbBitmap strip(131, 20);
  strip.Fill(colour);
  for (int x : {21, 43, 65, 87, 109})
    for (int y = 0; y < 20; ++y) strip.SetPixel(x, y, 0xFFFF00FF);
  return strip.Png();
}

// The strip is shared by all box marks. Creating a second box with a blue strip makes the first
// box draw blue at (8, 12) on its next Refresh, even though it was created with a red strip.
TEST_F(CheckBoxTest, EveryBoxMarkDrawsWithTheStripOfTheLastCreate) {
  ASSERT_EQ(box.Create(window, {.markStrip = OneColourStrip(0xFFC00000)}), 1);
  box.Refresh();
  EXPECT_EQ(BufferAt(1, 8, 12), 0xFFC00000u);
  CheckBox later;
  ASSERT_EQ(later.Create(window, {.top = 40, .markStrip = OneColourStrip(0xFF0000C0)}), 2);
  box.Refresh();
  EXPECT_EQ(BufferAt(1, 8, 12), 0xFF0000C0u);
}

// DrawnOps is cleared before each Refresh, so each count covers that one refresh. Neither an
// unfocused box nor focus alone draws a rectangle; focus together with FocusFrame(1) draws exactly
// one.
TEST_F(CheckBoxTest, AFocusedBoxMarkWithItsFrameOnHugsTheCaptionInADottedRectangle) {
  ASSERT_EQ(Make(Kind::BoxMark), 1);
  StartRecording(box);
  box.Refresh();
  EXPECT_EQ(std::count(DrawnOps().begin(), DrawnOps().end(), DrawOp::DrawRectangle), 0);
  ASSERT_EQ(box.TakeFocus(0), 1);
  ASSERT_EQ(box.HasFocus(), 1);
  DrawnOps().clear();
  box.Refresh();
  EXPECT_EQ(std::count(DrawnOps().begin(), DrawnOps().end(), DrawOp::DrawRectangle), 0);
  box.FocusFrame(1);
  DrawnOps().clear();
  box.Refresh();
  EXPECT_EQ(std::count(DrawnOps().begin(), DrawnOps().end(), DrawOp::DrawRectangle), 1);
}

// The tool is looked up by host window and id 1. Its rectangle is the control's 80x25 area in the
// host: {20, 20, 100, 45} at first, and {50, 60, 130, 85} after the move. Hiding empties it and
// showing restores the moved rectangle.
TEST_F(CheckBoxTest, AToggleButtonsToolFollowsMovesAndEmptiesWhileHidden) {
  ASSERT_EQ(Make(Kind::Toggle), 1);
  HWND tip = box.CheckState().toolTip.Handle();
  ASSERT_NE(tip, nullptr);
  auto tool = QueryTool(tip, window, 1);
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->text, "提示");
  EXPECT_TRUE(SameRect(tool->rect, RECT{20, 20, 100, 45}));
  box.Move({.left = 50, .top = 60});
  tool = QueryTool(tip, window, 1);
  EXPECT_TRUE(SameRect(tool->rect, RECT{50, 60, 130, 85}));
  Send(WM_SHOWWINDOW, 0);
  tool = QueryTool(tip, window, 1);
  EXPECT_TRUE(SameRect(tool->rect, RECT{}));
  Send(WM_SHOWWINDOW, 1);
  tool = QueryTool(tip, window, 1);
  EXPECT_TRUE(SameRect(tool->rect, RECT{50, 60, 130, 85}));
}

// Only three of the eight images are given, and slots 1 and 7 come back equal to slots 0 and 4.
// Setting images switches BoxMark to 0. Unchecked, state 9 shows the blue image and state 3 the
// green pressed one. Checked, both states show red, because no checked pressed image was given.
TEST_F(CheckBoxTest, StateImagesPickOneImageOfTheCheckedOrUncheckedGroup) {
  ASSERT_EQ(box.Create(window, {.width = 30, .height = 20}), 1);
  box.SetStateImages({.checkedNormal = SolidPng(20, 20, 0xFFC00000),
                      .uncheckedNormal = SolidPng(20, 20, 0xFF0000C0),
                      .uncheckedPressed = SolidPng(20, 20, 0xFF00C000)});
  EXPECT_EQ(box.BoxMark(), 0);
  const std::array<Bytes, 8> images = box.StateImages();
  EXPECT_EQ(images[1], images[0]);
  EXPECT_EQ(images[7], images[4]);
  const struct {
    std::int32_t checked;
    int state;
    std::uint32_t pixel;
  } cases[] = {{0, 9, 0xFF0000C0}, {0, 3, 0xFF00C000}, {1, 3, 0xFFC00000}, {1, 9, 0xFFC00000}};
  for (const auto& c : cases) {
    box.Checked(c.checked, 1);
    box.Redraw(c.state);
    EXPECT_EQ(BufferAt(1, 5, 10), c.pixel) << c.checked << " " << c.state;
  }
}

// Off, one text is drawn centred in a layout of x 5, y 5, 39 by 18. Checked(1) redraws without
// Refresh, so the on text is the second one recorded; it starts at x 26, the right edge of the on
// knob.
TEST_F(CheckBoxTest, TheSwitchDrawsItsTextsBesideTheKnob) {
  ASSERT_EQ(Make(Kind::Switch), 1);
  StartRecording(box);
  box.Refresh();
  ASSERT_EQ(DrawnTexts().size(), 1u);
  EXPECT_EQ(DrawnTexts()[0].text, "关闭");
  EXPECT_EQ(DrawnTexts()[0].align, Gdiplus::StringAlignmentCenter);
  EXPECT_FLOAT_EQ(DrawnTexts()[0].layout.X, 5);
  EXPECT_FLOAT_EQ(DrawnTexts()[0].layout.Y, 5);
  EXPECT_FLOAT_EQ(DrawnTexts()[0].layout.Width, 39);
  EXPECT_FLOAT_EQ(DrawnTexts()[0].layout.Height, 18);
  box.SetSwitchStyle({.onText = "是"});
  box.Checked(1);
  ASSERT_EQ(DrawnTexts().size(), 2u);
  EXPECT_EQ(DrawnTexts()[1].text, "是");
  EXPECT_FLOAT_EQ(DrawnTexts()[1].layout.X, 26);
  EXPECT_FLOAT_EQ(DrawnTexts()[1].layout.Width, 29);
}

// The font is set to black so text pixels cannot pass for track colour. Off is sampled at x 8 and
// on at x 57, points the knob leaves alone in each state (x 39..65 off, 0..26 on). While disabled,
// the track's red and green stay within 12 of each other, a grey.
TEST_F(CheckBoxTest, TheSwitchTrackTakesTheColourOfItsState) {
  ASSERT_EQ(Make(Kind::Switch), 1);
  box.SetFont({.color = 0x000000});
  // A track point the knob and the text leave alone in both states.
  auto track = [&](int x) { return BufferAt(1, x, 13); };
  box.Refresh();
  std::uint32_t off = track(8);
  EXPECT_GT(RedOf(off), GreenOf(off) + 60);  // off: red
  box.Checked(1);
  std::uint32_t on = track(57);
  EXPECT_GT(GreenOf(on), RedOf(on) + 60);  // on: green
  box.Disabled(1);
  box.Refresh();
  on = track(57);
  EXPECT_LT(std::abs(static_cast<int>(GreenOf(on)) - static_cast<int>(RedOf(on))), 12);

  // With one image the drawn look stays; with both the switch is its image alone.
  box.Disabled(0);
  // Each SetSwitchStyle call here sets one image and keeps the other: after the off image is
  // added, the on image still shows. With both images set, Checked(0) repaints with the off image
  // without a Refresh.
  box.SetSwitchStyle({.onImage = SolidPng(65, 26, 0xFFC0C000)});
  box.Refresh();
  EXPECT_NE(BufferAt(1, 30, 13), 0xFFC0C000u);
  box.SetSwitchStyle({.offImage = SolidPng(65, 26, 0xFF00C0C0)});
  box.Refresh();
  EXPECT_EQ(BufferAt(1, 30, 13), 0xFFC0C000u);
  box.Checked(0);
  EXPECT_EQ(BufferAt(1, 30, 13), 0xFF00C0C0u);
}

}  // namespace
}  // namespace tovik::test
