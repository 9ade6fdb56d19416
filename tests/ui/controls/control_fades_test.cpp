/*
 * Tests of fades. StartFade takes a memory DC holding a control's next look and blends it into the
 * control's buffer frame by frame, then copies it in full. Each frame raises the alpha by 25.
 * Entries sit in Resources().fades and share one fadeTimer per control, which is killed once no
 * fade is left. The fixture creates one TestControl at 10,10, sized 40 by 30, and reads buffer
 * pixels from its record to check each blend.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/ui/controls/test_control.h"
#include "ui/core/owned_dc.h"
#include "ui/core/control_message.h"
#include "ui/core/send_to_control.h"

namespace tovik::test {
namespace {

class FadeTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_EQ(control.Create(window, {.left = 10, .top = 10, .width = 40, .height = 30}), 1);
  }
  // An image of the control's size in one colour, as a class paints its next look.
  static HDC Image(COLORREF color, int width = 40, int height = 30) {
    const RECT rect = {0, 0, width, height};
    // CreateOwnedDc gives a DC to paint on. StartFade deletes it when refused or when the fade
    // ends.
    HDC dc = CreateOwnedDc(rect);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    return dc;
  }
  COLORREF BufferPixel(TestControl& c, int x = 5, int y = 5) {
    return GetPixel(RecordOf(c.ControlIndex()).bufferDc, x, y);
  }
  // Blends are rounded, so each channel may be off by up to 2.
  static void ExpectNear(COLORREF actual, int r, int g, int b) {
    EXPECT_NEAR(GetRValue(actual), r, 2);
    EXPECT_NEAR(GetGValue(actual), g, 2);
    EXPECT_NEAR(GetBValue(actual), b, 2);
  }
  const std::vector<FadeAnimation>& Fades() { return control.Resources().fades; }

  TestControl control;  // painted RGB(200, 40, 40)
};

// Red 200 becomes 200*230/255 = 180. Blue becomes 40*230/255 + 250*25/255 = 36 + 24 = 60.
TEST_F(FadeTest, FramesRiseBy25FromTheStartAlphaThenTheImageIsCopied) {
  control.screenUpdates = 0;
  ASSERT_EQ(control.StartFade(Image(RGB(0, 0, 250))), 1);
  ASSERT_EQ(Fades().size(), 1u);
  EXPECT_NE(control.Resources().fadeTimer, 0u);
  // The first frame, alpha 25, is drawn at once: 230/255 of the old look, 25/255 of the new.
  ExpectNear(BufferPixel(control), 200 * 230 / 255, 40 * 230 / 255,
             40 * 230 / 255 + 250 * 25 / 255);
  // After a frame is drawn, the entry already holds the next alpha.
  EXPECT_EQ(Fades()[0].alpha, 50);
  // Seven ticks draw alphas 50 to 200. The eighth finds 225, above 200, and copies the image: 1 +
  // 7 + 1 gives 9 updates.
  for (int alpha = 50; alpha <= 200; alpha += 25) {
    control.OnAnimationTimer(nullptr, WM_TIMER, 0, 0);
    ASSERT_EQ(Fades().size(), 1u);
    EXPECT_EQ(Fades()[0].finished, 0);
    EXPECT_EQ(Fades()[0].alpha, alpha + 25);
  }
  control.OnAnimationTimer(nullptr, WM_TIMER, 0, 0);  // above 200: the copy
  EXPECT_TRUE(Fades().empty());
  EXPECT_EQ(control.Resources().fadeTimer, 0u);
  EXPECT_EQ(BufferPixel(control), RGB(0, 0, 250));
  EXPECT_EQ(control.screenUpdates, 9);  // one per frame
}

TEST_F(FadeTest, TheSharedTimerRunsTheFadeToItsEndAndStops) {
  // With a 10 ms interval, a real timer drives the fade while messages are pumped for up to 3000
  // ms.
  ASSERT_EQ(control.StartFade(Image(RGB(0, 200, 0)), {.interval = 10}), 1);
  ASSERT_TRUE(PumpUntil([&] { return Fades().empty(); }, 3000));
  EXPECT_EQ(control.Resources().fadeTimer, 0u);
  EXPECT_EQ(BufferPixel(control), RGB(0, 200, 0));
}

// Fades are keyed by id, 1 by default. A second StartFade with the same id copies the first image
// in full, then starts again at 25.
TEST_F(FadeTest, TheSameIdFinishesTheRunningFadeAndReusesItsEntry) {
  ASSERT_EQ(control.StartFade(Image(RGB(0, 200, 0))), 1);
  ASSERT_EQ(control.StartFade(Image(RGB(0, 0, 250))), 1);
  ASSERT_EQ(Fades().size(), 1u);
  // The green image went in at full strength before the blue one started at 25.
  ExpectNear(BufferPixel(control), 0, 200 * 230 / 255, 250 * 25 / 255);
  // The id 2 fade covers only x 20 to 30 of the buffer, with a 10 by 10 image.
  ASSERT_EQ(control.StartFade(Image(RGB(0, 0, 0), 10, 10), {.id = 2, .x = 20, .width = 10, .height = 10}),
            1);
  ASSERT_EQ(Fades().size(), 2u);
  // FindFade answers a position in the list, or 0 when the id is absent. After FinishFades(2) the
  // entry stays at position 2, but only FindFinishedFade finds it.
  EXPECT_EQ(control.FindFade(2), 2);
  // Finishing an id copies its image at once and leaves the other fade running.
  control.FinishFades(2);
  EXPECT_EQ(BufferPixel(control, 25, 5), RGB(0, 0, 0));
  EXPECT_EQ(control.FindFade(2), 0);
  EXPECT_EQ(control.FindFade(1), 1);
  EXPECT_EQ(control.FindFinishedFade(), 2);
}

// On the first tick after Disabled(1), every fade is dropped without copying. Both images are
// deleted, the timer is killed, and there is one screen update.
TEST_F(FadeTest, DisablingMidFadeDropsEveryFadeWithOneScreenUpdate) {
  HDC first = Image(RGB(0, 200, 0));
  HDC second = Image(RGB(0, 0, 250));
  ASSERT_EQ(control.StartFade(first), 1);
  ASSERT_EQ(control.StartFade(second, {.id = 2}), 1);
  const UINT_PTR timer = control.Resources().fadeTimer;
  control.Disabled(1);
  control.screenUpdates = 0;
  control.OnAnimationTimer(nullptr, WM_TIMER, timer, 0);
  EXPECT_TRUE(Fades().empty());
  EXPECT_EQ(control.Resources().fadeTimer, 0u);
  EXPECT_EQ(control.screenUpdates, 1);
  // GetObjectType answers 0 for a handle that no longer exists.
  EXPECT_EQ(GetObjectType(first), 0u);  // the images were deleted
  EXPECT_EQ(GetObjectType(second), 0u);
  EXPECT_FALSE(KillTimer(nullptr, timer));
}

// A null image, an object that is no control and a disabled control are all refused. A refused
// image is deleted all the same.
TEST_F(FadeTest, RefusedFadesDeleteTheImage) {
  EXPECT_EQ(control.StartFade(nullptr), 0);
  TestControl unattached;
  HDC image = Image(RGB(0, 0, 250));
  EXPECT_EQ(unattached.StartFade(image), 0);
  EXPECT_EQ(GetObjectType(image), 0u);
  EXPECT_TRUE(unattached.Resources().fades.empty());
  control.Disabled(1);
  image = Image(RGB(0, 0, 250));
  EXPECT_EQ(control.StartFade(image), 0);
  EXPECT_EQ(GetObjectType(image), 0u);
  EXPECT_TRUE(Fades().empty());
}

// With nothing running, FinishFades neither updates the screen nor starts a timer. A start alpha
// of 255 is above 200, so the image is copied at once and marked finished. The next tick removes
// it and kills the timer.
TEST_F(FadeTest, AStartAboveTwoHundredCopiesAtOnceAndFinishingNothingShowsNothing) {
  control.screenUpdates = 0;
  control.FinishFades();
  EXPECT_EQ(control.screenUpdates, 0);
  EXPECT_EQ(control.Resources().fadeTimer, 0u);
  ASSERT_EQ(control.StartFade(Image(RGB(0, 0, 250)), {.startAlpha = 255}), 1);
  EXPECT_EQ(BufferPixel(control), RGB(0, 0, 250));
  EXPECT_EQ(Fades()[0].finished, 1);
  EXPECT_NE(control.Resources().fadeTimer, 0u);
  control.OnAnimationTimer(nullptr, WM_TIMER, 0, 0);
  EXPECT_EQ(control.Resources().fadeTimer, 0u);
  EXPECT_TRUE(Fades().empty());
}

TEST_F(FadeTest, ResizingTheHostsParentWindowFinishesEveryFadeAndRedraws) {
  HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  // GWLP_HWNDPARENT sets the popup's owner, which GetParent reports for a popup window.
  SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  const bool owned = GetParent(window) == owner;
  if (!owned) DestroyWindow(owner);
  ASSERT_TRUE(owned) << "the host is no popup: GetParent does not report its owner";
  ASSERT_EQ(control.StartFade(Image(RGB(0, 0, 250))), 1);
  ASSERT_EQ(control.StartFade(Image(RGB(0, 0, 0), 10, 10),
                              {.id = 2, .x = 20, .width = 10, .height = 10}),
            1);
  // Each fade stores the width of the host's parent window, 200. When the tick finds 300, every
  // fade is finished and the control is redrawn.
  EXPECT_EQ(Fades()[0].parentWidth, 200);
  SetWindowPos(owner, nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  control.redraws.clear();
  control.OnAnimationTimer(nullptr, WM_TIMER, 0, 0);
  EXPECT_TRUE(Fades().empty());
  EXPECT_EQ(control.Resources().fadeTimer, 0u);
  EXPECT_FALSE(control.redraws.empty());  // redrawn in full
  // Ownership is dropped first, because destroying an owner also destroys the windows it owns,
  // which would include the fixture's host.
  SetWindowLongPtrA(window, GWLP_HWNDPARENT, 0);
  DestroyWindow(owner);
}

// CaptionChanged ends fades by copying the image, not by dropping it.
TEST_F(FadeTest, CaptionChangedFinishesEveryFade) {
  ASSERT_EQ(control.StartFade(Image(RGB(0, 0, 250))), 1);
  SendToControl(1, window, ToMessage(ControlMessage::CaptionChanged), 0, 0);
  EXPECT_TRUE(Fades().empty());
  EXPECT_EQ(control.Resources().fadeTimer, 0u);
  EXPECT_EQ(BufferPixel(control), RGB(0, 0, 250));
}

// Destroying the root ends every fade in its subtree. Images and timers are freed, the draw order
// and topmost lists are left empty, and records 1 to 3 are released.
TEST_F(FadeTest, TeardownOfASubtreeWithRunningFadesLeavesNothingBehind) {
  TestControl child, grandchild;
  ASSERT_EQ(child.Create(window, {.parentIndex = 1, .width = 20, .height = 20}), 2);
  ASSERT_EQ(grandchild.Create(window, {.parentIndex = 2, .width = 10, .height = 10}), 3);
  ASSERT_EQ(control.Topmost(1), 1);
  ASSERT_EQ(grandchild.Topmost(1), 1);
  HDC own = Image(RGB(0, 0, 250));
  HDC childImage = Image(RGB(0, 0, 250), 20, 20);
  ASSERT_EQ(control.StartFade(own), 1);
  ASSERT_EQ(child.StartFade(childImage), 1);
  const UINT_PTR timer = control.Resources().fadeTimer;
  const UINT_PTR childTimer = child.Resources().fadeTimer;
  ASSERT_NE(timer, 0u);
  ASSERT_NE(childTimer, 0u);
  control.Destroy();
  EXPECT_TRUE(DrawOrder().empty());
  EXPECT_TRUE(Record().topmostControls.Empty());
  for (TestControl* c : {&control, &child}) {
    EXPECT_TRUE(c->Resources().fades.empty());
    EXPECT_EQ(c->Resources().fadeTimer, 0u);
  }
  EXPECT_EQ(GetObjectType(own), 0u);
  EXPECT_EQ(GetObjectType(childImage), 0u);
  // Both timers gone: no stray tick reaches the torn-down objects.
  EXPECT_FALSE(KillTimer(nullptr, timer));
  EXPECT_FALSE(KillTimer(nullptr, childTimer));
  for (int index : {1, 2, 3}) EXPECT_EQ(RecordOf(index).released, 1);
}

}  // namespace
}  // namespace tovik::test
