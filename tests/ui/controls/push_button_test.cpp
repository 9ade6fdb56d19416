/*
 * Tests a push button made in three ways: as a text button, an image button and a picture button,
 * each on the host window of the ControlTest fixture. The tests check which style a button picks,
 * how keys and mouse clicks reach its handlers, its hover and press fades, its tooltip, its
 * snapshot and its state images. Handlers are plain callbacks that bump function-local static
 * counters, so each test resets the counter before it sends an event. Messages reach a button
 * either through SendMessageA to the host window or through SendToControl with the control's
 * index. Within a test, indices count up from 1 in creation order.
 */
#include "ui/controls/push_button.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "graphics/image_holder.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/ui/controls/test_control.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/core/owned_dc.h"
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

class PushButtonTest : public ControlTest {
 protected:
  // Returns the buffer DC kept in the control record at index; tests read its pixels through
  // DibView to see the face the button last drew.
  HDC Buffer(int index) { return RecordOf(index).bufferDc; }
};

// --- Creation ---------------------------------------------------------------------------

ButtonStyle StyleWithCorner(std::int32_t corner) {
  // A default-built style with only an opaque normal fill and the given corner, so its first words
  // are not empty; with corner 0 it has no corner of its own.
  ButtonStyle style;
  style.normal.fillColor = 0x336699;
  style.normal.fillAlpha = 255;
  style.cornerRadius = corner;
  return style;
}

// One row of the Selection table: the style passed to Create (nullopt means none), the corner
// passed beside it, and the style the button must then report.
struct StyleCase {
  const char* name;
  std::optional<ButtonStyle> style;
  std::int32_t corner;
  ButtonStyle expected;
};

ButtonStyle DefaultWithCorner(std::int32_t corner) {
  // The default style with only the corner replaced; rows use it where Create should fall back to
  // the default and keep the passed corner.
  ButtonStyle style = DefaultButtonStyle();
  style.cornerRadius = corner;
  return style;
}

// Empty in its first three words, but not elsewhere.
ButtonStyle LeftEmptyStyle() {
  // Only hover, pressed and corner are set. The table expects Create to throw the whole style
  // away, even its corner 9: corner 7 gives DefaultWithCorner(7) and corner 0 gives
  // DefaultButtonStyle().
  ButtonStyle style;
  style.hover.fillColor = 0x112233;
  style.pressed.borderWidth = 3;
  style.cornerRadius = 9;
  return style;
}

class PushButtonStyle : public PushButtonTest, public ::testing::WithParamInterface<StyleCase> {};

// Read across the rows: no style gives the default with the passed corner; empty first words give
// the default too; a nonzero own corner (8) wins over the passed 40; an own corner of 0 takes the
// passed 40.
TEST_P(PushButtonStyle, Selection) {
  const StyleCase& c = GetParam();
  PushButton button;
  ASSERT_EQ(button.Create(window, {.width = 140, .height = 40, .style = c.style,
                                   .cornerRadius = c.corner}),
            1);
  EXPECT_EQ(button.Style(), c.expected);
}

// The name generator uses each row's name, so a failure reports which style rule broke.
INSTANTIATE_TEST_SUITE_P(
    Table, PushButtonStyle,
    ::testing::Values(
        StyleCase{"noStyle", std::nullopt, 0, DefaultButtonStyle()},
        StyleCase{"noStyleCorner40", std::nullopt, 40, DefaultWithCorner(40)},
        StyleCase{"emptyWordsTakeTheDefault", LeftEmptyStyle(), 7, DefaultWithCorner(7)},
        StyleCase{"emptyWordsNoCorner", LeftEmptyStyle(), 0, DefaultButtonStyle()},
        StyleCase{"ownCornerIsKept", StyleWithCorner(8), 40, StyleWithCorner(8)},
        StyleCase{"cornerFillsAStyleWithout", StyleWithCorner(0), 40, StyleWithCorner(40)}),
    [](const auto& info) { return std::string(info.param.name); });

