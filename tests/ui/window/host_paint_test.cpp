#include <vector>

#include "tests/support/leak_cycles.h"
#include "tests/ui/window/compose_fixture.h"

namespace tovik {
namespace {

using test::PixelOf;

class FadeProbe : public HostWindow {
 public:
  void StepBackgroundFade(std::int32_t alpha) override {
    alphas.push_back(alpha);
    HostWindow::StepBackgroundFade(alpha);
  }
  std::vector<std::int32_t> alphas;
};

class HostPaintTest : public test::ComposeFixture {};

// Killing a timer that is gone fails; a running one stays killed (only for a test's end).
bool FadeTimerRuns(HWND window) { return KillTimer(window, 768) != 0; }

TEST_F(HostPaintTest, NothingIsPresentedBeforeTheFirstShowFlag) {
  HostWindow& host = MakeHost(Plain(80, 60, 1));
  const HWND window = host.State().binding.hwnd;
  AddControl(window, {0, 0, 10, 10}, 0xFF0000FF);
  host.Present(window);
  EXPECT_EQ(GetPropA(window, "Fcsx_gycj"), nullptr);  // not even composed
  SetPropA(window, "Fc_Ckscxswc", reinterpret_cast<HANDLE>(1));
  host.Present(window);
  HDC composed = reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj"));
  ASSERT_NE(composed, nullptr);
  EXPECT_EQ(PixelOf(composed, 5, 5), 0xFF0000FFu);
}

TEST_F(HostPaintTest, FirstPaintRendersPresentsAndMarksTheWindowShown) {
  HostWindow& host = MakeHost(Plain(80, 60, 1));
  const HWND window = host.State().binding.hwnd;
  host.State().paint.firstShowPending = 1;
  host.OnPaint(window, nullptr);
  EXPECT_EQ(GetPropA(window, "Fc_Ckscxswc"), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(host.State().paint.firstShowPending, 0);
  EXPECT_NE(GetPropA(window, "Fcsx_gycj"), nullptr);
  EXPECT_EQ(GetPropA(window, "Ck_Txyzr"), nullptr);  // no show effect to play
}

// A hidden layered 80 x 60 window on a blue background: the cross-fades start from it.
HostWindowOptions SmallBlueWindow() {
  return {.left = 10, .top = 10, .width = 80, .height = 60, .visible = 0,
          .look = {.backgroundColor = 0x0000FF}, .layered = 1, .showCaption = 0,
          .style = WS_POPUP};
}

TEST_F(HostPaintTest, CrossFadeRunsTenTicksThenClearsItsPropertiesAndDc) {
  auto probe = std::make_unique<FadeProbe>();
  FadeProbe& host = *probe;
  host.Create(SmallBlueWindow());
  const HWND window = host.State().binding.hwnd;
  host.SetBackground({.color = 0x00FF00, .crossFade = 1, .fadeInterval = 10});
  EXPECT_EQ(GetPropA(window, "Fc_Bjjbz"), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(GetPropA(window, "Fc_Jbcj"), host.Resources().fadeOldDc.Get());
  // The end of the fade lets go of the old background's copy; a tick after that would blend
  // without one, so the timer must be gone by then.
  ASSERT_TRUE(test::PumpUntil([&] { return !host.Resources().fadeOldDc; }));
  EXPECT_FALSE(FadeTimerRuns(window));
  const std::vector<std::int32_t> expected = {25, 50, 75, 100, 125, 150, 175, 200, 225, 250};
  EXPECT_EQ(host.alphas, expected);
  for (const char* name : {"Fc_Bjjbz", "Fc_Jbcj", "Fc_Jbtmd"}) {
    EXPECT_EQ(GetPropA(window, name), nullptr) << name;
  }
  // The last frame is the new background alone.
  EXPECT_EQ(PixelOf(reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")), 40, 30),
            0xFF00FF00u);
  DestroyWindow(window);
}

TEST_F(HostPaintTest, FadeFrameBlendsTheOldBackgroundUnderTheNew) {
  HostWindow& host = MakeHost(SmallBlueWindow());
  const HWND window = host.State().binding.hwnd;
  host.SetBackground({.color = 0x00FF00, .alpha = 255, .crossFade = 1, .fadeInterval = 10000});
  host.StepBackgroundFade(125);
  const std::uint32_t pixel = PixelOf(reinterpret_cast<HDC>(GetPropA(window, "Fcsx_gycj")), 40, 30);
  EXPECT_EQ(pixel >> 24, 255u);
  EXPECT_GT((pixel >> 16) & 0xFF, 0x60u);  // the old red still shows
  EXPECT_GT((pixel >> 8) & 0xFF, 0x60u);   // and the new green
}

TEST_F(HostPaintTest, GdiObjectsStayFlatOverRepeatedCycles) {
  HostWindow& host = MakeHost(Plain(120, 90, 1));
  const HWND window = host.State().binding.hwnd;
  const int index = AddControl(window, {10, 10, 50, 40}, 0xFF0000FF);
  SetPropA(window, "Fc_Ckscxswc", reinterpret_cast<HANDLE>(1));
  auto cycle = [&](int i) {
    host.Move({.width = 120 + i % 3, .height = 90});
    host.SetBackground({.color = 0x000010 * (i % 8)});
    host.Refresh();
    host.Present(window);
    ComposeInPlace(window, {.control = index});
    // A fade started while one runs frees the old copy first.
    host.SetBackground({.color = 0x00FF00, .crossFade = 1, .fadeInterval = 10000});
    host.SetBackground({.color = 0x0000FF, .crossFade = 1, .fadeInterval = 10000});
    host.StepBackgroundFade(100);
    ShowWindow(window, SW_SHOWNA);
    ShowWindow(window, SW_HIDE);
  };
  for (int i = 0; i < 5; ++i) cycle(i);
  const unsigned baseline = test::GdiObjectsInUse();
  for (int i = 0; i < test::kLeakCycles; ++i) cycle(i);
  EXPECT_LE(test::GdiObjectsInUse(), baseline);
}

}  // namespace
}  // namespace tovik
