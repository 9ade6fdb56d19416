/*
 * Tests the colour picker: the layout of swatch and drop button inside the border, hit testing,
 * drawing, hover redraws, and opening the colour dialog on release. For most tests the system
 * dialog function is replaced by FakeChooseColor, which logs the CHOOSECOLORA block into
 * DialogCalls and answers with g_answer unless g_answerOk is FALSE. Change and cancel handlers log
 * into Changes and Cancels, and SetUp empties every log and resets the answer. The last two tests
 * run the real system dialog and close it from a thread timer.
 */
#include "ui/controls/color_picker.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/ui/controls/choose_color_stand_in.h"
#include "tests/ui/controls/value_test_support.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

// Counts Redraw calls so tests can see how often a pointer move repaints; it forwards every call
// to ColorPicker.
class CountingPicker : public ColorPicker {
 public:
  void Redraw(int mode, INT_PTR a, INT_PTR b) override {
    ++redraws;
    ColorPicker::Redraw(mode, a, b);
  }
  int redraws = 0;
};

// What the stand-in dialog saw and how it answers.
struct DialogCall {
  DWORD size;
  HWND owner;
  DWORD flags;
  COLORREF initial;
  std::vector<COLORREF> custom;
};
std::vector<DialogCall>& DialogCalls() {
  static std::vector<DialogCall> calls;
  return calls;
}
BOOL g_answerOk = TRUE;
COLORREF g_answer = 0;

// Copies the 16 custom colours the block points at. The answer is written only when g_answerOk is
// TRUE, so a refusal leaves rgbResult at the starting colour.
BOOL WINAPI FakeChooseColor(LPCHOOSECOLORA block) {
  DialogCalls().push_back({block->lStructSize, block->hwndOwner, block->Flags, block->rgbResult,
                           std::vector<COLORREF>(block->lpCustColors, block->lpCustColors + 16)});
  if (g_answerOk) block->rgbResult = g_answer;
  return g_answerOk;
}

struct Change {
  HWND window;
  INT_PTR index;
  INT_PTR color;
};
std::vector<Change>& Changes() {
  static std::vector<Change> changes;
  return changes;
}
std::vector<HWND>& Cancels() {
  static std::vector<HWND> cancels;
  return cancels;
}
LRESULT CALLBACK RecordChange(HWND window, INT_PTR index, INT_PTR color) {
  Changes().push_back({window, index, color});
  return 0;
}
LRESULT CALLBACK RecordCancel(HWND window) {
  Cancels().push_back(window);
  return 0;
}

class ColorPickerTest : public ValueControlTest {
 protected:
  void SetUp() override {
    ValueControlTest::SetUp();
    DialogCalls().clear();
    Changes().clear();
    Cancels().clear();
    g_answerOk = TRUE;
    g_answer = 0;
  }
  // Both go straight to control 1. The release point (20, 15) lies inside the swatch.
  void Move(int x, int y) { SendToControl(1, window, WM_MOUSEMOVE, 0, PointParam(x, y)); }
  void Release() { SendToControl(1, window, WM_LBUTTONUP, 0, PointParam(20, 15)); }
};

// Bordered means a border of 2. The swatch starts one pixel inside the border, at 3, and the
// button ends at width - border - 1 = 80 - 2 - 1 = 77, with one gap column at x 60. Without a
// border everything moves out by 2.
TEST_F(ColorPickerTest, PartsAreLaidOutInsideTheBorder) {
  const struct {
    std::int32_t bordered;
    RECT swatch, button;
  } cases[] = {{1, {3, 3, 59, 22}, {61, 3, 77, 22}}, {0, {1, 1, 61, 24}, {63, 1, 79, 24}}};
  for (const auto& c : cases) {
    ColorPicker picker;
    ASSERT_GE(picker.Create(window, {.bordered = c.bordered}), 1);
    EXPECT_TRUE(EqualRect(&picker.PickerState().swatchRect, &c.swatch)) << c.bordered;
    EXPECT_TRUE(EqualRect(&picker.PickerState().buttonRect, &c.button)) << c.bordered;
    EXPECT_EQ(picker.PickerState().borderWidth, c.bordered != 0 ? 2 : 0);
  }
}