// With no width or height given, a text button comes out 60 by 25. It is recorded as a PushButton
// with a tab stop, a Styled face, always framed, and a white base back colour.
TEST_F(PushButtonTest, TextButtonIsAFocusableStyledControlOfItsType) {
  PushButton button;
  ASSERT_EQ(button.Create(window, {.left = 5, .top = 6, .caption = "确定"}), 1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::PushButton));
  EXPECT_EQ(RecordOf(1).tabStop, 1);
  EXPECT_EQ(button.ButtonFields().kind, ButtonFaceKind::Styled);
  EXPECT_EQ(button.ButtonFields().alwaysFramed, 1);
  EXPECT_EQ(button.Width(std::nullopt), 60);
  EXPECT_EQ(button.Height(std::nullopt), 25);
  EXPECT_EQ(button.ControlBase::BackColor(), 0xFFFFFF);
}

// A second Create on the same object returns the existing index 1 and changes nothing. It keeps
// the first tip and the default style, and adds no record.
TEST_F(PushButtonTest, SecondCreateKeepsEverythingAndAPlainWindowGetsNothing) {
  PushButton button;
  ASSERT_EQ(button.Create(window, {.tipText = "一"}), 1);
  EXPECT_EQ(button.Create(window, {.tipText = "二", .style = StyleWithCorner(8)}), 1);
  EXPECT_EQ(button.TipText(), "一");
  EXPECT_EQ(button.Style(), DefaultButtonStyle());
  EXPECT_EQ(Record().ControlCount(), 1);

  // A window whose procedure is plain DefWindowProcA is no host, so both creation forms return 0
  // and leave the object bare: no tip, a Flat face, no tooltip window.
  TestWindow plain(DefWindowProcA);
  PushButton other;
  EXPECT_EQ(other.Create(plain.handle(), {.tipText = "三"}), 0);
  EXPECT_EQ(other.CreateImageButton(plain.handle(), {.tipText = "三"}), 0);
  EXPECT_EQ(other.TipText(), "");
  EXPECT_EQ(other.ButtonFields().kind, ButtonFaceKind::Flat);
  EXPECT_EQ(other.ButtonFields().toolTip.Handle(), nullptr);
}

// With no size given, an image button takes the image's 68 by 50 size and uses the normal image
// for all four states; with no caption, imageText stays 0.
TEST_F(PushButtonTest, ImageButtonTakesTheNormalImageForEveryStateAndItsSize) {
  const Bytes image = SolidPng(68, 50, 0xFF2050A0);
  PushButton button;
  ASSERT_EQ(button.CreateImageButton(window, {.left = 10, .top = 10, .normalImage = image}), 1);
  EXPECT_EQ(button.Width(std::nullopt), 68);
  EXPECT_EQ(button.Height(std::nullopt), 50);
  const StateImageSet images = button.StateImages();
  EXPECT_EQ(images.normal, image);
  EXPECT_EQ(images.hover, image);
  EXPECT_EQ(images.pressed, image);
  EXPECT_EQ(images.disabled, image);
  EXPECT_EQ(button.ButtonFields().imageText, 0);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::ImageButton));

  // A given width of 30 replaces only that side, so the height still comes from the image (50). A
  // caption turns imageText on.
  PushButton sized;
  ASSERT_EQ(sized.CreateImageButton(window, {.width = 30, .normalImage = image, .caption = "字"}),
            2);
  EXPECT_EQ(sized.Width(std::nullopt), 30);
  EXPECT_EQ(sized.Height(std::nullopt), 50);
  EXPECT_EQ(sized.ButtonFields().imageText, 1);

  PushButton empty;
  // With neither an image nor a size, the button is still created (index 3) but measures 0 by 0.
  ASSERT_EQ(empty.CreateImageButton(window), 3);
  EXPECT_EQ(empty.Width(std::nullopt), 0);
  EXPECT_EQ(empty.Height(std::nullopt), 0);
}

TEST_F(PushButtonTest, AlwaysFramedPictureButtonGetsTheHoverEffect) {
  PushButton framed, plain;
  // alwaysFramed forces hoverEffect to 1 even though 0 was asked for, while the plain picture
  // button keeps 0.
  ASSERT_EQ(framed.CreatePictureButton(window, {.hoverEffect = 0, .alwaysFramed = 1}), 1);
  EXPECT_EQ(framed.ButtonFields().hoverEffect, 1);
  ASSERT_EQ(plain.CreatePictureButton(window, {.hoverEffect = 0}), 2);
  EXPECT_EQ(plain.ButtonFields().hoverEffect, 0);
  EXPECT_EQ(framed.BackColor(), 0xFFFFFFu);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::PictureButton));
}

// --- Keyboard -----------------------------------------------------------------------------

