/*
 * Tests the spin button through its own methods and through messages sent as the host would send
 * them. The fixture's Make places the button at (20, 30) and binds RecordWord as its spin handler,
 * and the tests compare the steps it reports with Heard(). Tick calls the timer handler directly
 * with the repeat's own timer id, so repeats can be counted without waiting. Apart from the steps,
 * the tests cover default values, part layout, hit testing, the ways a repeat ends, drawing of
 * faces and glyphs, snapshots, and leaks across create/destroy cycles.
 */
#include "ui/controls/spin_button.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/image_holder.h"
#include "tests/graphics/graphics_test_support.h"
#include "tests/ui/controls/hold_test_support.h"
#include "tests/ui/controls/leak_measure.h"
#include "tests/ui/controls/test_control.h"
#include "tests/support/ui/dib_pixels.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

class SpinButtonTest : public HeldButtonTest {
 protected:
  // Side by side at (20, 30) of the host unless said otherwise.
  std::int32_t Make(std::int32_t vertical = 0, const SpinButtonOptions& options = {.left = 20,
                                                                                  .top = 30}) {
    const std::int32_t index = spin.Create(window, vertical, options);
    // The handler is bound after Create, so a Create that returns 0 still ends up with a handler
    // set.
    spin.SetSpinHandler(&RecordWord);
    return index;
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendToControl(spin.ControlIndex(), window, message, wParam, lParam);
  }
  // Control-relative points, sent as the host's.
  void MoveTo(int x, int y) { Send(WM_MOUSEMOVE, 0, At(x + 20, y + 30)); }
  // Passing the repeat's current TimerId makes this look like a real WM_TIMER for this button, and
  // each call is one repeat step.
  void Tick() { spin.OnControlTimer(nullptr, WM_TIMER, spin.SpinFields().repeat.TimerId(), 0); }
  // Counts the timers the control holds in its resources; zero after a press has ended means no
  // timer was left behind.
  int RunningTimers() { return static_cast<int>(spin.Resources().timers.size()); }

  SpinButton spin;
};

// --- Creation and layout -----------------------------------------------------------------

TEST_F(SpinButtonTest, CreationGivesAFocusableControlOfItsType) {
  // This is the first control on a fresh host, so it gets index 1.
  ASSERT_EQ(Make(), 1);
  EXPECT_EQ(RecordOf(1).type, static_cast<std::int32_t>(ControlType::SpinButton));
  EXPECT_EQ(RecordOf(1).tabStop, 1);
  // Only left and top were given, so 60 x 25 is the default size.
  EXPECT_EQ(spin.Width(std::nullopt), 60);
  EXPECT_EQ(spin.Height(std::nullopt), 25);
  EXPECT_EQ(spin.SpinFields().buttonColor, 0xFF8800u);
  EXPECT_EQ(spin.Style(), 0);
  EXPECT_EQ(spin.Gap(), 2);
  // A second Create on a live button returns its existing index and ignores the new layout, so
  // vertical stays 0.
  EXPECT_EQ(spin.Create(window, 1), 1);  // an existing button keeps everything
  EXPECT_EQ(spin.SpinFields().vertical, 0);

  TestWindow plain(DefWindowProcA);
  SpinButton other;
  // A window with the default procedure is no host, so Create fails with 0, yet the colour from
  // the options is still stored.
  EXPECT_EQ(other.Create(plain.handle(), 1, {.buttonColor = 0x123456}), 0);
  EXPECT_EQ(other.SpinFields().buttonColor, 0x123456u);
}

TEST_F(SpinButtonTest, PartsAreLaidOutByLayoutGapAndPartSize) {
  // In these cases the second part starts at half the length and the first part ends one gap
  // before it. For example, width 60 with gap 2 gives a first part of 0..28 and a second of
  // 30..60. A part size replaces the halves only when stacked: height 40 with size 8 gives 0..8
  // and 32..40.
  struct Case {
    const char* name;
    std::int32_t vertical;
    int width, height;
    std::int32_t gap, partSize;
    RECT first, second;
  } const cases[] = {
      {"sideBySide", 0, 60, 25, 2, 0, {0, 0, 28, 25}, {30, 0, 60, 25}},
      {"sideBySideGap3", 0, 60, 25, 3, 0, {0, 0, 27, 25}, {30, 0, 60, 25}},
      {"sideBySideIgnoresPartSize", 0, 60, 25, 2, 8, {0, 0, 28, 25}, {30, 0, 60, 25}},
      {"stacked", 1, 16, 40, 2, 0, {0, 0, 16, 18}, {0, 20, 16, 40}},
      {"stackedPartSize", 1, 16, 40, 2, 8, {0, 0, 16, 8}, {0, 32, 16, 40}},
  };
  for (const Case& c : cases) {
    SpinButton one;
    ASSERT_GT(one.Create(window, c.vertical, {.width = c.width, .height = c.height}), 0) << c.name;
    const RECT before = one.PartRect(0);
    one.Gap(c.gap);
    one.SetPartSize(c.partSize);
    // Gap and SetPartSize only store their values, and the parts are laid out again on WM_SIZE.
    EXPECT_EQ(one.PartRect(0), before) << c.name << ": nothing changes before the next WM_SIZE";
    SendToControl(one.ControlIndex(), window, WM_SIZE, 0, MAKELPARAM(c.width, c.height));
    EXPECT_EQ(one.PartRect(0), c.first) << c.name;
    EXPECT_EQ(one.PartRect(1), c.second) << c.name;
    // PartRect takes both 1 and 2 as the second part; 0 gives the first.
    EXPECT_EQ(one.PartRect(2), c.second) << c.name;
    // Destroyed before the next case creates its own button on the same host.
    one.Destroy();
  }
}

