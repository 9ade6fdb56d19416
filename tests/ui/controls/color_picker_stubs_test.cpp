// Every operation of the colour picker called through its stub, in its word form; the dialog
// is answered by a stand-in.
#include <gtest/gtest.h>

#include <commdlg.h>

#include "tests/support/gui.h"
#include "tests/ui/controls/choose_color_stand_in.h"
#include "tests/ui/controls/stub_calls.h"
#include "tests/ui/controls/test_control.h"
#include "ui/controls/color_picker.h"

namespace tovik::test {
namespace {

// What the replacement dialog function returns and how many times it has run. Cases set the answer
// in their setup step, before the dialog opens.
COLORREF g_dialogAnswer = 0;
int g_dialogs = 0;
// Counts the call, writes the set answer into rgbResult and returns TRUE, as a confirmed dialog
// would.
BOOL WINAPI AnswerDialog(LPCHOOSECOLORA block) {
  ++g_dialogs;
  block->rgbResult = g_dialogAnswer;
  return TRUE;
}
// Handlers with the change and cancel signatures. Only their addresses are compared against the
// picker's fields.
LRESULT CALLBACK OnColor(HWND, INT_PTR, INT_PTR) { return 0; }
LRESULT CALLBACK OnCancel(HWND) { return 0; }

using ColorPickerStubTest = ControlTest;

TEST_F(ColorPickerStubTest, EveryOperationWorksThroughItsStub) {
  using S = ColorPickerSlot;
  // The replacement dialog function stays installed until standIn leaves scope, so every case
  // below runs against AnswerDialog.
  ChooseColorStandIn standIn(&AnswerDialog);
  g_dialogs = 0;
  ColorPicker picker;
  ASSERT_GT(picker.Create(window, {.left = 10, .top = 10, .popupPosition = PairRecord{300, 200}}),
            0);
  const ColorPickerFields& f = picker.PickerState();
  auto slot = [](S s) { return static_cast<std::int32_t>(s); };
  TestWindow popup(DefWindowProcA, WS_POPUP, 100, 60);
  // Cases run in order and share the picker's state. The colour read expects the 0x123456 set one
  // case earlier, and the dialog count expects 1 and then 2. The two-word OpensDialog cases first
  // set the flag to 0, then read it back. LayoutParts widens the control to 120 in its setup step,
  // so the button's right edge becomes 120 - border - 1.
  const std::vector<StubCase> cases = {
      {slot(S::PlacePopup), "the dialog placed", {StubWord(popup.handle()), WM_SHOWWINDOW, 1, 0}, 0,
       [&] {
         RECT r{};
         GetWindowRect(popup.handle(), &r);
         return r.left == 300 && r.top == 200;
       }},
      {slot(S::LayoutParts), "parts of a wider control", {}, kAnyResult,
       [&] { return f.buttonRect.right == 120 - f.borderWidth - 1; },
       [&] { picker.SetGeometry({.width = 120}); }},
      {slot(S::PartAtPoint), "the drop button", {120 - f.borderWidth - 5, 8},
       static_cast<INT_PTR>(ColorPickerPart::DropButton), [] { return true; }},
      {slot(S::Color), "colour", {0x123456, 1}, 0x123456, [&] { return f.color == 0x123456; }},
      {slot(S::Color), "colour read", {0, 0}, 0x123456, [&] { return f.color == 0x123456; }},
      {slot(S::SetChangeHandler), "change handler", {StubWord(&OnColor)}, kAnyResult,
       [&] { return f.changeHandler == &OnColor; }},
      {slot(S::SetCancelHandler), "cancel handler", {StubWord(&OnCancel)}, kAnyResult,
       [&] { return f.cancelHandler == &OnCancel; }},
      {slot(S::OpensDialog), "no dialog on click", {0, 1}, 0, [&] { return f.opensDialog == 0; }},
      {slot(S::OpensDialog), "dialog flag read", {1, 0}, 0, [&] { return f.opensDialog == 0; }},
      {slot(S::PickColor), "picked from the dialog", {}, kAnyResult,
       [&] { return g_dialogs == 1 && f.color == 0x00FF00; },
       [] { g_dialogAnswer = 0x00FF00; }},
      {slot(S::ChooseColor), "chosen from the dialog", {}, 0x0000FF,
       [&] { return g_dialogs == 2 && f.color == 0x0000FF; },
       [] { g_dialogAnswer = 0x0000FF; }},
      {slot(S::ClearState), "cleared", {}, kAnyResult,
       [&] { return f.color == 0 && f.changeHandler == nullptr; }},
  };
  RunStubCases(picker, cases);

  // Creation, on an object that is no control yet: thirteen words, the popup position a pair
  // record's address.
  ColorPicker fresh;
  const PairRecord popupAt{320, 240};
  // Thirteen words in Create's order, ending with the address of a pair record for the popup. The
  // result 2 is the index after the first picker. A left and top of 40 and 60, with 90 by 22, give
  // a right of 130 and a bottom of 82.
  const std::vector<StubCase> creation = {
      {slot(S::Create), "created from thirteen words",
       {StubWord(window), 0, 40, 60, 90, 22, 0x336699, 0xFFFFFF, 200, 0, 0x0000FF, 0,
        StubWord(&popupAt)},
       2,
       [&] {
         const ColorPickerFields& g = fresh.PickerState();
         const RECT r = fresh.RectInHost();
         return fresh.ControlIndex() == 2 && g.color == 0x336699 && g.borderWidth == 0 &&
                g.popupPosition.first == 320 && g.popupPosition.second == 240 &&
                r.left == 40 && r.top == 60 && r.right == 130 && r.bottom == 82;
       }},
  };
  RunStubCases(fresh, creation);
  // Checks that every slot up to SetCancelHandler is named by a case in one of the two lists.
  ExpectEverySlotNamed(slot(S::SetCancelHandler), {&cases, &creation}, {});
}

}  // namespace
}  // namespace tovik::test
