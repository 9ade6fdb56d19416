/*
 * Drives LinkLabel through its parent window, checking what it draws in its buffer and which
 * addresses it hands to the link opener. SetUp swaps the global opener for RecordOpen, so a click
 * only appends to Opened(), and TearDown restores the previous opener. The click handler's call
 * count and answer live in function statics, which outlive each test, so SetUp resets them. Tests
 * draw with MakeLabel, send hover, leave and click messages to control 1, and count coloured
 * pixels of its 150 x 30 buffer.
 */
#include "ui/controls/link_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/picture_control_fixture.h"
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// Function-local static, so every test and the opener callback share one list; SetUp clears it
// before each test.
std::vector<std::string>& Opened() {
  static std::vector<std::string> opened;
  return opened;
}
void RecordOpen(const Text& address) { Opened().push_back(address); }

LRESULT& HandlerAnswer() {
  static LRESULT answer = 1;
  return answer;
}
int& HandlerCalls() {
  static int calls = 0;
  return calls;
}
// Stands in for a user click handler: it counts its calls, checks it was asked about control 1
// (the only label most tests create), and answers whatever HandlerAnswer holds.
LRESULT CALLBACK AskedOnClick(HWND, INT_PTR index) {
  ++HandlerCalls();
  EXPECT_EQ(index, 1);
  return HandlerAnswer();
}

class LinkLabelTest : public PictureControlTest {
 protected:
  void SetUp() override {
    PictureControlTest::SetUp();
    Opened().clear();
    HandlerCalls() = 0;
    HandlerAnswer() = 1;
    // Keeps the old opener so TearDown can put it back; without that, later tests would still
    // record instead of open.
    previous_ = SetLinkOpener(&RecordOpen);
  }
  void TearDown() override {
    SetLinkOpener(previous_);
    PictureControlTest::TearDown();
  }
  // A label with large red text; hover green, visited blue.
  void MakeLabel(LinkLabel& label, const Text& address = "https://example.test/a") {
    ASSERT_EQ(label.Create(window, {.left = 10, .top = 10, .width = 150, .height = 30,
                                    .caption = "WWWWWW", .address = address,
                                    .hoverColor = kGreen, .visitedColor = kBlue}),
              1);
    label.SetFont({.color = kRed, .size = 20});
    label.Redraw(9);
  }
  // Counts over the whole 150 x 30 buffer of control 1, the size MakeLabel gives.
  int Coloured(bool (*test)(std::uint32_t)) { return Count(1, 150, 30, test); }
  void Click() { SendToControl(1, window, ToMessage(ControlMessage::Click)); }

  LinkOpener previous_ = nullptr;
};

TEST_F(LinkLabelTest, CreateGivesAHandCursorAndTheDefaultColours) {
  LinkLabel label;
  ASSERT_EQ(label.Create(window, {.caption = "链接"}), 1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::LinkLabel));
  EXPECT_EQ(RecordOf(1).tabStop, 1);
  // Without a width or height, the label comes out 150 x 25.
  EXPECT_EQ(label.Width(std::nullopt), 150);
  EXPECT_EQ(label.Height(std::nullopt), 25);
  EXPECT_EQ(label.LinkFields().hoverColor, RGB(49, 106, 197));
  // A COLORREF of 128 is red 128 with green and blue zero.
  EXPECT_EQ(label.LinkFields().visitedColor, 128u);
  EXPECT_EQ(label.LinkFields().frameInset, 0);
  EXPECT_EQ(label.ControlFields().cursor, LoadCursorA(nullptr, IDC_HAND));
  // Creating an already created label again answers its existing index 1 rather than taking a new
  // one, which is why the framed label below gets 2.
  EXPECT_EQ(label.Create(window, {.caption = "二"}), 1);

  LinkLabel framed;
  ASSERT_EQ(framed.Create(window, {.top = 40, .frame = 1, .frameColor = kRed}), 2);
  // A frame of 1 makes the inset 2 pixels.
  EXPECT_EQ(framed.LinkFields().frameInset, 2);
  EXPECT_EQ(framed.LinkFields().frameColor, kRed);

  TestWindow plain(DefWindowProcA);
  LinkLabel other;
  // A window without the control framework's procedure cannot host the label: Create answers 0 and
  // the address given is not kept.
  EXPECT_EQ(other.Create(plain.handle(), {.address = "x"}), 0);
  EXPECT_EQ(other.Address(), "");
}