TEST_F(SpinButtonTest, PointsAreInAPartWithItsEdgesAndTheGapIsNeither) {
  ASSERT_EQ(Make(), 1);
  struct Case {
    int x, y;  // control-relative
    std::int32_t part;
  } const cases[] = {{0, 0, 1}, {28, 25, 1}, {29, 10, 0}, {30, 0, 2}, {60, 25, 2}, {61, 10, 0},
                     {10, -1, 0}};
  for (const Case& c : cases) EXPECT_EQ(spin.PartAt(c.x + 20, c.y + 30), c.part) << c.x;
}

// --- Pressing and repeating --------------------------------------------------------------

TEST_F(SpinButtonTest, APressStepsAtOnceThenOnEveryTickUntilTheRelease) {
  ASSERT_EQ(Make(), 1);
  // Moving first puts the pointer on the first part (control 10, 10) before the press, which is
  // sent at the same point in host coordinates.
  MoveTo(10, 10);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(30, 40));
  EXPECT_EQ(Heard(), std::vector<INT_PTR>{-1});
  EXPECT_EQ(spin.SpinFields().repeat.Interval(), 200u);
  Tick();
  Tick();
  MoveTo(40, 10);  // onto the second part while holding: the step reverses
  Tick();
  MoveTo(29, 10);  // the gap pauses the calls
  Tick();
  // One -1 for the press and one for each of the two ticks, then +1 after moving onto the second
  // part, and nothing from the tick in the gap.
  EXPECT_EQ(Heard(), (std::vector<INT_PTR>{-1, -1, -1, 1}));
  // Host (49, 40) is control (29, 10), inside the gap; a release there still ends the repeat.
  Send(WM_LBUTTONUP, 0, At(49, 40));
  EXPECT_FALSE(spin.SpinFields().repeat.Running());
  EXPECT_EQ(RunningTimers(), 0);
  EXPECT_EQ(spin.SpinFields().pressed, 0);
}

TEST_F(SpinButtonTest, APressInTheGapStartsTheTimerAndCallsOncePastIt) {
  ASSERT_EQ(Make(), 1);
  MoveTo(29, 10);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(49, 40));
  // A press in the gap steps nothing but still starts the repeat, so the tick after moving to
  // control x 45 steps +1.
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(spin.SpinFields().repeat.Running());
  MoveTo(45, 10);
  Tick();
  EXPECT_EQ(Heard(), std::vector<INT_PTR>{1});
}

TEST_F(SpinButtonTest, TheRealTimerRepeatsEvery200Milliseconds) {
  ASSERT_EQ(Make(), 1);
  // Control x 50 lies in the second part, so every step heard by the real timer is +1.
  MoveTo(50, 10);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(70, 40));
  EXPECT_TRUE(PumpUntil([] { return Heard().size() >= 3; }));
  Send(WM_LBUTTONUP, 0, At(70, 40));
  EXPECT_EQ(RunningTimers(), 0);
  for (INT_PTR step : Heard()) EXPECT_EQ(step, 1);
}

