#include <string>

#include "app/app_state.h"
#include "app/settings_window.h"
#include "app/theme.h"

namespace tovik {
namespace {

// Short: the tick comes only once the queued input is handled, which is what gathers the steps.
constexpr UINT kFollowMilliseconds = 15;
constexpr UINT_PTR kOpacityTimerId = 0x4F50;
constexpr int kOpacityOutlineShape = 7;  // the link bar's frame

void CALLBACK OnOpacityTick(HWND window, UINT, UINT_PTR id, DWORD) {
  if (!AppAlive()) {
    KillTimer(window, id);
    return;
  }
  FollowOpacityDrag(TheApp());
}

void StopFollowing(App& app) {
  SettingsWindow::OpacityDrag& drag = app.settingsWindow->Opacity();
  if (drag.timer) KillTimer(drag.timerWindow, drag.timer);
  drag.timer = 0;
  drag.timerWindow = nullptr;
}

}  // namespace

void ShowOpacityStep(App& app, std::int32_t opacity) {
  app.settingsLabels[7].Caption("透明度 " + std::to_string(opacity));
  // The one outline the theme draws at the opacity: with it the step shows all the opacity
  // changes, and the release has nothing left to apply. Its buffer only: the background's
  // render below shows it, so the main window is composed and pushed once per step.
  app.mainShapes[kOpacityOutlineShape].SetLineColorUnshown(
      static_cast<std::int32_t>(app.themeColor), opacity);
  MainWindow& main = *app.mainWindow;
  main.SetBackground({.color = static_cast<std::int32_t>(app.themeColor),
                      .alpha = WindowAlphaFor(main.Width(), app.settings.transparentWhenMaximized,
                                              opacity)});
  app.settingsWindow->Opacity().shown = opacity;
}

void FollowOpacityDrag(App& app) {
  SettingsWindow::OpacityDrag& drag = app.settingsWindow->Opacity();
  Slider& slider = app.settingsSliders[1];
  const std::int32_t position = slider.Position();
  if (slider.SliderState().pressed != 0) {
    if (position != drag.shown) ShowOpacityStep(app, position);
    return;
  }
  StopFollowing(app);
  // Let go: at most the last step, not shown yet; the rest of the theme does not depend on the
  // opacity, so applying it again would only hold the window up.
  if (position != drag.shown) ShowOpacityStep(app, position);
  app.settings.opacity = position;
  drag.themed = position;
}

LRESULT CALLBACK OnOpacityChanged(HWND, INT_PTR index, INT_PTR) {
  if (!AppAlive()) return 1;
  App& app = TheApp();
  if (index != app.settingsSliders[1].ControlIndex()) return 1;
  SettingsWindow::OpacityDrag& drag = app.settingsWindow->Opacity();
  const HWND window = app.settingsWindow->WindowHandle();
  // Set once per drag: setting it again would restart its count at every step.
  if (!drag.timer || drag.timerWindow != window) {
    drag.timer = SetTimer(window, kOpacityTimerId, kFollowMilliseconds, &OnOpacityTick);
    drag.timerWindow = window;
  }
  // Without a timer the step is not left for later.
  if (!drag.timer) FollowOpacityDrag(app);
  return 1;
}

}  // namespace tovik