TEST_F(LinkLabelTest, TextTakesTheRestHoverAndVisitedColoursAndHoverWins) {
  LinkLabel label;
  MakeLabel(label);
  EXPECT_GT(Coloured(IsReddish), 20);
  EXPECT_EQ(Coloured(IsGreenish) + Coloured(IsBluish), 0);

  SendToControl(1, window, WM_MOUSEHOVER);
  EXPECT_GT(Coloured(IsGreenish), 20);
  EXPECT_EQ(Coloured(IsReddish), 0);

  // The click marks the label visited, but the hover colour takes precedence over the visited
  // colour while the mouse stays over it.
  Click();
  EXPECT_EQ(label.IsVisited(), 1);
  EXPECT_GT(Coloured(IsGreenish), 20);  // still under the mouse
  EXPECT_EQ(Coloured(IsBluish), 0);

  // Only after the mouse leaves does the visited blue show.
  SendToControl(1, window, WM_MOUSELEAVE);
  EXPECT_GT(Coloured(IsBluish), 20);
  EXPECT_EQ(Coloured(IsGreenish) + Coloured(IsReddish), 0);
}

struct ClickCase {
  const char* name;
  bool handler;
  LRESULT answer;
  const char* address;
  std::int32_t enabled;
  std::vector<std::string> opened;
  std::int32_t visited;
};

class LinkLabelClick : public LinkLabelTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(LinkLabelClick, OpensOnlyWhenAllowed) {
  const ClickCase& c = GetParam();
  LinkLabel label;
  MakeLabel(label, c.address);
  if (c.handler) label.SetLinkClickHandler(&AskedOnClick);
  HandlerAnswer() = c.answer;
  label.SetClickEnabled(c.enabled);
  Click();
  EXPECT_EQ(Opened(), c.opened);
  EXPECT_EQ(label.IsVisited(), c.visited);
  // The handler is asked only when clicks are enabled, so a disabled label never consults it.
  EXPECT_EQ(HandlerCalls(), c.handler && c.enabled == 1 ? 1 : 0);
}

// Rows read: a handler answer other than exactly 1 refuses the open and leaves the label
// unvisited. An empty address still marks it visited, with nothing opened. An enable value of 2
// counts as disabled, because only its low bit is read.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkLabelClick,
    ::testing::Values(
        ClickCase{"noHandlerOpens", false, 0, "https://a.test/", 1, {"https://a.test/"}, 1},
        ClickCase{"handlerAnsweringOneOpens", true, 1, "https://a.test/", 1,
                  {"https://a.test/"}, 1},
        ClickCase{"handlerAnsweringZeroRefuses", true, 0, "https://a.test/", 1, {}, 0},
        ClickCase{"handlerAnsweringTwoRefuses", true, 2, "https://a.test/", 1, {}, 0},
        ClickCase{"emptyAddressOnlyMarksVisited", false, 0, "", 1, {}, 1},
        ClickCase{"disabledClicksDoNothing", true, 1, "https://a.test/", 0, {}, 0},
        ClickCase{"onlyTheLowBitEnables", false, 0, "https://a.test/", 2, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Disabling clicks leaves hover tracking running, and re-enabling opens on the next click.
TEST_F(LinkLabelTest, DisabledClicksStillFollowTheMouse) {
  LinkLabel label;
  MakeLabel(label);
  label.SetClickEnabled(0);
  SendToControl(1, window, WM_MOUSEHOVER);
  EXPECT_GT(Coloured(IsGreenish), 20);
  label.SetClickEnabled(1);
  Click();
  EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(LinkLabelTest, OpenMarksVisitedOnceAndOpensEveryTime) {
  LinkLabel label;
  MakeLabel(label);
  // Clears the compose log so the counts below see only what Open requests.
  host.composedFor.clear();
  EXPECT_EQ(label.Open(), 1);
  EXPECT_EQ(host.composedFor.size(), 1u);
  // The second Open opens the address again but asks for no redraw, because the label is already
  // visited.
  EXPECT_EQ(label.Open(), 1);
  EXPECT_EQ(host.composedFor.size(), 1u);  // no second redraw
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.test/a",
                                                "https://example.test/a"}));
  EXPECT_EQ(label.Address("https://b.test/"), "https://b.test/");
  EXPECT_EQ(label.TagText("标记"), "标记");
  EXPECT_EQ(label.TagText(), "标记");
}

