// Every operation of the spin button called through its stub, in its word form.
#include <gtest/gtest.h>

#include "tests/support/ui/dib_pixels.h"
#include "tests/ui/controls/hold_test_support.h"
#include "tests/ui/controls/stub_calls.h"
#include "ui/controls/spin_button.h"

namespace tovik::test {
namespace {

// A new rectangle of the process heap equal to the part's; freed here.
bool HoldsRect(INT_PTR record, const RECT& expected) {
  if (record == 0) return false;
  // Requiring a positive bottom keeps a part that was never laid out from passing by matching an
  // all-zero rectangle.
  const bool same = *reinterpret_cast<const RECT*>(record) == expected && expected.bottom > 0;
  // The block is freed whether or not it matched, and the result needs both a successful free and
  // a match.
  return HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(record)) != 0 && same;
}

using SpinButtonStubTest = HeldButtonTest;

TEST_F(SpinButtonStubTest, EveryOperationWorksThroughItsStub) {
  using S = SpinButtonSlot;
  SpinButton spin;
  // Stacked, 16 x 40 at (20, 30) of the host.
  const std::int32_t index =
      spin.Create(window, 1, {.left = 20, .top = 30, .width = 16, .height = 40});
  ASSERT_GT(index, 0);
  spin.Redraw(9);
  // A reference to the live fields, so each check reads the state its stub call left.
  const SpinButtonFields& f = spin.SpinFields();
  auto slot = [](S s) { return static_cast<std::int32_t>(s); };
  // Shifting the 32-bit pixel right by 24 gives its alpha; 0 means nothing was drawn there.
  auto alphaAt = [&](int x, int y) { return DibView(RecordOf(index).bufferDc).At(x, y) >> 24; };
  // The cases run in order on one button and build on each other: the part size of 10 set before
  // Layout gives a first part ending at 10 and a second starting at 40 - 10 = 30. PartAt's host
  // point (25, 65) is control (5, 35), so it falls in the second part and answers 2.
  const std::vector<StubCase> cases = {
      {slot(S::Style), "flat style, drawn without faces", {1, 1}, 1,
       [&] { return f.style == 1 && alphaAt(1, 1) == 0; }},
      {slot(S::Style), "style read", {0, 0}, 1, [&] { return f.style == 1; }},
      {slot(S::Gap), "gap", {4, 1}, 4, [&] { return f.gap == 4; }},
      {slot(S::SetPartSize), "part size", {10}, kAnyResult, [&] { return f.partSize == 10; }},
      {slot(S::Layout), "parts of the fixed size", {}, kAnyResult,
       [&] { return f.firstPartRect.bottom == 10 && f.secondPartRect.top == 30; }},
      {slot(S::Draw), "faces drawn into the buffer", {0}, kAnyResult,
       [&] { return alphaAt(3, 3) != 0; },
       [&] {
         // Goes back to faced style, then blackens the whole 16 x 40 buffer, so any alpha at (3,
         // 3) afterwards comes from the Draw stub.
         spin.Style(0);
         PatBlt(RecordOf(index).bufferDc, 0, 0, 16, 40, BLACKNESS);
       }},
      {slot(S::PartAt), "the second part in host coordinates", {25, 30 + 35}, 2,
       [] { return true; }},
      {slot(S::PartRect), "the first part, a rectangle the caller frees", {0}, kAnyResult,
       [] { return true; }, nullptr,
       [&](INT_PTR record) { return HoldsRect(record, f.firstPartRect); }},
      {slot(S::PartRect), "the second part", {2}, kAnyResult, [] { return true; }, nullptr,
       [&](INT_PTR record) { return HoldsRect(record, f.secondPartRect); }},
      {slot(S::SetSpinHandler), "spin handler", {StubWord(&RecordWord)}, kAnyResult,
       [&] { return f.spinHandler == &RecordWord; }},
      {slot(S::ClearState), "cleared", {}, kAnyResult,
       [&] { return f.spinHandler == nullptr && f.vertical == 0; }},
  };
  RunStubCases(spin, cases);

  // Creation, on an object that is no control yet: nine words.
  SpinButton fresh;
  // Nine words: host, vertical, left 60, top 70, width 40, height 18, then further words,
  // including the colour.
  const std::vector<StubCase> creation = {
      {slot(S::Create), "created side by side from nine words",
       {StubWord(window), 0, 60, 70, 40, 18, 0, 0x123456, 1}, index + 1,
       [&] {
         // Expected host rectangle: 60 + 40 = 100 on the right and 70 + 18 = 88 at the bottom.
         const RECT r = fresh.RectInHost();
         // This is the second control on the host, so its index is index + 1.
         return fresh.ControlIndex() == index + 1 && fresh.SpinFields().vertical == 0 &&
                fresh.SpinFields().buttonColor == 0x123456 && r.left == 60 && r.top == 70 &&
                r.right == 100 && r.bottom == 88;
       }},
  };
  RunStubCases(fresh, creation);
  // ClearState is passed as the slot count, so every slot up to it must be covered by one of the
  // two tables.
  ExpectEverySlotNamed(slot(S::ClearState), {&cases, &creation}, {});
}

}  // namespace
}  // namespace tovik::test
