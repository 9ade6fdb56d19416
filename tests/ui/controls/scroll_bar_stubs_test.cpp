// Every operation of the scroll bar called through its stub, in its word form.
#include <gtest/gtest.h>

#include "graphics/canvas.h"
#include "graphics/gdi_helpers.h"
#include "graphics/geometry.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/support/ui/dib_pixels.h"
#include "tests/ui/controls/hold_test_support.h"
#include "tests/ui/controls/stub_calls.h"
#include "ui/controls/scroll_bar.h"

namespace tovik::test {
namespace {

// Release handler whose address only is compared after SetReleaseHandler.
LRESULT CALLBACK OnRelease(HWND, INT_PTR) { return 0; }
// Empty routine whose address only is compared after SetExtraHandler.
void ExtraRoutine() {}

// Counts every Redraw before passing it on, so the hover-part case can see that setting the hover
// part redrew the bar.
class RedrawCountingBar : public ScrollBar {
 public:
  void Redraw(int mode, INT_PTR a = 0, INT_PTR b = 0) override {
    ++redraws;
    ScrollBar::Redraw(mode, a, b);
  }
  int redraws = 0;
};

// A new record of the process heap holding the bar's rectangles; freed here.
bool HoldsPartRects(INT_PTR record, const ScrollBarPartRects& expected) {
  // A zero word means the stub returned no record.
  if (record == 0) return false;
  const auto* rects = reinterpret_cast<const ScrollBarPartRects*>(record);
  const bool same = rects->track == expected.track && rects->upArrow == expected.upArrow &&
                    rects->downArrow == expected.downArrow && rects->thumb == expected.thumb;
  // The record is freed whether or not the rectangles match. The result is true only if the free
  // succeeded and all four rectangles matched.
  return HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(record)) != 0 && same;
}

using ScrollBarStubTest = HeldButtonTest;

TEST_F(ScrollBarStubTest, EveryOperationWorksThroughItsStub) {
  using S = ScrollBarSlot;
  RedrawCountingBar bar;
  // 14 x 100 at (20, 30) of the host: arrows of 15, a thumb of 30, positions 3..100 at 7.
  ASSERT_GT(bar.Create(window, 0x808080, 0,
                       {.left = 20, .top = 30, .minimum = 3, .position = 7}),
            0);
  // A reference to the bar's live fields, so each check reads the state left by its own case.
  const ScrollBarFields& f = bar.BarFields();
  auto slot = [](S s) { return static_cast<std::int32_t>(s); };
  int redrawsBefore = 0;
  // Used as a case's setup: it saves the redraw count just before the stub call.
  auto countRedraws = [&] { redrawsBefore = bar.redraws; };
  SkinPainter thumbSkin;
  // Nine-grid skin from a 10 by 30 image, passed by address to SetImages as the thumb skin.
  ASSERT_NE(thumbSkin.SetNineGridMode(SolidPng(10, 30, 0xFFC00000), {}), 0);
  // A 20 by 120 surface fits the bar after the cases below resize it to width 20 and height 120.
  MemoryDc surface = CreateMemoryDc(RECT{0, 0, 20, 120});
  Canvas canvas;
  std::vector<INT_PTR> colors;
  // Each colour differs in both its top and its bottom byte: i = 2 gives 0x02000002.
  for (INT_PTR i = 1; i <= 23; ++i) colors.push_back(0x01000000 * i + i);
  colors.push_back(0);  // no refresh
  // The cases run in order on one bar, so later results depend on earlier ones. For example,
  // maximum reads 100 after the clamp, SetRange raises it to 200 with position 150, and the
  // PlaceThumb setup puts it back to 100 with position 3.
  const std::vector<StubCase> cases = {
      {slot(S::Position), "position read", {0, 0, 1, 0, 0}, 7, [&] { return f.position == 7; }},
      {slot(S::Minimum), "minimum", {}, 3, [] { return true; }},
      {slot(S::Position), "position clamped to the maximum", {500, 1, 0, 0, 0}, 100,
       [&] { return f.position == 100 && bar.Position() == 100 && f.silent == 0; }},
      {slot(S::Position), "position with a silent flag", {90, 1, 0, 1, 1}, 90,
       [&] { return f.position == 90 && f.silent == 1; }},
      {slot(S::PartAt), "the up arrow in control coordinates", {7, 5},
       static_cast<INT_PTR>(ScrollBarPart::UpArrow), [] { return true; }},
      {slot(S::SetChangeHandler), "change handler", {StubWord(&RecordWord)}, 1,
       [&] { return f.changeHandler == &RecordWord; }},
      {slot(S::SetThumbLength), "thumb length", {40}, 1,
       [&] { return bar.ThumbLength() == 40; }},
      {slot(S::SetBarHeight), "bar height", {120}, 1,
       [&] { return bar.Height(std::nullopt) == 120 && f.downArrowRect.Y == 120 - 15 - 1; }},
      {slot(S::Maximum), "maximum", {}, 100, [] { return true; }},
      {slot(S::SetRange), "a range of six values, four given",
       {0, 0, 200, 1, 0, 0, 12, 1, 150, 1, 4, 1}, 1,
       [&] {
         // The words are six value and flag pairs in the checked order, and only pairs flagged 1
         // apply. So minimum 3 and smallStep 1 stay, while maximum 200, largeStep 12, position 150
         // and wheelStep 4 are set.
         return f.minimum == 3 && f.maximum == 200 && f.smallStep == 1 && f.largeStep == 12 &&
                f.position == 150 && f.wheelStep == 4;
       }},
      {slot(S::Layout), "layout from the control's size", {}, kAnyResult,
       [&] { return f.trackRect.Width == 20 && f.thumbRect.Width == 18; },
       [&] { bar.SetGeometry({.width = 20}); }},
      {slot(S::PlaceThumb), "thumb placed for the position", {}, kAnyResult,
       [&] { return f.thumbRect.Y == 16; },
       [&] { bar.SetRange({.maximum = 100, .position = 3}); }},
      {slot(S::PartRects), "part rectangles, a record the caller frees", {}, kAnyResult,
       [] { return true; }, nullptr,
       [&](INT_PTR record) { return HoldsPartRects(record, bar.PartRects()); }},
      {slot(S::PartRectsDuplicate), "part rectangles again", {}, kAnyResult,
       [] { return true; }, nullptr,
       [&](INT_PTR record) { return HoldsPartRects(record, bar.PartRects()); }},
      {slot(S::ArrowLength), "arrow length", {}, 15, [] { return true; }},
      {slot(S::SetHoverPart), "hover part, redrawn", {static_cast<INT_PTR>(ScrollBarPart::Thumb)},
       kAnyResult, [&] { return f.hoverPart == 1 && bar.redraws > redrawsBefore; },
       countRedraws},
      {slot(S::SetColors), "23 colours", colors, kAnyResult,
       [&] {
         // Each colour is read through the member-pointer order table and compared with the word
         // at the same index.
         for (std::size_t i = 0; i < kScrollBarColorCount; ++i) {
           if (bar.Colors().*kScrollBarColorOrder[i] != static_cast<ARGB>(colors[i])) return false;
         }
         return true;
       }},
      {slot(S::DeriveColors), "colours derived from the base colour", {}, kAnyResult,
       [&] { return f.colors.trackFillColor == ToArgb(0x808080, 40); }},
      {slot(S::Draw), "drawn on a canvas the caller began", {StubWord(&canvas), 1}, kAnyResult,
       [&] {
         // The canvas the setup began is ended before the surface is read, and then a pixel inside
         // the bar must not be fully transparent.
         canvas.EndDrawing();
         return (DibView(surface.Get()).At(10, 60) >> 24) != 0;
       },
       [&] { ASSERT_TRUE(canvas.BeginOnDc(surface.Get())); }},
      {slot(S::SetImages), "a thumb painted from its image", {0, StubWord(&thumbSkin), 0, 0},
       kAnyResult,
       [&] { return f.thumbSkin.IsSet() != 0 && f.trackSkin.IsSet() == 0; }},
      {slot(S::ScrollByPart), "a line up, reported",
       {0, static_cast<INT_PTR>(ScrollAction::LineUp), 1}, 1,
       [&] { return f.position == 99 && Heard() == std::vector<INT_PTR>{99}; },
       [&] {
         // Clears heard reports, turns off the silence set by an earlier case, and puts the bar at
         // 100, so the line up must give 99 and report it once.
         Heard().clear();
         bar.Silent(0);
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
      {slot(S::SmallStep), "small step", {3, 1}, 3, [&] { return f.smallStep == 3; }},
      {slot(S::SmallStep), "small step read", {0, 0}, 3, [&] { return f.smallStep == 3; }},
      {slot(S::LargeStep), "large step", {-4, 1}, -4, [&] { return f.largeStep == -4; }},
      {slot(S::WheelStep), "wheel step", {7, 1}, 7, [&] { return f.wheelStep == 7; }},
      {slot(S::SetReleaseHandler), "release handler", {StubWord(&OnRelease)}, kAnyResult,
       [&] { return f.releaseHandler == &OnRelease; }},
      {slot(S::Silent), "silent", {1, 1}, 1, [&] { return f.silent == 1; }},
      {slot(S::Silent), "silent read", {0, 0}, 1, [&] { return f.silent == 1; }},
      {slot(S::CurrentWheelStep), "current wheel step", {}, 7, [] { return true; }},
      {slot(S::ThumbLength), "thumb length read", {}, 40, [] { return true; }},
      {slot(S::ClearState), "cleared", {}, kAnyResult,
       [&] { return f.maximum == 0 && f.changeHandler == nullptr && f.hostWindow == nullptr; }},
  };
  // Runs every case in table order against the counting bar.
  RunStubCases(bar, cases);

  // Creation, on an object that is no control yet: all sixteen words.
  ScrollBar fresh;
  const ScrollBarFields& g = fresh.BarFields();
  // The fresh bar is not a control yet; the sixteen words create it, and it gets index 2 because
  // the first bar holds index 1.
  const std::vector<StubCase> creation = {
      {slot(S::Create), "created from sixteen words",
       {StubWord(window), 0, 40, 50, 16, 120, 5, 50, 2, 9, 12, 0x00FF00, 0, 0, 10, 1}, 2,
       [&] {
         return fresh.ControlIndex() == 2 && g.minimum == 5 && g.maximum == 50 &&
                g.smallStep == 2 && g.largeStep == 9 && g.position == 12 &&
                g.baseColor == 0x00FF00 && g.rounded == 0 && g.arrowLength == 10 &&
                fresh.Height(std::nullopt) == 120 && fresh.Width(std::nullopt) == 16;
       }},
  };
  RunStubCases(fresh, creation);
  // Checks the slots of both tables together, up to ThumbLength, with an empty last list.
  ExpectEverySlotNamed(slot(S::ThumbLength), {&cases, &creation}, {});
}

}  // namespace
}  // namespace tovik::test