// With glow on, the label keeps the font colour under the mouse instead of switching to the hover
// colour.
TEST_F(LinkLabelTest, AGlowFontKeepsTheFontColourInEveryState) {
  LinkLabel label;
  MakeLabel(label);
  label.SetFont({.color = kRed, .size = 20, .glow = 1, .glowColor = 0xFFFFFF, .glowRadius = 2});
  label.Redraw(9);
  SendToControl(1, window, WM_MOUSEHOVER);
  EXPECT_GT(Coloured(IsReddish), 10);
  EXPECT_EQ(Coloured(IsGreenish), 0);
}

TEST_F(LinkLabelTest, SetColorsReplacesWhatIsGivenAndRedraws) {
  LinkLabel label;
  MakeLabel(label);
  // Only the hover colour is given; visitedColor stays the blue that MakeLabel set.
  label.SetColors({.hoverColor = kBlue});
  EXPECT_EQ(label.LinkFields().hoverColor, kBlue);
  EXPECT_EQ(label.LinkFields().visitedColor, kBlue);
  EXPECT_GT(Coloured(IsReddish), 20);  // the font colour is re-applied
  label.SetColors({.fontColor = kGreen});
  EXPECT_GT(Coloured(IsGreenish), 20);
  EXPECT_EQ(label.Font().color, kGreen);
}

TEST_F(LinkLabelTest, FrameFlagDrawsTwoLinesInsideTheEdge) {
  LinkLabel label;
  ASSERT_EQ(label.Create(window, {.left = 10, .top = 10, .width = 80, .height = 30,
                                  .frame = 1, .frameColor = kRed}),
            1);
  label.Redraw(9);
  // At row 15, column 0 lies outside the frame and is fully transparent, column 2 is frame red,
  // and column 3 is the white inside.
  EXPECT_EQ(AlphaOf(Pixel(1, 0, 15)), 0);  // outside the frame
  EXPECT_TRUE(IsReddish(Pixel(1, 2, 15)));
  const std::uint32_t inner = Pixel(1, 3, 15);
  EXPECT_GT(AlphaOf(inner), 60);
  EXPECT_GT(GreenOf(inner), 60);  // white, not the frame colour
}

TEST_F(LinkLabelTest, DestroyClearsTheStateButKeepsHandlerHintAndSwitch) {
  LinkLabel label;
  MakeLabel(label);
  label.SetLinkClickHandler(&AskedOnClick);
  label.SetTextRenderingHint(0);
  label.Redraw(9);
  // A hint of 0 is replaced by AntiAliasGridFit once the label draws.
  EXPECT_EQ(label.LinkFields().textRenderingHint, Gdiplus::TextRenderingHintAntiAliasGridFit);
  label.SetTextRenderingHint(1);
  label.SetClickEnabled(0);
  Click();
  // Destroy resets the index, address and colours but keeps the click handler, the hint of 1 and
  // the disabled switch set just before.
  label.Destroy();
  EXPECT_EQ(label.ControlIndex(), 0);
  EXPECT_EQ(label.Address(), "");
  EXPECT_EQ(label.LinkFields().hoverColor, 0u);
  EXPECT_EQ(label.LinkFields().clickHandler, &AskedOnClick);
  EXPECT_EQ(label.LinkFields().textRenderingHint, 1);
  EXPECT_EQ(label.LinkFields().clicksDisabled, 1);
}

}  // namespace
}  // namespace tovik::test