int& Clicks() {
  // One counter shared by every click in a test; the key loop zeroes it before each message.
  static int clicks = 0;
  return clicks;
}
// Click handler form: the host window and one word. It counts and returns 1.
LRESULT CALLBACK CountClick(HWND, INT_PTR) {
  ++Clicks();
  return 1;
}

// With the button focused, only WM_KEYUP of VK_SPACE clicks, exactly once. Space down, Enter down
// or up, and the up of another key give no click.
TEST_F(PushButtonTest, OnlyReleasingTheSpaceBarClicks) {
  PushButton button;
  ASSERT_EQ(button.Create(window, {.left = 10, .top = 10}), 1);
  button.SetClickHandler(&CountClick);
  // Focus is needed because the key messages go to the host window, not to the button.
  ASSERT_EQ(host.FocusControl(1), 1);
  struct Key {
    UINT message;
    WPARAM key;
    int clicks;
  };
  for (const Key& k : {Key{WM_KEYDOWN, VK_SPACE, 0}, Key{WM_KEYUP, VK_SPACE, 1},
                       Key{WM_KEYDOWN, VK_RETURN, 0}, Key{WM_KEYUP, VK_RETURN, 0},
                       Key{WM_KEYUP, 'A', 0}}) {
    Clicks() = 0;
    SendMessageA(window, k.message, k.key, 0);
    EXPECT_EQ(Clicks(), k.clicks) << k.message << " " << k.key;
  }
}

// --- Mouse --------------------------------------------------------------------------------

struct PressCounts {
  // Separate tallies for left-button downs, clicks and double clicks, so one double click can be
  // checked against all three handlers.
  int downs = 0;
  int clicks = 0;
  int doubles = 0;
};
PressCounts& Presses() {
  static PressCounts counts;
  return counts;
}
// Left-button-down handler form: window, one word and three ints; it only counts.
LRESULT CALLBACK CountDown(HWND, INT_PTR, int, int, int) {
  ++Presses().downs;
  return 1;
}
LRESULT CALLBACK CountPressClick(HWND, INT_PTR) {
  ++Presses().clicks;
  return 1;
}
// Same form as the down handler; it is set only on the listening button.
LRESULT CALLBACK CountDouble(HWND, INT_PTR, int, int, int) {
  ++Presses().doubles;
  return 1;
}

