// Every operation of the slider called through its stub, in its word form.
#include <gtest/gtest.h>

#include <bit>

#include "graphics/canvas.h"
#include "graphics/gdi_helpers.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/ui/dib_pixels.h"
#include "tests/ui/controls/hold_test_support.h"
#include "tests/ui/controls/stub_calls.h"
#include "ui/controls/slider.h"

namespace tovik::test {
namespace {

// A single list shared by every call, holding the positions passed to the mouse change handler;
// the test clears it before its cases so only this slider's reports are compared.
std::vector<INT_PTR>& MouseHeard() {
  static std::vector<INT_PTR> heard;
  return heard;
}
// Installed through the SetMouseChangeHandler case; it keeps only the position word and returns 0.
LRESULT CALLBACK RecordMouse(HWND, INT_PTR, INT_PTR position) {
  MouseHeard().push_back(position);
  return 0;
}

// The float's 32-bit pattern is zero-extended into one word, which is the form the RoundUp stub
// reads.
INT_PTR FloatBits(float value) { return static_cast<INT_PTR>(std::bit_cast<std::uint32_t>(value)); }

// A double as the two words a stub takes: low half, high half.
void PushDouble(std::vector<INT_PTR>& words, double value) {
  // The low 32 bits go first and the high 32 bits second, each cut to 32 bits, so a wide INT_PTR
  // still carries only half of the double per word.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  words.push_back(static_cast<INT_PTR>(static_cast<std::uint32_t>(bits)));
  words.push_back(static_cast<INT_PTR>(static_cast<std::uint32_t>(bits >> 32)));
}

using SliderStubTest = ControlTest;

// All cases share one slider and run in order, so each expectation rests on the ones before it.
// For example, the position is 5 after the LayoutThumb setup, one step down gives 4, a page down
// with minimum 0 gives 0, and a drag to x 1000 stops at maximum 5.
TEST_F(SliderStubTest, EveryOperationWorksThroughItsStub) {
  using S = SliderSlot;
  // Both report lists are static, so output from earlier tests would otherwise be counted here.
  Heard().clear();
  MouseHeard().clear();
  Slider slider;
  // The track at (10, 20), 100 x 16; the control reaches 15 further on both sides. Values
  // 2..10 at 4.
  ASSERT_GT(slider.Create(window, {.left = 10, .top = 20, .minimum = 2, .position = 4,
                                   .trackColor = 0x0A0B0C}),
            0);
  // This is a reference to the slider's live fields, so every check sees the state left by its own
  // case.
  const SliderFields& f = slider.SliderState();
  auto slot = [](S s) { return static_cast<std::int32_t>(s); };
  const RECT own = slider.RectInHost();
  const RECT thumb = f.thumbRect;
  std::vector<INT_PTR> offsetWords;
  // These five doubles match Slider::ValueAtOffset(51, 100, 0, 0, 10) in slider_test, which gives
  // 6; the stub case expects the same result.
  for (double d : {51.0, 100.0, 0.0, 0.0, 10.0}) PushDouble(offsetWords, d);
  MemoryDc surface = CreateMemoryDc(RECT{0, 0, 130, 16});
  Canvas canvas;
  const CountedBytes thumbImage(SolidPng(9, 13, 0xFF00C000));
  const CountedBytes trackImage(SolidPng(20, 4, 0xFF0000C0));
  const RECT track = f.trackRect;
  // This is the vertical middle of the track band, moved into host coordinates by adding the
  // control's own top.
  const int middleY = own.top + (track.top + track.bottom) / 2;
  const int afterX = own.left + (thumb.right + track.right) / 2;
  // These make sure there is track on both sides of the thumb, so the TrackBefore and TrackAfter
  // points fall on track and not on the thumb.
  ASSERT_LT(track.left, thumb.left);
  ASSERT_LT(thumb.right, track.right);
  // Every part once, so that no other slot answers all four.
  const std::vector<StubCase> cases = {
      {slot(S::PartAtPoint), "the thumb in host coordinates",
       {own.left + (thumb.left + thumb.right) / 2, own.top + (thumb.top + thumb.bottom) / 2},
       static_cast<INT_PTR>(SliderPart::Thumb), [] { return true; }},
      {slot(S::PartAtPoint), "the track before the thumb",
       {own.left + (track.left + thumb.left) / 2, middleY},
       static_cast<INT_PTR>(SliderPart::TrackBefore), [] { return true; }},
      {slot(S::PartAtPoint), "the track after it", {afterX, middleY},
       static_cast<INT_PTR>(SliderPart::TrackAfter), [] { return true; }},
      {slot(S::PartAtPoint), "above the track", {afterX, own.top + track.top - 1},
       static_cast<INT_PTR>(SliderPart::None), [] { return true; }},
      {slot(S::Position), "position read", {0, 0}, 4, [&] { return f.position == 4; }},
      {slot(S::Minimum), "minimum", {}, 2, [] { return true; }},
      {slot(S::Maximum), "maximum", {}, 10, [] { return true; }},
      {slot(S::Position), "position written", {6, 1}, 6, [&] { return f.position == 6; }},
      {slot(S::DrawBody), "drawn on a canvas the caller began", {StubWord(&canvas)}, kAnyResult,
       [&] {
         // The setup began drawing on the memory DC. Ending the drawing makes the pixels readable,
         // and any pixel on row 8 with a non-zero alpha byte shows that the body was drawn.
         canvas.EndDrawing();
         DibView view(surface.Get());
         for (int x = 0; x < view.width; ++x) {
           if (view.At(x, 8) >> 24 != 0) return true;
         }
         return false;
       },
       [&] { ASSERT_TRUE(canvas.BeginOnDc(surface.Get())); }},
      {slot(S::SetMaximum), "maximum stored", {20}, kAnyResult, [&] { return f.maximum == 20; }},
      {slot(S::SetMinimum), "minimum stored", {0}, kAnyResult, [&] { return f.minimum == 0; }},
      {slot(S::SetChangeHandler), "change handler", {StubWord(&RecordWord)}, kAnyResult,
       [&] { return f.changeHandler == &RecordWord; }},
      {slot(S::SetMouseChangeHandler), "mouse change handler", {StubWord(&RecordMouse)},
       kAnyResult, [&] { return f.mouseChangeHandler == &RecordMouse; }},
      {slot(S::LayoutThumb), "the thumb at the end of a shorter range", {}, kAnyResult,
       [&] { return f.thumbRect.right == f.trackRect.right; },
       [&] {
         // The position is set to 5 first, then the maximum is lowered to 5, so the thumb belongs
         // at the track's end once LayoutThumb runs.
         slider.Position(5);
         slider.SetMaximum(5);
       }},
      {slot(S::LayoutTrack), "the track of a wider control", {}, kAnyResult,
       [&] { return f.trackRect.right == 200 - 4; },
       [&] { slider.SetGeometry({.width = 200}); }},
      {slot(S::Step), "a step down, reported", {1}, kAnyResult,
       [&] { return f.position == 4 && Heard() == std::vector<INT_PTR>{4}; }},
      // A slider that does not seek takes no page from a press on its track; the page keys
      // (no point) still page.
      {slot(S::SeekToPoint), "a track press on a slider that does not seek", {1, 0, 1, 0, 1, 1},
       kAnyResult, [&] { return f.position == 4 && MouseHeard().empty(); }},
      {slot(S::SeekToPoint), "a page down without a point", {1, 0, 0, 0, 0, 1}, kAnyResult,
       [&] { return f.position == 0 && MouseHeard() == std::vector<INT_PTR>{0}; }},
      {slot(S::DragThumb), "dragged to the far end by the mouse", {MAKELPARAM(1000, 0), 1},
       kAnyResult, [&] { return f.position == 5 && MouseHeard().back() == 5; }},
      {slot(S::SetColors), "three of four colours", {0x010101, 1, 0, 0, 0x030303, 1, 0x040404, 1},
       kAnyResult,
       [&] {
         // Colours arrive as (value, given) pairs. The track colour's flag is 0, so it keeps the
         // 0x0A0B0C it was created with.
         return f.thumbEdgeColor == 0x010101 && f.trackColor == 0x0A0B0C &&
                f.valueColor == 0x030303 && f.fillBandColor == 0x040404;
       }},
      {slot(S::FillOffset), "fill offset", {3, 1}, 3, [&] { return f.fillOffset == 3; }},
      {slot(S::FillAmount), "fill amount", {7, 1}, 7, [&] { return f.fillAmount == 7; }},
      {slot(S::FillAmount), "fill amount read", {0, 0}, 7, [&] { return f.fillAmount == 7; }},
      {slot(S::ValueAtOffset), "a value from five doubles", offsetWords, 6, [] { return true; }},
      {slot(S::SetPartImages), "part images, hot ones left out",
       {thumbImage.Word(), 0, 0, trackImage.Word(), 0, 0, trackImage.Word(), 0, 0, 0, 0, 0, 0},
       1,
       [&] {
         // The thumb size is taken from the 9 x 13 thumb image, and the zero words for the hot
         // images leave those images unset.
         return f.imageMode == 1 && f.thumbWidth == 9 && f.thumbHeight == 13 &&
                f.thumbPainter.IsSet() != 0 && f.trackPainter.IsSet() != 0;
       }},
      {slot(S::ClearState), "cleared", {}, kAnyResult,
       [&] { return f.maximum == 0 && f.changeHandler == nullptr; }},
  };
  RunStubCases(slider, cases);

  // RoundUp takes a float's bit pattern in one word.
  const struct {
    float x;
    INT_PTR result;
  } rounding[] = {{3.001f, 4}, {2.0001f, 3}, {-1.5f, -1}, {7.0f, 7}, {0.00000005f, 0}};
  std::vector<StubCase> roundUp;
  for (const auto& r : rounding) {
    roundUp.push_back({slot(S::RoundUp), "rounded up from a float's bits", {FloatBits(r.x)},
                       r.result, [] { return true; }});
  }
  RunStubCases(slider, roundUp);

  // Creation, on an object that is no control yet: 29 words, position and hover diameter
  // given.
  Slider fresh;
  const SliderFields& g = fresh.SliderState();
  // With the left at 30 and a margin of 7, the control starts at 23 and is 120 + 2 * 7 = 134 wide.
  // It returns index 2 because the first slider holds index 1.
  const std::vector<StubCase> creation = {
      {slot(S::Create), "created from 29 words",
       {StubWord(window), 0, 30, 150, 120, 20, 0, 3, 30, 8, 1, 2, 6, 1, 1, 0, 0, 0, 0, 0x111111,
        0x222222, 0x333333, 0x444444, 5, 6, 11, 14, 1, 7},
       2,
       [&] {
         const RECT r = fresh.RectInHost();
         return fresh.ControlIndex() == 2 && g.minimum == 3 && g.maximum == 30 &&
                g.position == 8 && g.step == 2 && g.page == 6 && g.framed == 1 &&
                g.seekMode == 1 && g.thumbWidth == 14 && g.thumbHeight == 14 &&
                g.thumbEdgeColor == 0x111111 && g.fillBandColor == 0x444444 &&
                g.trackThickness == 5 && g.valueThickness == 6 && g.thumbDiameter == 11 &&
                g.hoverThumbDiameter == 14 && g.margin == 7 && r.left == 30 - 7 &&
                r.right - r.left == 120 + 14;
       }},
  };
  RunStubCases(fresh, creation);

  // Neither given: the position is the minimum, the thumb keeps its own size.
  Slider plain;
  const SliderFields& h = plain.SliderState();
  const std::vector<StubCase> plainCreation = {
      {slot(S::Create), "created with position and hover diameter left out",
       {StubWord(window), 0, 30, 200, 120, 20, 0, 3, 30, 8, 0, 2, 6, 0, 0, 0, 0, 16, 18,
        0x111111, 0x222222, 0x333333, 0x444444, 5, 6, 11, 14, 0, 7},
       3,
       [&] {
         // With both flags clear, the position falls back to the minimum of 3, the thumb keeps its
         // given 16 x 18, and the hover diameter ends up 12, not the 14 in the words.
         return h.position == 3 && h.thumbWidth == 16 && h.thumbHeight == 18 &&
                h.hoverThumbDiameter == 12;
       }},
  };
  RunStubCases(plain, plainCreation);
  ExpectEverySlotNamed(slot(S::ClearState), {&cases, &roundUp, &creation}, {});
}

}  // namespace
}  // namespace tovik::test