// Both edges of each rectangle count as inside: (59, 22) is the swatch's corner and (77, 22) the
// button's. x 60 and 78, and y 2 and 23, fall outside both parts.
TEST_F(ColorPickerTest, HitPartsIncludeBothEdgesAndLeaveTheGap) {
  ColorPicker picker;
  ASSERT_EQ(picker.Create(window), 1);
  const struct {
    int x, y;
    ColorPickerPart part;
  } cases[] = {{3, 3, ColorPickerPart::Swatch},      {59, 22, ColorPickerPart::Swatch},
               {60, 10, ColorPickerPart::None},      {61, 10, ColorPickerPart::DropButton},
               {77, 22, ColorPickerPart::DropButton}, {78, 10, ColorPickerPart::None},
               {30, 2, ColorPickerPart::None},        {30, 23, ColorPickerPart::None}};
  for (const auto& c : cases) EXPECT_EQ(picker.PartAtPoint(c.x, c.y), c.part) << c.x << "," << c.y;
}

// A second Create on the same object returns 1 and keeps the first colour. A skin with border
// width 4 overrides the default border of 2. A host using only the default procedure accepts no
// picker.
TEST_F(ColorPickerTest, CreateTakesItsDefaultsAndTheSkinsBorder) {
  ColorPicker picker;
  ASSERT_EQ(picker.Create(window, {.color = 0x123456}), 1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::ColorPicker));
  EXPECT_EQ(picker.Width(std::nullopt), 80);
  EXPECT_EQ(picker.Height(std::nullopt), 25);
  EXPECT_EQ(picker.Color(), 0x123456u);
  EXPECT_EQ(picker.OpensDialog(), 1);
  EXPECT_EQ(picker.ControlBase::BackColor(), 0xFFFFFF);
  EXPECT_EQ(picker.BackAlphaValue(), 200);
  EXPECT_EQ(picker.Create(window, {.color = 1}), 1);
  EXPECT_EQ(picker.Color(), 0x123456u);

  SkinPainter skin;
  skin.SetColorMode(0xFF000000, {.borderWidth = 4, .radius = 6});
  ColorPicker skinned;
  ASSERT_EQ(skinned.Create(window, {.top = 40, .skin = &skin}), 2);
  EXPECT_EQ(skinned.PickerState().borderWidth, 4);

  TestWindow plain(DefWindowProcA);
  ColorPicker other;
  EXPECT_EQ(other.Create(plain.handle()), 0);
}

// With back alpha 255 the swatch shows the colour itself. COLORREF 0x0000FF keeps red in the low
// byte, so it reads as ARGB 0xFFFF0000. Color(0x00FF00) repaints without a Refresh.
TEST_F(ColorPickerTest, TheSwatchShowsTheColourOpaqueUpToTheGapBeforeTheButton) {
  ColorPicker picker;
  ASSERT_EQ(picker.Create(window, {.color = 0x0000FF, .backAlpha = 255}), 1);
  picker.Refresh();
  for (int x : {3, 30, 58}) EXPECT_EQ(BufferAt(1, x, 10), 0xFFFF0000u) << x;
  EXPECT_NE(BufferAt(1, 59, 10), 0xFFFF0000u);  // 56 wide: 3..58
  EXPECT_NE(BufferAt(1, 0, 10), 0xFFFF0000u);   // the frame
  picker.Color(0x00FF00);
  EXPECT_EQ(BufferAt(1, 30, 10), 0xFF00FF00u);
}

// redness sums red minus blue over the button area, x 61..77 and y 3..22. A move redraws only when
// the part under the pointer changes: through the gap to the button gives two redraws, and a move
// within the button gives none. Leaving from the button redraws once and restores the grey arrow,
// but leaving from the swatch redraws nothing.
TEST_F(ColorPickerTest, EachChangeOfPartRedrawsOnceAndTheArrowTurnsRedOnTheButton) {
  CountingPicker picker;
  ASSERT_EQ(picker.Create(window, {.left = 10, .top = 10, .backAlpha = 255}), 1);
  picker.Refresh();
  auto redness = [&] {
    int sum = 0;
    for (int y = 3; y <= 22; ++y)
      for (int x = 61; x <= 77; ++x) {
        const std::uint32_t p = BufferAt(1, x, y);
        sum += static_cast<int>((p >> 16) & 0xFF) - static_cast<int>(p & 0xFF);
      }
    return sum;
  };
  const int grey = redness();
  picker.redraws = 0;
  Move(30, 20);  // the swatch: already the part
  EXPECT_EQ(picker.redraws, 0);
  Move(70, 20);  // the gap
  Move(71, 20);  // the button
  EXPECT_EQ(picker.redraws, 2);
  EXPECT_GT(redness(), grey + 100);
  Move(75, 20);
  EXPECT_EQ(picker.redraws, 2);
  SendToControl(1, window, WM_MOUSELEAVE);
  EXPECT_EQ(picker.redraws, 3);
  EXPECT_EQ(redness(), grey);
  Move(30, 20);
  picker.redraws = 0;
  SendToControl(1, window, WM_MOUSELEAVE);
  EXPECT_EQ(picker.redraws, 0);
}

