/*
 * Lays out the main window's controls for a given client size. ComputeMainLayout turns the width
 * and height into placements, and these are applied to the panels, the two title editors, the
 * three digit boxes (editors 3 to 5), the shapes, the link labels and the buttons. Fonts are sized
 * for the same width and height. The digit fonts are sized from each box's current caption, so
 * they follow whatever text the boxes hold when the layout runs. The window is refreshed once at
 * the end.
 */
#include "app/app_state.h"
#include "app/countdown_text.h"
#include "app/main_layout.h"
#include "app/main_window.h"
#include "app/theme.h"

namespace tovik {
namespace {

BoundsUpdate Bounds(const Placement& p) {
  // Copies the four edges of a placement field for field; the other fields of the update keep
  // their defaults.
  return {.left = p.left, .top = p.top, .width = p.width, .height = p.height};
}

void SetTitleFonts(App& app, const int sizes[2]) {
  for (int i = 0; i < 2; ++i) {
    // Editor 2 takes sizes[0] and editor 3 takes sizes[1]; both use the theme colour, whatever
    // colour the digits have.
    app.mainEditors[1 + i].SetFont({.name = app.uiFontName,
                                    .color = app.themeFontColor,
                                    .size = sizes[i],
                                    .style = kBoldStyle});
  }
}

}  // namespace

void SetDigitFonts(App& app, int width, int height, COLORREF color) {
  // One base size for all three boxes, which each box then adjusts to the length of its own
  // caption.
  const int digitSize = DigitFontSizeFor(width, height);
  for (int box = 3; box <= 5; ++box) {
    // Three hour digits and more (a day or longer) take a smaller font to fit the box.
    const int size = DigitFontSizeForText(digitSize, app.mainEditors[box].Caption());
    app.mainEditors[box].SetFont(
        {.name = app.uiFontName, .color = color, .size = size, .style = kBoldStyle});
  }
}

void SetMainTextFonts(App& app, int width, int height, COLORREF digitColor) {
  SetDigitFonts(app, width, height, digitColor);
  // Zeroed first, so a size that TitleFontSizesFor does not fill stays 0.
  int titleSizes[2] = {};
  TitleFontSizesFor(width, height, titleSizes);
  SetTitleFonts(app, titleSizes);
}

LRESULT CALLBACK LayoutMainWindow(HWND window, int width, int height) {
  App& app = TheApp();
  MainWindow& main = *app.mainWindow;
  // Only the main window's own handle is laid out; a null or other handle returns 0 and moves
  // nothing.
  if (!window || window != main.WindowHandle()) return 0;
  const MainLayout layout = ComputeMainLayout(width, height);
  app.mainPanels[1].Move({.left = layout.captionPanelLeft, .top = 0});
  if (layout.large) app.mainButtons[1].Move(Bounds(layout.changeTimeButton));
  if (app.settings.transparentWhenMaximized) {
    // Maximised, the background all but goes while the controls stay.
    main.SetBackground({.color = static_cast<std::int32_t>(app.themeColor),
                        .alpha = width == kNormalMainWidth ? app.settings.opacity : 1});
  }
  // Red stays red after the end, whatever the size.
  SetMainTextFonts(app, width, height, app.countdownFinished ? kTimeUpColor : app.themeFontColor);
  app.mainEditors[1].Move(Bounds(layout.titles[0]));
  app.mainEditors[2].Move(Bounds(layout.titles[1]));
  app.mainShapes[1].Move(Bounds(layout.timeDisplay));
  app.mainShapes[2].Move(Bounds(layout.digitContainer));
  // Each box whole inside its container, so its outline shows all round in every layout.
  const Placement& container = layout.digitContainer;
  // KeptInside clamps the digit's placement to the container's width and height before it becomes
  // a bounds update.
  const auto box = [&](int i) {
    return Bounds(KeptInside(layout.digits[i], container.width, container.height));
  };
  app.mainEditors[4].Move(box(1));
  app.mainEditors[3].Move(box(0));
  app.mainEditors[5].Move(box(2));
  // The four dots go to shapes 3 to 6, in the order of layout.dots.
  for (int i = 0; i < 4; ++i) app.mainShapes[3 + i].Move(Bounds(layout.dots[i]));
  app.mainPanels[2].Move(Bounds(layout.controlBar));
  app.mainShapes[7].Move(Bounds(layout.linkBar));
  app.mainShapes[8].Move(Bounds(layout.ring));
  app.mainShapes[9].Move(Bounds(layout.innerCircle));
  app.mainLinkLabels[1].Move({.left = layout.linkLefts[0]});
  app.mainLinkLabels[2].Move({.left = layout.linkLefts[1]});
  if (!layout.large) app.mainButtons[1].Move(Bounds(layout.changeTimeButton));
  app.mainButtons[2].Move(Bounds(layout.startButton));
  main.Refresh();
  return 0;
}

}  // namespace tovik