// Press, release, double click, release at a point of the host, as the system sends a fast
// double click.
void DoubleClickAt(HWND window, int x, int y) {
  // All five messages carry the same point, so every one of them lands on the same button.
  const LPARAM at = MAKELPARAM(x, y);
  SendMessageA(window, WM_MOUSEMOVE, 0, at);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
  SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

TEST_F(PushButtonTest, ADoubleClickIsTwoPressesUnlessTheButtonListensForIt) {
  struct Case {
    const char* name;
    int kind;  // 0 text, 1 image, 2 picture
    bool doubleHandler;
    PressCounts expected;
  };
  // Without a double-click handler, the DBLCLK message counts as a second press: two downs and two
  // clicks for each kind. With one, it becomes one down, one click and one double.
  const Case cases[] = {
      {"text", 0, false, {2, 2, 0}},
      {"image", 1, false, {2, 2, 0}},
      {"picture", 2, false, {2, 2, 0}},
      {"listening", 0, true, {1, 1, 1}},
  };
  // Each case gets its own button, and the buttons are kept alive together so that earlier ones
  // stay on the host while later ones are hit.
  PushButton buttons[std::size(cases)];
  int left = 10;
  // Buttons sit 80 apart. Clicking at left+30, 20 hits the centre of each 60 by 30 button at top
  // 10; the image button gets that size from its 60 by 30 image.
  for (size_t i = 0; i < std::size(cases); ++i, left += 80) {
    const Case& c = cases[i];
    PushButton& button = buttons[i];
    const std::int32_t index =
        c.kind == 0   ? button.Create(window, {.left = left, .top = 10, .width = 60, .height = 30})
        : c.kind == 1 ? button.CreateImageButton(
                            window, {.left = left, .top = 10,
                                     .normalImage = SolidPng(60, 30, 0xFF2050A0)})
                      : button.CreatePictureButton(
                            window, {.left = left, .top = 10, .width = 60, .height = 30});
    ASSERT_GT(index, 0) << c.name;
    button.SetLeftButtonDownHandler(&CountDown);
    button.SetClickHandler(&CountPressClick);
    if (c.doubleHandler) button.SetDoubleClickHandler(&CountDouble);
    // Counts are zeroed per case because the handlers share one static tally.
    Presses() = {};
    DoubleClickAt(window, left + 30, 20);
    EXPECT_EQ(Presses().downs, c.expected.downs) << c.name;
    EXPECT_EQ(Presses().clicks, c.expected.clicks) << c.name;
    EXPECT_EQ(Presses().doubles, c.expected.doubles) << c.name;
  }
}

// --- Fades --------------------------------------------------------------------------------

TEST_F(PushButtonTest, HoverFadesWithCornerFiveForTextButtonsAndSquareForOthers) {
  PushButton text, image;
  // The text button's style corner is 20, yet its hover fade uses corner 5; the image button's
  // fade is square (0). Hover sets hovered and leave clears it.
  ASSERT_EQ(text.Create(window, {.left = 10, .top = 10, .style = StyleWithCorner(20)}), 1);
  ASSERT_EQ(image.CreateImageButton(window, {.left = 100, .top = 10,
                                             .normalImage = SolidPng(20, 20, 0xFF000000)}),
            2);
  SendToControl(1, window, WM_MOUSEHOVER);
  SendToControl(2, window, WM_MOUSEHOVER);
  ASSERT_EQ(text.Resources().fades.size(), 1u);
  ASSERT_EQ(image.Resources().fades.size(), 1u);
  EXPECT_EQ(text.Resources().fades[0].cornerRadius, 5);
  EXPECT_EQ(image.Resources().fades[0].cornerRadius, 0);
  EXPECT_EQ(text.ButtonFields().hovered, 1);
  SendToControl(1, window, WM_MOUSELEAVE);
  EXPECT_EQ(text.ButtonFields().hovered, 0);
}

TEST_F(PushButtonTest, DisabledButtonStartsNoFade) {
  PushButton button;
  ASSERT_EQ(button.Create(window, {.left = 10, .top = 10}), 1);
  // Once disabled, RenderState(1) gives no DC, and hover, leave and click each leave the fade list
  // empty and the fade timer 0.
  button.Disabled(1);
  EXPECT_EQ(button.RenderState(1), nullptr);
  for (UINT message : {UINT{WM_MOUSEHOVER}, UINT{WM_MOUSELEAVE}, ToMessage(ControlMessage::Click)}) {
    SendToControl(1, window, message);
    EXPECT_TRUE(button.Resources().fades.empty()) << message;
    EXPECT_EQ(button.Resources().fadeTimer, 0u) << message;
  }
}

TEST_F(PushButtonTest, PressFinishesTheFadesAndShowsThePressedFaceAtOnce) {
  PushButton button;
  ASSERT_EQ(button.Create(window, {.left = 10, .top = 10, .width = 60, .height = 30}), 1);
  DibView rest(Buffer(1));
  // Centre pixel of the resting face, kept to show the press changed the buffer.
  const std::uint32_t restPixel = rest.At(30, 15);
  SendToControl(1, window, WM_MOUSEHOVER);
  ASSERT_FALSE(button.Resources().fades.empty());
  // Cleared so that only a compose caused by the press itself is seen.
  host.composedFor.clear();
  // The press must end the running hover fade and compose at once: the fade list empties, the host
  // composes, and the centre pixel changes to an opaque pressed face.
  SendToControl(1, window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_TRUE(button.Resources().fades.empty());
  EXPECT_FALSE(host.composedFor.empty());
  DibView pressed(Buffer(1));
  EXPECT_NE(pressed.At(30, 15), restPixel);
  EXPECT_EQ(pressed.Alpha(30, 15), 255u);
}

TEST_F(PushButtonTest, RedrawHoverUsesTheAccentButTheHoverFadeImageIsWhite) {
  PushButton button;
  ASSERT_EQ(button.CreatePictureButton(window, {.left = 10, .top = 10, .width = 60, .height = 40,
                                                .picture = SolidPng(16, 16, 0xFF000000),
                                                .accentColor = RGB(255, 0, 0)}),
            1);
  // Redraw(1) paints the hover face into the buffer, where the accent shows as red well above blue
  // at (4, 30).
  button.Redraw(1);
  DibView redrawn(Buffer(1));
  const std::uint32_t accent = redrawn.At(4, 30);
  // RenderState(1) makes a separate DC for the hover fade. At the same point its pixel is neutral
  // (red within 3 of blue) and not transparent. The test owns this DC and frees it with
  // DeleteOwnedDc.
  HDC faded = button.RenderState(1);
  ASSERT_NE(faded, nullptr);
  DibView fadeImage(faded);
  const std::uint32_t white = fadeImage.At(4, 30);
  auto red = [](std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); };
  auto blue = [](std::uint32_t p) { return static_cast<int>(p & 0xFF); };
  EXPECT_GT(red(accent), blue(accent) + 30);
  EXPECT_NEAR(red(white), blue(white), 3);
  EXPECT_GT(fadeImage.Alpha(4, 30), 0u);
  DeleteOwnedDc(faded);
}

TEST_F(PushButtonTest, HoverFadeOfAButtonWithAStateEffectKeepsItsOwnImage) {
  PushButton button;
  ASSERT_EQ(button.Create(window, {.left = 10, .top = 10, .width = 60, .height = 30}), 1);
  // A state effect of size 3 with its own colour per state; Create must have given index 1 for
  // StateEffect to return 1.
  ASSERT_EQ(button.StateEffect({.size = 3, .normalColor = 0xFF0000FF, .hoverColor = 0xFF00FF00,
                                .pressedColor = 0xFFFF0000, .disabledColor = 0xFF808080}),
            1);
  SendToControl(1, window, WM_MOUSEHOVER);
  ASSERT_EQ(button.Resources().fades.size(), 1u);
  // The fade's image DC is a memory DC whose width is the control's 60.
  const HDC image = button.Resources().fades[0].imageDc.get();
  EXPECT_EQ(GetObjectType(image), static_cast<DWORD>(OBJ_MEMDC));
  // Control-sized: the effect is composed around the buffer, not around the fade image.
  EXPECT_EQ(DibView(image).width, 60);
  // Ends the running fade before the button goes out of scope.
  button.FinishFades();
}

TEST_F(PushButtonTest, OwnOperationsThatTakeWordsBindToStubs) {
  PushButton button;
  // MethodCallback(slot, n) gives a callable stub taking n words. Here: a 0-word back colour read
  // that returns the accent, a 1-word kind setter where 2 means StateImages, and a 2-word setter
  // for accent and edge colours.
  ASSERT_EQ(button.CreatePictureButton(window, {.accentColor = RGB(1, 2, 3)}), 1);
  using BackColorFn = INT_PTR(CALLBACK*)();
  using SetKindFn = INT_PTR(CALLBACK*)(INT_PTR);
  auto backColor = reinterpret_cast<BackColorFn>(
      button.MethodCallback(static_cast<std::int32_t>(PushButtonSlot::BackColor), 0));
  auto setKind = reinterpret_cast<SetKindFn>(
      button.MethodCallback(static_cast<std::int32_t>(PushButtonSlot::SetKind), 1));
  ASSERT_NE(backColor, nullptr);
  ASSERT_NE(setKind, nullptr);
  EXPECT_EQ(backColor(), static_cast<INT_PTR>(RGB(1, 2, 3)));
  setKind(2);
  EXPECT_EQ(button.ButtonFields().kind, ButtonFaceKind::StateImages);
  auto setBackColors = reinterpret_cast<INT_PTR(CALLBACK*)(INT_PTR, INT_PTR)>(
      button.MethodCallback(static_cast<std::int32_t>(PushButtonSlot::SetBackColors), 2));
  ASSERT_NE(setBackColors, nullptr);
  setBackColors(RGB(9, 8, 7), RGB(1, 1, 1));
  EXPECT_EQ(button.ButtonFields().accentColor, RGB(9, 8, 7));
  EXPECT_EQ(button.ButtonFields().edgeColor, RGB(1, 1, 1));
  // Operations taking records or texts have no stub.
  EXPECT_EQ(button.MethodCallback(static_cast<std::int32_t>(PushButtonSlot::Style), 1), nullptr);
}

// --- Snapshot -----------------------------------------------------------------------------

TEST_F(PushButtonTest, SnapshotStoresAPngOfTheFaceAndLeavesBufferAndScreenAlone) {
  PushButton button;
  ASSERT_EQ(button.Create(window, {.left = 10, .top = 10, .width = 70, .height = 30,
                                   .caption = "截图"}),
            1);
  // Messages are pumped first so the buffer holds the settled face before it is sampled.
  PumpFor(20);
  DibView before(Buffer(1));
  const std::uint32_t centre = before.At(35, 5);
  host.composedFor.clear();

  // Snapshot with fromPaint returns PNG bytes (the second byte is the 'P' of the signature). They
  // decode to 70 by 30, with an opaque pixel at (35, 5).
  const Bytes png = button.Snapshot({.fromPaint = 1});
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  ImageHolder image;
  ASSERT_EQ(image.LoadBytes(png), Gdiplus::Ok);
  EXPECT_EQ(ImageSizeOf(image.Image()), std::make_pair(70, 30));
  ARGB middle = 0;
  gdip::GdipBitmapGetPixel(static_cast<GpBitmap*>(image.Image()), 35, 5, &middle);
  EXPECT_EQ(middle >> 24, 255u);  // the default face is opaque there

  // Taking the snapshot composed nothing, left the buffer pixel unchanged, and left SnapshotData
  // at the single zero byte.
  EXPECT_TRUE(host.composedFor.empty());
  EXPECT_EQ(DibView(Buffer(1)).At(35, 5), centre);
  EXPECT_EQ(button.SnapshotData(), Bytes{0x00});

  // An ordinary refresh does reach the screen.
  button.Refresh();
  // Refresh, unlike Snapshot, does compose to the host.
  EXPECT_FALSE(host.composedFor.empty());
}

// --- Hint -----------------------------------------------------------------------------

struct ToolState {
  RECT rect{};
  std::string text;
};

ToolState ToolOf(const PushButton& button, HWND owner, int id) {
  // One 256-byte buffer serves both queries. The rect is copied out first; then TTM_GETTEXTA
  // writes the tool text into the same lpszText buffer. The tests pass the control index as the
  // tool id.
  char text[256] = {};
  TOOLINFOA info = {};
  info.cbSize = sizeof info;
  info.hwnd = owner;
  info.uId = static_cast<UINT_PTR>(id);
  info.lpszText = text;
  HWND tip = button.ButtonFields().toolTip.Handle();
  SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info));
  ToolState state{info.rect, ""};
  SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  state.text = text;
  return state;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST_F(PushButtonTest, HintToolFollowsHoverMoveAndShow) {
  PushButton button;
  ASSERT_EQ(button.Create(window, {.left = 10, .top = 20, .width = 60, .height = 25,
                                   .tipText = "启动"}),
            1);
  ASSERT_NE(button.ButtonFields().toolTip.Handle(), nullptr);
  // Right after Create, the tool rect is empty; it is filled only when the mouse hovers.
  EXPECT_TRUE(SameRect(ToolOf(button, window, 1).rect, RECT{}));

  SendToControl(1, window, WM_MOUSEHOVER);
  // On hover, the tool rect is the button's host rectangle: left 10 + width 60 = 70, top 20 +
  // height 25 = 45.
  EXPECT_TRUE(SameRect(ToolOf(button, window, 1).rect, RECT{10, 20, 70, 45}));
  EXPECT_EQ(ToolOf(button, window, 1).text, "启动");

  // A new hint reaches the tool at once, so a tip that is showing reads the new word; showing
  // moves the tool only.
  button.SetTipText("暂停");
  EXPECT_EQ(button.TipText(), "暂停");
  EXPECT_EQ(ToolOf(button, window, 1).text, "暂停");
  // Hiding empties the rect, and showing restores it with the text unchanged.
  button.Visible(0);
  EXPECT_TRUE(SameRect(ToolOf(button, window, 1).rect, RECT{}));
  button.Visible(1);
  EXPECT_TRUE(SameRect(ToolOf(button, window, 1).rect, RECT{10, 20, 70, 45}));
  EXPECT_EQ(ToolOf(button, window, 1).text, "暂停");
  // Moving to (100, 50) keeps the 60 by 25 size, giving (100, 50, 160, 75).
  button.Move({.left = 100, .top = 50});
  EXPECT_TRUE(SameRect(ToolOf(button, window, 1).rect, RECT{100, 50, 160, 75}));
  EXPECT_EQ(ToolOf(button, window, 1).text, "暂停");
}

