// Every operation of the spin button that takes and gives plain words, called through its stub.
#include <gtest/gtest.h>

#include "tests/support/ui/dib_pixels.h"
#include "tests/ui/controls/hold_test_support.h"
#include "tests/ui/controls/stub_calls.h"
#include "ui/controls/spin_button.h"

namespace tovik::test {
namespace {

using SpinButtonStubTest = HeldButtonTest;

TEST_F(SpinButtonStubTest, EachPlainWordOperationWorksThroughItsStub) {
  using S = SpinButtonSlot;
  SpinButton spin;
  // Stacked, 16 x 40 at (20, 30) of the host.
  const std::int32_t index =
      spin.Create(window, 1, {.left = 20, .top = 30, .width = 16, .height = 40});
  ASSERT_GT(index, 0);
  spin.Redraw(9);
  const SpinButtonFields& f = spin.SpinFields();
  auto slot = [](S s) { return static_cast<std::int32_t>(s); };
  auto alphaAt = [&](int x, int y) { return DibView(RecordOf(index).bufferDc).At(x, y) >> 24; };
  const std::vector<StubCase> cases = {
      {slot(S::Style), "flat style, drawn without faces", {1}, 1,
       [&] { return f.style == 1 && alphaAt(1, 1) == 0; }},
      {slot(S::Gap), "gap", {4}, 4, [&] { return f.gap == 4; }},
      {slot(S::SetPartSize), "part size", {10}, kAnyResult, [&] { return f.partSize == 10; }},
      {slot(S::Layout), "parts of the fixed size", {}, kAnyResult,
       [&] { return f.firstPartRect.bottom == 10 && f.secondPartRect.top == 30; }},
      {slot(S::Draw), "faces drawn into the buffer", {0}, kAnyResult,
       [&] { return alphaAt(3, 3) != 0; },
       [&] {
         spin.Style(0);
         PatBlt(RecordOf(index).bufferDc, 0, 0, 16, 40, BLACKNESS);
       }},
      {slot(S::PartAt), "the second part in host coordinates", {25, 30 + 35}, 2,
       [] { return true; }},
      {slot(S::SetSpinHandler), "spin handler", {StubWord(&RecordWord)}, kAnyResult,
       [&] { return f.spinHandler == &RecordWord; }},
      {slot(S::ClearState), "cleared", {}, kAnyResult,
       [&] { return f.spinHandler == nullptr && f.vertical == 0; }},
  };
  ExpectStubsWork(spin, cases, slot(S::ClearState), {slot(S::Create), slot(S::PartRect)});
}

}  // namespace
}  // namespace tovik::test
