#include "app/theme.h"

#include "app/app_state.h"
#include "app/blur_behind.h"
#include "app/button_styles.h"
#include "app/countdown_state.h"
#include "app/main_layout.h"
#include "assets/asset_names.h"
#include "graphics/color_matrix.h"
#include "services/resource_bytes.h"

namespace tovik {
namespace {

constexpr int kIconSize = 100;
constexpr std::int32_t kBold = 1;
constexpr COLORREF kLinkHover = 0xECECEC;

FontUpdate BoldFont(const App& app, COLORREF color, int size) {
  return {.name = app.uiFontName, .color = color, .size = size, .style = kBold};
}

Bytes Tint(const char* asset, COLORREF color) {
  return TintImagePng(kIconSize, kIconSize, ResourceBytes(asset), color, 1.0f);
}

// The face the start button shows for the countdown's state word: pause while it runs.
const Bytes& StartButtonFace(App& app) {
  return app.mainButtons[2].TipText() == CountdownState::kRunning ? app.themeIcons[2]
                                                           : app.themeIcons[3];
}

void TintIcons(App& app, const Theme& theme) {
  app.themeIcons[1] = Tint(asset::kLogo, theme.backgroundColor);
  app.themeIcons[2] = Tint(asset::kPauseIcon, theme.fontColor);
  app.themeIcons[3] = Tint(asset::kPlayIcon, theme.fontColor);
  const Bytes& face = StartButtonFace(app);
  app.mainButtons[2].SetStateImages({.normal = face, .hover = face, .pressed = face});
}

}  // namespace

Theme ThemeFromSettings(const Settings& settings) {
  return {settings.backgroundColor, settings.fontColor, settings.opacity, settings.frostedGlass};
}

PopupMenuAppearance MenuAppearanceFor(COLORREF backgroundColor) {
  const bool white = backgroundColor == kWhiteTheme;
  return {.borderColor = white ? 0xC0C0C0 : backgroundColor,
          .cornerRadius = 0,
          .hotColor = white ? kLinkHover : backgroundColor,
          .backgroundColor = 0xFFFFFF,
          .hotTextColor = 0xFFFFFF,
          .alpha = 250,
          .imageColumn = 1,
          .imageColumnColor = 0xFFFFFF,
          .imageColumnAlpha = 0,
          .hotAlpha = 255,
          .borderAlpha = 255,
          .textIndent = 0,
          .separatorColor = 0xECECEC,
          .separatorAlpha = 255};
}

COLORREF LinkBarColorFor(COLORREF backgroundColor) {
  return backgroundColor == kWhiteTheme ? 0x606060 : 0x000000;
}

std::int32_t WindowAlphaFor(int windowWidth, bool transparentWhenMaximized,
                            std::int32_t opacity) {
  return windowWidth > kNormalMainWidth && transparentWhenMaximized ? 1 : opacity;
}

COLORREF DigitColorFor(DigitColorMode mode, COLORREF fontColor) {
  return mode == DigitColorMode::Red ? kTimeUpColor : fontColor;
}

void ApplyTheme(App& app, const Theme& theme) {
  app.themeColor = theme.backgroundColor;
  app.themeFontColor = theme.fontColor;
  MainWindow& main = *app.mainWindow;
  app.mainButtons[1].SetFont(BoldFont(app, theme.fontColor, 16));
  app.mainButtons[2].Style(MakeButtonStyle(theme.backgroundColor, theme.fontColor, 36));
  app.mainMenus[1].SetAppearance(MenuAppearanceFor(theme.backgroundColor));
  const int width = main.Width();
  main.SetBackground(
      {.color = static_cast<std::int32_t>(theme.backgroundColor),
       .alpha = WindowAlphaFor(width, app.settings.transparentWhenMaximized, theme.opacity)});
  if (theme.frostedGlass) EnableBlurBehind(main.WindowHandle());
  if (!main.Visible()) main.Visible(1);
  main.Refresh();
  TintIcons(app, theme);
}

}  // namespace tovik