// The block carries its own size, the host as owner, CC_RGBINIT alone and the current colour. The
// change handler receives the host, index 1 and the new colour. A refusal keeps the colour and
// calls only the cancel handler, with the host; the block still points at its custom colours.
TEST_F(ColorPickerTest, AReleaseOpensTheDialogModalToTheHostAndReportsTheChoice) {
  ChooseColorStandIn standIn(&FakeChooseColor);
  ColorPicker picker;
  ASSERT_EQ(picker.Create(window, {.color = 0x010203}), 1);
  picker.SetChangeHandler(&RecordChange);
  picker.SetCancelHandler(&RecordCancel);
  g_answer = 0x445566;
  Release();
  ASSERT_EQ(DialogCalls().size(), 1u);
  const DialogCall call = DialogCalls()[0];
  EXPECT_EQ(call.size, sizeof(CHOOSECOLORA));
  EXPECT_EQ(call.owner, window);
  EXPECT_EQ(call.flags, static_cast<DWORD>(CC_RGBINIT));
  EXPECT_EQ(call.initial, 0x010203u);
  EXPECT_EQ(picker.Color(), 0x445566u);
  ASSERT_EQ(Changes().size(), 1u);
  EXPECT_EQ(Changes()[0].window, window);
  EXPECT_EQ(Changes()[0].index, 1);
  EXPECT_EQ(Changes()[0].color, 0x445566);

  // The same colour again still reports; a new set of random custom colours each time.
  Release();
  ASSERT_EQ(Changes().size(), 2u);
  EXPECT_EQ(Changes()[1].color, 0x445566);
  ASSERT_EQ(DialogCalls().size(), 2u);
  EXPECT_NE(DialogCalls()[0].custom, DialogCalls()[1].custom);
  EXPECT_GT(std::set<COLORREF>(call.custom.begin(), call.custom.end()).size(), 8u);

  g_answerOk = FALSE;
  Release();
  EXPECT_EQ(picker.Color(), 0x445566u);
  EXPECT_EQ(Changes().size(), 2u);
  EXPECT_EQ(Cancels(), std::vector<HWND>{window});
  EXPECT_TRUE(picker.PickerState().colorDialog.lpCustColors != nullptr);
}

// OpensDialog(0) returns 0 and stops a release from opening the dialog, while ChooseColor still
// opens it and returns the answer. A picker that was never created opens no dialog from PickColor.
TEST_F(ColorPickerTest, WithoutOpeningOnClickOnlyChooseColorOpensTheDialog) {
  ChooseColorStandIn standIn(&FakeChooseColor);
  ColorPicker picker;
  ASSERT_EQ(picker.Create(window), 1);
  EXPECT_EQ(picker.OpensDialog(0), 0);
  Release();
  EXPECT_TRUE(DialogCalls().empty());
  g_answer = 0x00FF00;
  EXPECT_EQ(picker.ChooseColor(), 0x00FF00u);
  EXPECT_EQ(DialogCalls().size(), 1u);

  ColorPicker unmade;
  unmade.PickColor();
  EXPECT_EQ(DialogCalls().size(), 1u);
}

// ClearState zeroes the colour and the change handler but keeps the cancel handler and the
// open-on-click flag. Across Destroy and Create the cancel handler survives, while a change
// handler set before Destroy is gone, so a successful choice logs nothing.
TEST_F(ColorPickerTest, ClearStateDropsTheChangeHandlerButKeepsTheCancelHandler) {
  ColorPicker picker;
  ASSERT_EQ(picker.Create(window, {.color = 5}), 1);
  picker.SetChangeHandler(&RecordChange);
  picker.SetCancelHandler(&RecordCancel);
  picker.ClearState();
  EXPECT_EQ(picker.PickerState().changeHandler, nullptr);
  EXPECT_EQ(picker.PickerState().cancelHandler, &RecordCancel);
  EXPECT_EQ(picker.PickerState().color, 0u);
  EXPECT_EQ(picker.PickerState().opensDialog, 1);

  // Destroyed and made again: the cancel handler is still there, the change handler is not.
  ChooseColorStandIn standIn(&FakeChooseColor);
  picker.SetChangeHandler(&RecordChange);
  picker.Destroy();
  ASSERT_EQ(picker.Create(window, {.color = 7}), 1);
  picker.ChooseColor();
  EXPECT_TRUE(Changes().empty());
  g_answerOk = FALSE;
  picker.ChooseColor();
  EXPECT_EQ(Cancels(), std::vector<HWND>{window});
}

