#include "app/app_state.h"
#include "app/main_layout.h"
#include "app/main_window.h"

namespace tovik {
namespace {

BoundsUpdate Bounds(const Placement& p) {
  return {.left = p.left, .top = p.top, .width = p.width, .height = p.height};
}

}  // namespace

LRESULT CALLBACK LayoutMainWindow(HWND window, int width, int height) {
  App& app = TheApp();
  MainWindow& main = *app.mainWindow;
  if (!window || window != main.WindowHandle()) return 0;
  const MainLayout layout = ComputeMainLayout(width, height);
  ButtonBar& captionBar = app.captionButtons[1];
  captionBar.Move({.left = layout.captionPanelLeft + kCaptionBarLeft, .top = kCaptionBarTop});
  if (app.settings.transparentWhenMaximized) {
    // Maximised, the background all but goes while the controls stay.
    main.SetBackground({.color = static_cast<std::int32_t>(app.themeColor),
                        .alpha = width == kNormalMainWidth ? app.settings.opacity : 1});
  }
  app.mainButtons[1].Move(Bounds(layout.changeTimeButton));
  main.Refresh();
  return 0;
}

}  // namespace tovik