// A deferred image button makes its tooltip when prepared or when the mouse comes, with the
// hint it has by then.
TEST_F(PushButtonTest, ADeferredHintComesWhenPreparedOrWithTheMouse) {
  const Bytes image = SolidPng(60, 25, 0xFF2050A0);
  // 0 stands for calling PrepareTip; the two mouse messages go to the control at (30, 30). Each
  // pass makes a fresh button, so each way is tested on its own.
  for (const UINT message : {0u, static_cast<UINT>(WM_MOUSEMOVE), static_cast<UINT>(WM_MOUSEHOVER)}) {
    SCOPED_TRACE(message);
    PushButton button;
    const std::int32_t index = button.CreateImageButton(
        window, {.left = 10, .top = 20, .normalImage = image, .tipText = "启动", .deferTip = true});
    ASSERT_GE(index, 1);
    // With deferTip, neither Create nor SetTipText makes the tooltip window.
    EXPECT_EQ(button.ButtonFields().toolTip.Handle(), nullptr);
    button.SetTipText("暂停");
    EXPECT_EQ(button.ButtonFields().toolTip.Handle(), nullptr);
    if (message == 0) {
      button.PrepareTip();
    } else {
      SendToControl(index, window, message, 0, MAKELPARAM(30, 30));
    }
    const HWND tip = button.ButtonFields().toolTip.Handle();
    ASSERT_TRUE(IsWindow(tip));
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // The single tool carries the latest hint, 暂停, not the one given at creation.
    EXPECT_EQ(ToolOf(button, window, index).text, "暂停");
    // A second PrepareTip reuses the same tooltip window.
    button.PrepareTip();  // once
    EXPECT_EQ(button.ButtonFields().toolTip.Handle(), tip);
    // WM_DESTROY of the control destroys its tooltip window.
    SendToControl(index, window, WM_DESTROY);
    EXPECT_FALSE(IsWindow(tip));
  }
}

