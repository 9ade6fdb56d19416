// The opacity slider dragged with the mouse, through the settings window as the library routes
// the presses: what each step touches, and what the end of the drag applies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/theme.h"
#include "tests/app/settings_window_fixture.h"
#include "tests/support/gui.h"
#include "tests/support/import_hook.h"

namespace tovik::test {
namespace {

class OpacityDragTest : public SettingsWindowTest {
 protected:
  Slider& slider() { return app().settingsSliders[1]; }
  // The thumb's middle, in the settings window's coordinates.
  POINT Thumb() {
    const RECT own = slider().RectInHost();
    const RECT& thumb = slider().SliderState().thumbRect;
    return {own.left + (thumb.left + thumb.right) / 2, own.top + (thumb.top + thumb.bottom) / 2};
  }
  void Mouse(UINT message, WPARAM keys, POINT at) {
    SendMessageA(settingsHandle(), message, keys, MAKELPARAM(at.x, at.y));
  }
  Text Number() { return app().settingsLabels[7].Caption(); }
  std::int32_t PanelPenAlpha() { return app().mainShapes[1].ShapeFields().lineAlpha; }
  // The link bar's frame: the one line drawn at the opacity.
  std::int32_t OutlineAlpha() { return app().mainShapes[7].ShapeFields().lineAlpha; }
  // The outline's alpha in the buffer the main window's composition takes (its left edge, half
  // way down): what the screen shows of it, whether or not the field was stored.
  int OutlineBufferAlpha() {
    DIBSECTION dib = {};
    const HGDIOBJ bitmap = GetCurrentObject(app().mainShapes[7].ShapeFields().bufferDc, OBJ_BITMAP);
    if (GetObject(bitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits) return -1;
    const auto* pixels = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
    return static_cast<int>(pixels[(dib.dsBm.bmHeight / 2) * dib.dsBm.bmWidth] >> 24);
  }
};

TEST_F(OpacityDragTest, StepsGatherIntoTheLatestAndTheEndAppliesNothingMore) {
  BuildWith();
  ASSERT_EQ(slider().Position(), 200);
  ASSERT_EQ(PanelPenAlpha(), 200);
  const POINT from = Thumb();
  ASSERT_EQ(slider().PartAtPoint(from.x, from.y), SliderPart::Thumb);
  Mouse(WM_MOUSEMOVE, 0, from);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
  ASSERT_NE(slider().SliderState().pressed, 0);
  // Three steps arrive before the program is idle again: none has reached the screen yet.
  for (int dx : {-20, -45, -70}) Mouse(WM_MOUSEMOVE, MK_LBUTTON, {from.x + dx, from.y});
  const std::int32_t latest = slider().Position();
  ASSERT_LT(latest, 200);
  EXPECT_EQ(app().mainWindow->BackgroundAlpha(), 200);
  EXPECT_EQ(Number(), "透明度 200");
  // Idle: the latest step, and only what the opacity shows: the alpha, the outline drawn at it
  // and the number.
  FollowOpacityDrag(app());
  EXPECT_EQ(app().mainWindow->BackgroundAlpha(), latest);
  EXPECT_EQ(OutlineAlpha(), latest);
  EXPECT_EQ(OutlineBufferAlpha(), latest);
  EXPECT_EQ(Number(), "透明度 " + std::to_string(latest));
  EXPECT_EQ(PanelPenAlpha(), 200);
  EXPECT_EQ(app().settings.opacity, 200);
  EXPECT_NE(app().settingsWindow->Opacity().timer, 0u);
  // Let go: the opacity becomes the setting, nothing is applied again (a theme applied would
  // show in the marked pen), and the timer stops.
  app().mainShapes[1].SetLineColor(0x123456, 77);
  Mouse(WM_LBUTTONUP, 0, {from.x - 70, from.y});
  EXPECT_TRUE(PumpUntil([&] { return app().settingsWindow->Opacity().timer == 0; }));
  EXPECT_EQ(PanelPenAlpha(), 77);
  EXPECT_EQ(app().settings.opacity, latest);
  EXPECT_EQ(app().mainWindow->BackgroundAlpha(), latest);
  EXPECT_EQ(OutlineAlpha(), latest);
  EXPECT_EQ(Number(), "透明度 " + std::to_string(latest));
}

TEST_F(OpacityDragTest, ADragBackToTheAppliedOpacityAppliesNoTheme) {
  BuildWith();
  slider().Position(150);
  ApplySettingsTheme(app());
  ASSERT_EQ(PanelPenAlpha(), 150);
  const POINT from = Thumb();
  Mouse(WM_MOUSEMOVE, 0, from);
  Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, {from.x + 40, from.y});
  ASSERT_NE(slider().Position(), 150);
  FollowOpacityDrag(app());
  ASSERT_NE(app().mainWindow->BackgroundAlpha(), 150);
  Mouse(WM_MOUSEMOVE, MK_LBUTTON, from);
  ASSERT_EQ(slider().Position(), 150);
  // A theme applied now would show in the pens: mark them.
  app().mainShapes[1].SetLineColor(0x123456, 77);
  Mouse(WM_LBUTTONUP, 0, from);
  EXPECT_TRUE(PumpUntil([&] { return app().settingsWindow->Opacity().timer == 0; }));
  EXPECT_EQ(app().mainWindow->BackgroundAlpha(), 150);
  EXPECT_EQ(Number(), "透明度 150");
  EXPECT_EQ(PanelPenAlpha(), 77);
}

// The main window's pictures pushed to the screen while a hook is on.
HWND pushesTo = nullptr;
int pushes = 0;
using PushFunction = BOOL(WINAPI*)(HWND, const UPDATELAYEREDWINDOWINFO*);
PushFunction originalPush = nullptr;

BOOL WINAPI CountPush(HWND window, const UPDATELAYEREDWINDOWINFO* info) {
  if (window == pushesTo) ++pushes;
  return originalPush(window, info);
}

// Each step is composed and pushed once: a second push (the outline shown on its own) costs as
// much again, which a quick drag's release feels as the window not answering.
TEST_F(OpacityDragTest, AStepPushesTheMainWindowOnce) {
  BuildWith();
  test::ImportHook hook("user32.dll", "UpdateLayeredWindowIndirect",
                        reinterpret_cast<void*>(&CountPush));
  ASSERT_TRUE(hook.Installed());
  originalPush = hook.Original<PushFunction>();
  pushesTo = app().mainWindow->WindowHandle();
  pushes = 0;
  ShowOpacityStep(app(), 120);
  EXPECT_EQ(pushes, 1);
  EXPECT_EQ(OutlineBufferAlpha(), 120);
  pushesTo = nullptr;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// What one step of a drag costs next to the whole theme it used to apply, in turns so that a
// busy machine slows both alike.
TEST_F(OpacityDragTest, AStepCostsASmallFractionOfTheWholeTheme) {
  BuildWith();
  constexpr int kRounds = 7;
  std::vector<double> steps, themes;
  for (int round = 0; round < kRounds; ++round) {
    const std::int32_t opacity = 100 + 7 * round;
    LARGE_INTEGER a, b, c;
    QueryPerformanceCounter(&a);
    ShowOpacityStep(app(), opacity);
    QueryPerformanceCounter(&b);
    slider().Position(opacity + 1);
    ApplySettingsTheme(app());
    QueryPerformanceCounter(&c);
    steps.push_back(Seconds(a, b));
    themes.push_back(Seconds(b, c));
  }
  const double step = Median(steps), theme = Median(themes);
  const double ratio = step / theme;
  std::printf("opacity step %.3f ms, whole theme %.3f ms, ratio %.3f\n", step * 1000,
              theme * 1000, ratio);
  RecordProperty("step_to_theme_ratio", std::to_string(ratio));
  EXPECT_LT(ratio, 0.25);
}

}  // namespace
}  // namespace tovik::test
