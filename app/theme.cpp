/*
 * Applies a theme to the main window. ApplyTheme records the colours in App, restyles buttons,
 * shapes, menu, links, digits and background, and then tints the icons. Tinted icons are cached in
 * app.themeIcons together with the colours they were made for. ThemeIcon fills a cache slot
 * lazily, and TintIcons clears the cache only when those colours change. At the end, a window
 * already shown is refreshed, while one not yet shown is made visible once.
 */
#include "app/theme.h"

#include "app/app_state.h"
#include "app/blur_behind.h"
#include "app/button_styles.h"
#include "app/countdown_state.h"
#include "app/main_layout.h"
#include "assets/asset_names.h"
#include "graphics/color_matrix.h"
#include "services/resource_bytes.h"
#include "ui/controls/picture_fill.h"

namespace tovik {
namespace {

constexpr int kIconSize = 100;
constexpr auto kStretch = static_cast<std::int32_t>(PicturePlacement::Stretch);
constexpr COLORREF kLinkHover = 0xECECEC;

// Every bold font uses the UI font chosen at start-up (app.uiFontName).
FontUpdate BoldFont(const App& app, COLORREF color, int size) {
  return {.name = app.uiFontName, .color = color, .size = size, .style = kBoldStyle};
}

// Tints the PNG resource at 100 by 100 pixels in the given colour.
Bytes Tint(const char* asset, COLORREF color) {
  return TintImagePng(kIconSize, kIconSize, ResourceBytes(asset), color, 1.0f);
}

// The face the start button shows for the countdown's state word: pause while it runs.
const Bytes& StartButtonFace(App& app) {
  // The button's tip text holds the countdown's state word, so it picks icon 2 (pause) while
  // running and icon 3 (play) otherwise.
  return ThemeIcon(app, app.mainButtons[2].TipText() == CountdownState::kRunning ? 2 : 3);
}

// The order matters. Shapes 1 to 7 first get a background outline at the theme opacity, and then
// shapes 3 to 6 are recoloured to the font colour at full alpha.
void ColorShapes(App& app, const Theme& theme) {
  const std::int32_t background = static_cast<std::int32_t>(theme.backgroundColor);
  const std::int32_t font = static_cast<std::int32_t>(theme.fontColor);
  for (int i = 1; i <= 7; ++i) app.mainShapes[i].SetLineColor(background, theme.opacity);
  app.mainShapes[2].BackColor(background);
  app.mainShapes[2].BackAlpha(1);
  for (int i = 3; i <= 6; ++i) app.mainShapes[i].SetLineColor(font, 255);
  app.mainShapes[8].BackColor(font);
  app.mainShapes[8].SetLineColor(background, 255);
  app.mainShapes[9].BackColor(background);
  app.mainShapes[9].SetLineColor(background, 255);
  // Shape 7's fill is grey on the white theme and black on any other.
  app.mainShapes[7].BackColor(static_cast<std::int32_t>(LinkBarColorFor(theme.backgroundColor)));
}

void ColorLinks(App& app, const Theme& theme) {
  for (int i = 1; i <= 2; ++i) {
    LinkLabel& link = app.mainLinkLabels[i];
    link.SetColors({.fontColor = theme.fontColor,
                    .hoverColor = kLinkHover,
                    .visitedColor = theme.fontColor});
    link.SetFont(BoldFont(app, theme.fontColor, 22));
  }
}

// The face counts as shown only when all three state images equal it by value.
bool ShowsFace(const PushButton& button, const Bytes& face) {
  const StateImageSet shown = button.StateImages();
  return shown.normal == face && shown.hover == face && shown.pressed == face;
}

void TintIcons(App& app, const Theme& theme) {
  // Dragging the opacity slider re-applies the theme at every step: the same colours need no
  // new tint, and a face already shown no new images.
  const bool sameColors = app.themeIconsTinted &&
                          app.themeIconsBackground == theme.backgroundColor &&
                          app.themeIconsFont == theme.fontColor;
  // A change in either colour empties all three cached icons, so each one is re-tinted the next
  // time ThemeIcon asks for it.
  if (!sameColors) {
    for (int i = 1; i <= 3; ++i) app.themeIcons[i].clear();
    app.themeIconsTinted = true;
    app.themeIconsBackground = theme.backgroundColor;
    app.themeIconsFont = theme.fontColor;
    PictureSlideshow& logo = app.mainSlideshows[1];
    // The about window's logo exists only once that window has been opened.
    if (logo.ControlIndex() >= 1) {
      logo.Picture({.bytes = ThemeIcon(app, 1), .placement = kStretch, .show = 1});
    }
  }
  const Bytes& face = StartButtonFace(app);
  // After a colour change, the face bytes are new, so the images are set again even when they
  // compare equal. Otherwise they are set only when the countdown state changed the face.
  if (!sameColors || !ShowsFace(app.mainButtons[2], face)) {
    app.mainButtons[2].SetStateImages({.normal = face, .hover = face, .pressed = face});
  }
}

}  // namespace

// Indexes outside 1 to 3 get a shared empty value, and so does any icon asked for before the first
// TintIcons. Icon 1 is tinted in the background colour and icons 2 and 3 in the font colour.
const Bytes& ThemeIcon(App& app, int i) {
  static const Bytes kNone;
  if (i < 1 || i > 3) return kNone;
  Bytes& icon = app.themeIcons[i];
  if (icon.empty() && app.themeIconsTinted) {
    static constexpr const char* kSources[] = {asset::kLogo, asset::kPauseIcon, asset::kPlayIcon};
    icon = Tint(kSources[i - 1], i == 1 ? app.themeIconsBackground : app.themeIconsFont);
  }
  return icon;
}

Theme ThemeFromSettings(const Settings& settings) {
  return {settings.backgroundColor, settings.fontColor, settings.opacity, settings.frostedGlass};
}

PopupMenuAppearance MenuAppearanceFor(COLORREF backgroundColor) {
  // Only the exact colour 0xFFFFFF counts as the white theme.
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
  // For example, a width above kNormalMainWidth with the flag set gives 1; a normal width with
  // opacity 200 gives 200.
  return windowWidth > kNormalMainWidth && transparentWhenMaximized ? 1 : opacity;
}

COLORREF DigitColorFor(DigitColorMode mode, COLORREF fontColor) {
  return mode == DigitColorMode::Red ? kTimeUpColor : fontColor;
}

void SetDigitColorMode(App& app, DigitColorMode mode) {
  MainWindow& main = *app.mainWindow;
  const COLORREF color = DigitColorFor(mode, app.themeFontColor);
  // Calling SetDigitFonts with the current size also resizes the digits, so a recolour keeps them
  // matched to the window size.
  SetDigitFonts(app, main.Width(), main.Height(), color);
  for (int i = 3; i <= 6; ++i) {
    app.mainShapes[i].BackColor(static_cast<std::int32_t>(color));
    app.mainShapes[i].SetLineColor(static_cast<std::int32_t>(color), 255);
  }
  // Editors 3 to 5 are refreshed so they redraw in the new colour.
  for (int box = 3; box <= 5; ++box) app.mainEditors[box].Refresh();
}

void ApplyTheme(App& app, const Theme& theme) {
  app.themeColor = theme.backgroundColor;
  app.themeFontColor = theme.fontColor;
  MainWindow& main = *app.mainWindow;
  app.mainButtons[1].SetFont(BoldFont(app, theme.fontColor, 16));
  app.mainButtons[2].Style(MakeButtonStyle(theme.backgroundColor, theme.fontColor, 36));
  ColorShapes(app, theme);
  app.mainMenus[1].SetAppearance(MenuAppearanceFor(theme.backgroundColor));
  ColorLinks(app, theme);
  // A finished countdown keeps red digits through a theme change.
  SetDigitColorMode(app, app.countdownFinished ? DigitColorMode::Red : DigitColorMode::Normal);
  const int width = main.Width();
  // A window not shown yet gets one full render, below, instead of one per change.
  const bool shown = main.Visible() != 0;
  main.SetBackground(
      {.color = static_cast<std::int32_t>(theme.backgroundColor),
       .alpha = WindowAlphaFor(width, app.settings.transparentWhenMaximized, theme.opacity),
       .redraw = shown ? 1 : 0});
  // Blur is only ever turned on here; a theme without frosted glass leaves any blur that is
  // already on.
  if (theme.frostedGlass) EnableBlurBehind(main.WindowHandle());
  // Icons and title fonts go on before the window shows and refreshes: its first frame is then
  // complete.
  TintIcons(app, theme);
  int titleSizes[2] = {};
  // The title font sizes follow the current window size.
  TitleFontSizesFor(main.Width(), main.Height(), titleSizes);
  for (int i = 0; i < 2; ++i) {
    app.mainEditors[1 + i].SetFont(BoldFont(app, theme.fontColor, titleSizes[i]));
  }
  if (shown) {
    main.Refresh();
  } else {
    // Showing renders everything once; the refresh only puts that on screen now, before the
    // rest of the start-up runs.
    main.Visible(1);
    main.Refresh(0);
  }
}

}  // namespace tovik