TEST_F(PushButtonTest, FirstHintMakesTheTooltipAndDestroyClearsTheButton) {
  PushButton button;
  ASSERT_EQ(button.Create(window, {.style = StyleWithCorner(8)}), 1);
  EXPECT_EQ(button.ButtonFields().toolTip.Handle(), nullptr);
  // An empty hint makes no tooltip; the first non-empty hint makes one with one tool.
  button.SetTipText("");
  EXPECT_EQ(button.ButtonFields().toolTip.Handle(), nullptr);
  button.SetTipText("继续");
  const HWND tip = button.ButtonFields().toolTip.Handle();
  ASSERT_TRUE(IsWindow(tip));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);

  // Destroy removes the tooltip, empties the tip text and resets the face to Flat, but the style
  // set at Create stays.
  SendToControl(1, window, WM_DESTROY);
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_EQ(button.TipText(), "");
  EXPECT_EQ(button.ButtonFields().kind, ButtonFaceKind::Flat);
  EXPECT_EQ(button.Style(), StyleWithCorner(8));  // the style outlives the clear
}

// --- State images -------------------------------------------------------------------------

TEST_F(PushButtonTest, StateImagesChangeOnlyOnImageButtonsAndEndAtRest) {
  PushButton text;
  ASSERT_EQ(text.Create(window), 1);
  // A text button refuses state images: it returns 0 and keeps its normal image empty.
  EXPECT_EQ(text.SetStateImages({.normal = SolidPng(4, 4, 0xFF000000)}), 0);
  EXPECT_TRUE(text.StateImages().normal.empty());

  const Bytes first = SolidPng(20, 20, 0xFF0000FF), second = SolidPng(20, 20, 0xFF00FF00);
  PushButton image;
  ASSERT_EQ(image.CreateImageButton(window, {.left = 100, .normalImage = first}), 2);
  SendToControl(2, window, WM_MOUSEHOVER);
  ASSERT_EQ(image.ButtonFields().hovered, 1);
  // On an image button, the call returns 1 and clears hovered. Only the given states are replaced
  // (normal and pressed), so hover and disabled keep the first image.
  EXPECT_EQ(image.SetStateImages({.normal = second, .pressed = second}), 1);
  EXPECT_EQ(image.ButtonFields().hovered, 0);
  const StateImageSet images = image.StateImages();
  EXPECT_EQ(images.normal, second);
  EXPECT_EQ(images.hover, first);
  EXPECT_EQ(images.pressed, second);
  EXPECT_EQ(images.disabled, first);
  // Finished fade: the resting face shows the new normal image.
  image.FinishFades();
  // Once the fades finish, the buffer's centre shows the new normal image's 0xFF00FF00.
  EXPECT_EQ(DibView(Buffer(2)).At(10, 10), 0xFF00FF00u);
}

}  // namespace
}  // namespace tovik::test
