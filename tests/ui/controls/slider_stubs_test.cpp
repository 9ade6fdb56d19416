// Every operation of the slider that takes and gives plain words, called through its stub.
#include <gtest/gtest.h>

#include "tests/ui/controls/hold_test_support.h"
#include "tests/ui/controls/stub_calls.h"
#include "ui/controls/slider.h"

namespace tovik::test {
namespace {

std::vector<INT_PTR>& MouseHeard() {
  static std::vector<INT_PTR> heard;
  return heard;
}
LRESULT CALLBACK RecordMouse(HWND, INT_PTR, INT_PTR position) {
  MouseHeard().push_back(position);
  return 0;
}

using SliderStubTest = ControlTest;

TEST_F(SliderStubTest, EachPlainWordOperationWorksThroughItsStub) {
  using S = SliderSlot;
  Heard().clear();
  MouseHeard().clear();
  Slider slider;
  // The track at (10, 20), 100 x 16; the control reaches 15 further on both sides.
  ASSERT_GT(slider.Create(window, {.left = 10, .top = 20}), 0);
  const SliderFields& f = slider.SliderState();
  auto slot = [](S s) { return static_cast<std::int32_t>(s); };
  const RECT own = slider.RectInHost();
  const RECT thumb = f.thumbRect;
  const std::vector<StubCase> cases = {
      {slot(S::PartAtPoint), "the thumb in host coordinates",
       {own.left + (thumb.left + thumb.right) / 2, own.top + (thumb.top + thumb.bottom) / 2},
       static_cast<INT_PTR>(SliderPart::Thumb), [] { return true; }},
      {slot(S::Position), "position read", {}, 1, [] { return true; }},
      {slot(S::Maximum), "maximum", {}, 10, [] { return true; }},
      {slot(S::Minimum), "minimum", {}, 1, [] { return true; }},
      {slot(S::SetMaximum), "maximum stored", {20}, kAnyResult, [&] { return f.maximum == 20; }},
      {slot(S::SetMinimum), "minimum stored", {0}, kAnyResult, [&] { return f.minimum == 0; }},
      {slot(S::SetChangeHandler), "change handler", {StubWord(&RecordWord)}, kAnyResult,
       [&] { return f.changeHandler == &RecordWord; }},
      {slot(S::SetMouseChangeHandler), "mouse change handler", {StubWord(&RecordMouse)},
       kAnyResult, [&] { return f.mouseChangeHandler == &RecordMouse; }},
      {slot(S::LayoutThumb), "the thumb at the end of a shorter range", {}, kAnyResult,
       [&] { return f.thumbRect.right == f.trackRect.right; },
       [&] {
         slider.Position(5);
         slider.SetMaximum(5);
       }},
      {slot(S::LayoutTrack), "the track of a wider control", {}, kAnyResult,
       [&] { return f.trackRect.right == 200 - 4; },
       [&] { slider.SetGeometry({.width = 200}); }},
      {slot(S::Step), "a step down, reported", {1}, kAnyResult,
       [&] { return f.position == 4 && Heard() == std::vector<INT_PTR>{4}; }},
      {slot(S::SeekToPoint), "a page down by the mouse", {1, 0, 0, 1}, kAnyResult,
       [&] { return f.position == 0 && MouseHeard() == std::vector<INT_PTR>{0}; }},
      {slot(S::DragThumb), "dragged to the far end by the mouse", {MAKELPARAM(1000, 0), 1},
       kAnyResult, [&] { return f.position == 5 && MouseHeard().back() == 5; }},
      {slot(S::SetColors), "four colours", {0x010101, 0x020202, 0x030303, 0x040404},
       kAnyResult,
       [&] {
         return f.thumbEdgeColor == 0x010101 && f.trackColor == 0x020202 &&
                f.valueColor == 0x030303 && f.fillBandColor == 0x040404;
       }},
      {slot(S::FillOffset), "fill offset", {3}, 3, [&] { return f.fillOffset == 3; }},
      {slot(S::FillAmount), "fill amount", {7}, 7, [&] { return f.fillAmount == 7; }},
      {slot(S::ClearState), "cleared", {}, kAnyResult,
       [&] { return f.maximum == 0 && f.changeHandler == nullptr; }},
  };
  ExpectStubsWork(slider, cases, slot(S::ClearState),
                  {slot(S::Create), slot(S::DrawBody), slot(S::SetPartImages),
                   slot(S::ValueAtOffset), slot(S::RoundUp)});
}

}  // namespace
}  // namespace tovik::test
