// Every operation of the scroll bar that takes and gives plain words, called through its stub.
#include <gtest/gtest.h>

#include "graphics/geometry.h"
#include "tests/ui/controls/hold_test_support.h"
#include "tests/ui/controls/stub_calls.h"
#include "ui/controls/scroll_bar.h"

namespace tovik::test {
namespace {

LRESULT CALLBACK OnRelease(HWND, INT_PTR) { return 0; }
void ExtraRoutine() {}

class RedrawCountingBar : public ScrollBar {
 public:
  void Redraw(int mode, INT_PTR a = 0, INT_PTR b = 0) override {
    ++redraws;
    ScrollBar::Redraw(mode, a, b);
  }
  int redraws = 0;
};

using ScrollBarStubTest = HeldButtonTest;

TEST_F(ScrollBarStubTest, EachPlainWordOperationWorksThroughItsStub) {
  using S = ScrollBarSlot;
  RedrawCountingBar bar;
  // 14 x 100 at (20, 30) of the host: arrows of 15, a thumb of 30.
  ASSERT_GT(bar.Create(window, 0x808080, 0, {.left = 20, .top = 30}), 0);
  const ScrollBarFields& f = bar.BarFields();
  auto slot = [](S s) { return static_cast<std::int32_t>(s); };
  int redrawsBefore = 0;
  auto countRedraws = [&] { redrawsBefore = bar.redraws; };
  const std::vector<StubCase> cases = {
      {slot(S::Position), "position clamped to the maximum", {500, 0, 0}, 100,
       [&] { return f.position == 100 && bar.Position() == 100; }},
      {slot(S::PartAt), "the up arrow in control coordinates", {7, 5},
       static_cast<INT_PTR>(ScrollBarPart::UpArrow), [] { return true; }},
      {slot(S::SetChangeHandler), "change handler", {StubWord(&RecordWord)}, 1,
       [&] { return f.changeHandler == &RecordWord; }},
      {slot(S::SetThumbLength), "thumb length", {40}, 1,
       [&] { return bar.ThumbLength() == 40; }},
      {slot(S::SetBarHeight), "bar height", {120}, 1,
       [&] { return bar.Height(std::nullopt) == 120 && f.downArrowRect.Y == 120 - 15 - 1; }},
      {slot(S::Maximum), "maximum", {}, 100, [] { return true; }},
      {slot(S::Minimum), "minimum", {}, 1, [] { return true; }},
      {slot(S::Layout), "layout from the control's size", {}, kAnyResult,
       [&] { return f.trackRect.Width == 20 && f.thumbRect.Width == 18; },
       [&] { bar.SetGeometry({.width = 20}); }},
      {slot(S::PlaceThumb), "thumb placed for the position", {}, kAnyResult,
       [&] { return f.thumbRect.Y == 16; },
       [&] { bar.SetRange({.position = 1}); }},
      {slot(S::ArrowLength), "arrow length", {}, 15, [] { return true; }},
      {slot(S::SetHoverPart), "hover part, redrawn", {static_cast<INT_PTR>(ScrollBarPart::Thumb)},
       kAnyResult, [&] { return f.hoverPart == 1 && bar.redraws > redrawsBefore; },
       countRedraws},
      {slot(S::DeriveColors), "colours derived from the base colour", {}, kAnyResult,
       [&] { return f.colors.trackFillColor == ToArgb(0x808080, 40); },
       [&] { bar.SetColors(ScrollBarColorsUpdate{ARGB{1}, ARGB{2}}); }},
      {slot(S::ScrollByPart), "a line up, reported",
       {0, static_cast<INT_PTR>(ScrollAction::LineUp)}, 1, [&] { return f.position == 99 && Heard() == std::vector<INT_PTR>{99}; },
       [&] {
         Heard().clear();
         bar.Position(100, 0);
       }},
      {slot(S::PartAtPoint), "the down arrow in host coordinates", {27, 30 + 110},
       static_cast<INT_PTR>(ScrollBarPart::DownArrow), [] { return true; }},
      {slot(S::BeginDrag), "drag reference", {MAKELPARAM(25, 30 + 60)}, 60,
       [&] { return f.dragReferenceY == 60; }},
      {slot(S::EndDrag), "drag ended", {}, kAnyResult, [&] { return f.dragging == 0; },
       [&] { bar.ScrollByPart(MAKELPARAM(25, 30 + 62), ScrollAction::DragThumb); }},
      {slot(S::AnimateRedraw), "a fade started", {}, kAnyResult,
       [&] { return !bar.Resources().fades.empty(); }, [&] { bar.FinishFades(); }},
      {slot(S::SetExtraHandler), "extra handler", {StubWord(&ExtraRoutine)}, kAnyResult,
       [&] { return f.extraHandler == &ExtraRoutine; }},
      {slot(S::SmallStep), "small step", {3}, 3, [&] { return f.smallStep == 3; }},
      {slot(S::LargeStep), "large step", {-4}, -4, [&] { return f.largeStep == -4; }},
      {slot(S::WheelStep), "wheel step", {7}, 7, [&] { return f.wheelStep == 7; }},
      {slot(S::SetReleaseHandler), "release handler", {StubWord(&OnRelease)}, kAnyResult,
       [&] { return f.releaseHandler == &OnRelease; }},
      {slot(S::Silent), "silent", {1}, 1, [&] { return f.silent == 1; }},
      {slot(S::CurrentWheelStep), "current wheel step", {}, 7, [] { return true; }},
      {slot(S::ThumbLength), "thumb length read", {}, 40, [] { return true; }},
      {slot(S::ClearState), "cleared", {}, kAnyResult,
       [&] { return f.maximum == 0 && f.changeHandler == nullptr && f.hostWindow == nullptr; }},
  };
  ExpectStubsWork(bar, cases, slot(S::ThumbLength),
                  {slot(S::Create), slot(S::SetRange), slot(S::PartRects), slot(S::Draw),
                   slot(S::SetColors), slot(S::PartRectsDuplicate), slot(S::SetImages)});
}

}  // namespace
}  // namespace tovik::test