TEST_F(SpinButtonTest, RepeatStopsWhenThePressEnds) {
  struct Case {
    const char* name;
    std::function<void(SpinButton&, HWND)> end;
    bool tickNeeded;
  } const cases[] = {
      {"leave", [](SpinButton& s, HWND host) {
         SendToControl(s.ControlIndex(), host, WM_MOUSELEAVE, 0, 0); }, false},
      {"releasedUnheard", [](SpinButton&, HWND) { ButtonHeld() = false; }, true},
      {"hidden", [](SpinButton& s, HWND) { s.Visible(0); }, false},
      {"destroyed", [](SpinButton& s, HWND) { s.Destroy(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case because the released case leaves it false.
    ButtonHeld() = true;
    Heard().clear();
    ASSERT_EQ(Make(), 1);
    MoveTo(10, 10);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(30, 40));
    c.end(spin, window);
    if (c.tickNeeded) Tick();
    EXPECT_FALSE(spin.SpinFields().repeat.Running());
    EXPECT_EQ(RunningTimers(), 0);
    EXPECT_EQ(spin.SpinFields().pressed, 0);
    // Every ending leaves only the press's single -1.
    EXPECT_EQ(Heard(), std::vector<INT_PTR>{-1});
    // Frees the host slot so the next pass's Make again gets index 1, as its assertion requires.
    spin.Destroy();
  }
}

TEST_F(SpinButtonTest, AButtonDestroyedWhileRepeatingLeavesNoTimer) {
  auto owned = std::make_unique<SpinButton>();
  ASSERT_EQ(owned->Create(window, 0), 1);
  // Host (5, 5) falls on the button at its default place and starts the repeat timer.
  SendToControl(1, window, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  const UINT_PTR timer = owned->SpinFields().repeat.TimerId();
  ASSERT_NE(timer, 0u);
  // Destroys through the destructor, not Destroy.
  owned.reset();
  // KillTimer with a null window acts on a thread timer; false means the button already killed the
  // timer when it was destroyed.
  EXPECT_FALSE(KillTimer(nullptr, timer));  // already gone
}

// --- Looks ---------------------------------------------------------------------------------

class SpinButtonLook : public SpinButtonTest {
 protected:
  DibView Buffer() { return DibView(RecordOf(spin.ControlIndex()).bufferDc); }
  // Pixels of the part's glyph area whose red clearly outweighs green and blue.
  int RedPixels(const RECT& area) {
    DibView view = Buffer();
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const std::uint32_t p = view.At(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // The comparison adds 1 or 0. Pixels with zero alpha are never counted, whatever their
        // colour.
        n += (p >> 24) != 0 && r > g + 60 && r > b + 60;
      }
    }
    return n;
  }
};

TEST_F(SpinButtonLook, StyleZeroFacesShowRestHoverAndPress) {
  ASSERT_EQ(Make(1, {.width = 16, .height = 40}), 1);
  spin.Redraw(9);
  // A point of the first face away from its triangle and outline.
  const std::uint32_t rest = Buffer().At(3, 3);
  EXPECT_NE(rest >> 24, 0u);
  // The hover message comes before the move, so the first part is both hovered and under the
  // pointer.
  Send(WM_MOUSEHOVER);
  Send(WM_MOUSEMOVE, 0, At(5, 5));
  const std::uint32_t hover = Buffer().At(3, 3);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  const std::uint32_t press = Buffer().At(3, 3);
  Send(WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_NE(rest, hover);
  EXPECT_NE(hover, press);
  EXPECT_NE(rest, press);
  EXPECT_EQ(Buffer().At(3, 3), hover);  // released and still hovered: the hover face
  // Both triangles are drawn: something dark in the middle of each part.
  auto darkIn = [&](int top, int bottom) {
    DibView view = Buffer();
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 16; ++x)
        if ((view.At(x, y) & 0xFF) < 0x60 && (view.At(x, y) >> 24) > 0x80) return true;
    return false;
  };
  // Rows 4..15 lie in the first part (0..18) and rows 24..36 in the second (20..40) of the 16 x 40
  // stacked layout.
  EXPECT_TRUE(darkIn(4, 15));
  EXPECT_TRUE(darkIn(24, 36));
}

TEST_F(SpinButtonLook, FlatGlyphsTurnRedWhileHovered) {
  ASSERT_EQ(Make(1, {.width = 16, .height = 40}), 1);
  spin.Style(1);
  // Flat style leaves the face area with zero alpha.
  EXPECT_EQ(Buffer().At(1, 1) >> 24, 0u);  // no face
  const RECT first = spin.PartRect(0), second = spin.PartRect(1);
  EXPECT_EQ(RedPixels(first), 0);
  Send(WM_MOUSEHOVER);
  Send(WM_MOUSEMOVE, 0, At(5, 5));
  EXPECT_GT(RedPixels(first), 0);
  // Only the hovered first part turns red.
  EXPECT_EQ(RedPixels(second), 0);
}

TEST_F(SpinButtonLook, ASnapshotIsDrawnByTheButtonItself) {
  ASSERT_EQ(Make(), 1);
  const Bytes png = spin.Snapshot({.fromPaint = 1});
  ImageHolder picture;
  ASSERT_EQ(picture.LoadBytes(png), Gdiplus::Ok);
  // The PNG decodes to the button's default 60 x 25.
  EXPECT_EQ(ImageSizeOf(picture.Image()), (std::pair<int, int>{60, 25}));
}

// --- Life cycle ----------------------------------------------------------------------------

TEST_F(SpinButtonTest, CreateAndDestroyCyclesGiveEverythingBack) {
  // The press leaves a repeat running and the style change redraws before Destroy, so every cycle
  // tears down a hovered, pressed, repeating button. No handler is bound here.
  auto cycle = [&] {
    SpinButton one;
    one.Create(window, 1, {.left = 5, .top = 5, .width = 16, .height = 40});
    const std::int32_t index = one.ControlIndex();
    SendToControl(index, window, WM_MOUSEHOVER, 0, 0);
    SendToControl(index, window, WM_MOUSEMOVE, 0, At(10, 10));
    SendToControl(index, window, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    one.Style(1);
    one.Destroy();
  };
  ExpectCyclesGiveEverythingBack(cycle);
}

}  // namespace
}  // namespace tovik::test