// Hiding (wParam 0) returns 0 and leaves the popup where it is. Showing moves it to the set
// position (300, 200). With no position set, it is centred on the host, left = host.left + (host
// width - 100) / 2, and keeps its width of 100.
TEST_F(ColorPickerTest, PlacePopupMovesAShownWindowToItsPositionOrCentresItOnTheHost) {
  TestWindow popup(DefWindowProcA, WS_POPUP, 100, 60);
  ColorPicker placed, centred;
  ASSERT_EQ(placed.Create(window, {.popupPosition = PairRecord{300, 200}}), 1);
  ASSERT_EQ(centred.Create(window, {.top = 40}), 2);
  RECT host{}, own{};
  GetWindowRect(window, &host);

  EXPECT_EQ(placed.PlacePopup(popup.handle(), WM_SHOWWINDOW, 0, 0), 0);  // hiding: stays
  GetWindowRect(popup.handle(), &own);
  EXPECT_NE(own.left, 300);
  placed.PlacePopup(popup.handle(), WM_SHOWWINDOW, 1, 0);
  GetWindowRect(popup.handle(), &own);
  EXPECT_EQ(own.left, 300);
  EXPECT_EQ(own.top, 200);
  centred.PlacePopup(popup.handle(), WM_SHOWWINDOW, 1, 0);
  GetWindowRect(popup.handle(), &own);
  EXPECT_EQ(own.left, host.left + ((host.right - host.left) - 100) / 2);
  EXPECT_EQ(own.top, host.top + ((host.bottom - host.top) - 60) / 2);
  EXPECT_EQ(own.right - own.left, 100);
}

// --- The system dialog itself, answered from a timer while it runs its own loop ---------------

struct DialogProbe {
  HWND host = nullptr;
  bool sawDialog = false;
  BOOL hostEnabled = TRUE;
  bool destroyHost = false;
};
// Shared by the test and the timer callback: the host to check, whether the dialog was seen,
// whether the host was enabled at that moment, and whether to destroy the host instead of
// cancelling.
DialogProbe g_probe;

// Returning FALSE on the first visible window of the standard dialog class ends EnumThreadWindows
// early and hands that window back through found.
BOOL CALLBACK FindDialog(HWND candidate, LPARAM found) {
  char name[16] = {};
  GetClassNameA(candidate, name, sizeof name);
  if (lstrcmpA(name, "#32770") == 0 && IsWindowVisible(candidate)) {
    *reinterpret_cast<HWND*>(found) = candidate;
    return FALSE;
  }
  return TRUE;
}

// Fires inside the dialog's own message loop while PickColor is blocked. Until the dialog is
// visible it returns and waits for the next tick; then it kills the timer so it answers only once.
// It records whether the host was disabled, then either destroys the host or posts IDCANCEL to
// close the dialog.
void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return;
  KillTimer(nullptr, id);
  g_probe.sawDialog = true;
  g_probe.hostEnabled = IsWindowEnabled(g_probe.host);
  if (g_probe.destroyHost) {
    DestroyWindow(g_probe.host);
  } else {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  }
}

// The host is disabled while the dialog runs and enabled again once it closes. The cancel calls
// only the cancel handler, with the host, and the colour stays 0x808080.
TEST_F(ColorPickerTest, TheSystemDialogDisablesTheHostUntilItIsClosed) {
  ColorPicker picker;
  ASSERT_EQ(picker.Create(window, {.color = 0x808080}), 1);
  picker.SetChangeHandler(&RecordChange);
  picker.SetCancelHandler(&RecordCancel);
  g_probe = {.host = window};
  // A thread timer with no window: the system picks the id and passes it to the callback, and the
  // callback runs from whatever loop dispatches messages, here the dialog's.
  SetTimer(nullptr, 0, 30, &AnswerDialog);
  picker.PickColor();
  EXPECT_TRUE(g_probe.sawDialog);
  EXPECT_FALSE(g_probe.hostEnabled);
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_EQ(Cancels(), std::vector<HWND>{window});
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(picker.Color(), 0x808080u);
}

// The host is destroyed from inside the dialog's loop. After PickColor returns, neither handler is
// called and the window no longer exists.
TEST_F(ColorPickerTest, AHostDestroyedWhileTheDialogRunsIsNotTouchedAfterwards) {
  ColorPicker picker;
  ASSERT_EQ(picker.Create(window), 1);
  picker.SetChangeHandler(&RecordChange);
  picker.SetCancelHandler(&RecordCancel);
  g_probe = {.host = window, .destroyHost = true};
  SetTimer(nullptr, 0, 30, &AnswerDialog);
  picker.PickColor();
  EXPECT_TRUE(g_probe.sawDialog);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(Cancels().empty());
  EXPECT_TRUE(Changes().empty());
}

}  // namespace
}  // namespace tovik::test
