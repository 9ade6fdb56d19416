/*
 * Builds the settings window: a hidden frame, then its controls laid out from top to bottom, the
 * ringtone menu, fonts, and the handlers. It finishes by loading the settings file into the
 * controls. Most controls take their top from the control above through `Top(std::nullopt)`, so
 * moving one row shifts everything built after it. `ColorSettingsWindow` recolours the menu and
 * three buttons from `themeColor` whenever the theme changes.
 */
#include "app/app_state.h"
#include "app/button_styles.h"
#include "app/settings_sync.h"
#include "app/settings_window.h"
#include "app/theme.h"
#include "assets/asset_names.h"
#include "services/resource_bytes.h"
#include "ui/core/drop_shadow.h"
#include "ui/core/font_apply.h"

namespace tovik {
namespace {

constexpr COLORREF kLineColor = 0xECECEC;
constexpr COLORREF kFrameColor = 0xC0C0C0;
constexpr COLORREF kButtonFace = 0xFAFAFB;

// Converts a `COLORREF` for option fields typed as signed 32-bit colours.
std::int32_t Rgb(COLORREF color) { return static_cast<std::int32_t>(color); }

FontUpdate UiFont(const App& app, COLORREF color, int size, std::int32_t style = 0) {
  return {.name = app.uiFontName, .color = color, .size = size, .style = style};
}

// The frame is hidden, layered, topmost and shown in the taskbar. It has no visible caption and
// can be dragged to move it.
HWND CreateFrame(App& app) {
  HostWindowOptions options;
  options.width = kSettingsWindowWidth;
  options.height = kSettingsWindowHeight;
  options.visible = 0;
  options.caption = "设置";
  options.look.backgroundColor = 0xFFFFFF;
  options.look.backgroundAlpha = 255;
  options.dragMove = 1;
  options.layered = 1;
  options.look.outlined = 1;
  options.look.outlineColor = kFrameColor;
  options.look.singleOutline = 1;
  options.look.roundCorners = 1;
  options.showCaption = 0;
  options.topmost = 1;
  options.inTaskbar = 1;
  options.look.innerOutlineColor = 0xFFFFFF;
  options.look.innerOutlineAlpha = 255;
  options.look.cornerSize = 5;
  const HWND window = app.settingsWindow->Create(options);
  // Owned by the main window, so the system keeps it above the main window whenever that one is
  // raised (its focus handling brings itself to the foreground).
  if (app.mainWindow.Alive() && app.mainWindow->WindowHandle()) {
    SetWindowLongPtrA(window, GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(app.mainWindow->WindowHandle()));
  }
  FontSpec font = MakeFontSpec({.name = app.uiFontName, .color = app.shadowColor, .size = 12});
  ApplyFontSpec(window, 0, font);
  SetDropShadow(window, {.color = app.shadowColor, .size = 5, .maxAlpha = 50, .cornerRadius = 5});
  return window;
}

// A section heading with its rule: the rule starts at 110 and sits 15 below the heading.
void CreateHeading(App& app, HWND window, int label, int line, int top, const Text& caption,
                   int width) {
  app.settingsLabels[label].Create(
      window, {.left = 35, .top = top, .width = width, .height = 30, .caption = caption});
  // For the theme heading at top 80, its rule lands at 95, and the row below it starts 30 under
  // the rule.
  app.settingsLabels[line].Create(window, {.left = 110,
                                           .top = app.settingsLabels[label].Top(std::nullopt) + 15,
                                           .width = 320,
                                           .height = 1,
                                           .backColor = Rgb(kLineColor),
                                           .backAlpha = 255});
}

void CreateThemeControls(App& app, HWND window) {
  Array<Label>& labels = app.settingsLabels;
  labels[1].Create(window, {.left = 15, .top = 3, .width = 90, .height = 50, .caption = "选项设置"});
  // 455 on purpose: the library keeps the low byte, which draws this rule lighter (199).
  labels[2].Create(window, {.left = 0,
                            .top = 50,
                            .width = app.settingsWindow->Width(),
                            .height = 2,
                            .backColor = Rgb(kLineColor),
                            .backAlpha = 455});
  CreateHeading(app, window, 3, 4, 80, "主题设置", 90);
  labels[5].Create(window, {.left = 40, .top = labels[4].Top(std::nullopt) + 30, .width = 60, .height = 30,
                            .caption = "背景颜色"});
  // One options struct serves both pickers: the second changes only its position and colour, at
  // 170 right of the first row's label.
  ColorPickerOptions picker{.left = labels[5].Left(std::nullopt) + 60,
                            .top = labels[5].Top(std::nullopt),
                            .width = 80,
                            .height = 30,
                            .color = app.themeColor,
                            .backAlpha = 255,
                            .bordered = 1,
                            .borderColor = kFrameColor};
  app.settingsColorPickers[1].Create(window, picker);
  labels[6].Create(window, {.left = labels[5].Left(std::nullopt) + 170, .top = labels[5].Top(std::nullopt), .width = 60,
                            .height = 30, .caption = "字体颜色"});
  picker.left = labels[6].Left(std::nullopt) + 60;
  picker.top = labels[6].Top(std::nullopt);
  picker.color = 0xFFFFFF;
  app.settingsColorPickers[2].Create(window, picker);
  // The starting caption carries the slider's starting position, 240. From then on,
  // `SetOpacityLabel` rewrites it from the slider.
  labels[7].Create(window, {.left = 40, .top = labels[5].Top(std::nullopt) + 45, .width = 80, .height = 30,
                            .caption = "透明度 240"});
  // The range is 1 to 255, so the background is never fully clear.
  app.settingsSliders[1].Create(window, {.left = labels[7].Left(std::nullopt) + 70,
                                         .top = labels[7].Top(std::nullopt),
                                         .width = 260,
                                         .height = 30,
                                         .minimum = 1,
                                         .maximum = 255,
                                         .position = 240,
                                         .seekMode = 0,
                                         .thumbWidth = 20,
                                         .thumbHeight = 20,
                                         .thumbEdgeColor = 0xFFFFFF,
                                         .trackColor = kLineColor,
                                         .valueColor = app.themeColor,
                                         .fillBandColor = 0xFFFFFF,
                                         .trackThickness = 5,
                                         .valueThickness = 5,
                                         .thumbDiameter = 18,
                                         .hoverThumbDiameter = 18,
                                         .margin = 0});
}

// Five rows, each 35 below the one before, starting 60 under the slider. Each box is stored at its
// enum value, whatever its row, so reordering the rows moves a box without changing which option
// it is. `RemindWhenFinished` is created with the ringtone controls instead.
void CreateCheckBoxes(App& app, HWND window) {
  struct Row {
    SettingsCheckBox box;
    const char* caption;
  };
  // Top to bottom; the topmost option leads.
  const Row rows[] = {
      {SettingsCheckBox::Topmost, " 主界面窗口置顶处理"},
      {SettingsCheckBox::FrostedGlass, " 主界面窗口背景毛玻璃效果处理"},
      {SettingsCheckBox::TransparentWhenMaximized, " 满屏最大化后，完全透明化主界面窗口"},
      {SettingsCheckBox::HideControlsOnLeave, " 鼠标离开主界面后，不显示控制按钮区域版块"},
      {SettingsCheckBox::HideTitlesOnLeave, " 鼠标离开主界面后，不显示倒计时标题"},
  };
  // One strip of check-mark images is loaded once and shared by every row.
  const Bytes strip = ResourceBytes(asset::kSettingsCheckMarkStrip);
  int top = app.settingsSliders[1].Top(std::nullopt) + 60;
  for (const Row& row : rows) {
    CheckBox& box = app.settingsCheckBoxes[static_cast<int>(row.box)];
    box.Create(window, {.left = 40, .top = top, .width = 300, .height = 30,
                        .caption = row.caption, .markStrip = strip});
    top = box.Top(std::nullopt) + 35;
  }
}

void CreateRingtoneControls(App& app, HWND window) {
  Array<Label>& labels = app.settingsLabels;
  // Placed under `HideTitlesOnLeave` because it is the last of the rows. Reordering the rows moves
  // this section.
  const int headingTop =
      app.settingsCheckBoxes[static_cast<int>(SettingsCheckBox::HideTitlesOnLeave)].Top(std::nullopt) + 60;
  CreateHeading(app, window, 8, 9, headingTop, "铃声设置", 200);
  labels[10].Create(window, {.left = 40, .top = labels[9].Top(std::nullopt) + 30, .width = 60, .height = 30,
                             .caption = "铃声名称"});
  TextEditor& name = app.settingsEditors[2];
  // A read-only ringtone name, left-aligned with the background picker. `ShowRingtoneName` writes
  // to it, and a right click on it opens the ringtone menu.
  name.Create(window, {.left = app.settingsColorPickers[1].Left(std::nullopt),
                       .top = labels[10].Top(std::nullopt),
                       .width = 196,
                       .height = 30,
                       .backColor = 0xFFFFFF,
                       .backAlpha = 0,
                       .border = true,
                       .borderColor = kFrameColor,
                       .inputMode = static_cast<int>(EditorInputMode::ReadOnly),
                       .selectionColor = app.themeColor,
                       .selectionAlpha = 100,
                       .lineSpacing = 1,
                       .caretColor = 0xFFFFFF,
                       .caretAlpha = 0,
                       .maxLength = 30,
                       .leftPadding = 0});
  Array<PushButton>& buttons = app.settingsButtons;
  buttons[static_cast<int>(SettingsButton::Close)].CreateImageButton(
      window, {.left = app.settingsWindow->Width() - 34,
               .top = 20,
               .width = 22,
               .height = 20,
               .normalImage = ResourceBytes(asset::kCloseIcon),
               .hoverImage = ResourceBytes(asset::kCloseIconHot),
               .pressedImage = ResourceBytes(asset::kCloseIconHot),
               .tipText = "关闭"});
  // Inside the name box, so they move and hide with it.
  const int nameIndex = name.ControlIndex();
  buttons[static_cast<int>(SettingsButton::Preview)].Create(
      window, {.parentIndex = nameIndex, .left = 110, .top = 0, .width = 45, .height = 30,
               .caption = kPreviewText});
  // Its right edge, at 151 + 45 = 196, meets the right edge of the 196-wide name box.
  buttons[static_cast<int>(SettingsButton::Change)].Create(
      window, {.parentIndex = nameIndex, .left = 151, .top = 0, .width = 45, .height = 30,
               .caption = "更换"});
  buttons[static_cast<int>(SettingsButton::ResetAll)].Create(
      window, {.left = app.settingsColorPickers[1].Left(std::nullopt), .top = name.Top(std::nullopt) + 50, .width = 160,
               .height = 36, .caption = "重置所有参数"});
  // Sits 220 to the right of the name box's left edge and 2 above its top, so it shares the name's
  // row.
  app.settingsCheckBoxes[static_cast<int>(SettingsCheckBox::RemindWhenFinished)].Create(
      window, {.left = name.Left(std::nullopt) + 220, .top = name.Top(std::nullopt) - 2, .width = 120, .height = 30,
               .caption = " 完成后自动提醒",
               .markStrip = ResourceBytes(asset::kSettingsCheckMarkStrip)});
}

// Items are added in the order of `RingtoneMenuItem`: four tones as 1 to 4, the separator as 5,
// and the import item as 6. `OnRingtoneMenu` relies on that numbering.
void CreateRingtoneMenu(App& app, HWND window) {
  PopupMenu& menu = app.settingsMenus[1];
  menu.Create({.owner = window, .width = 150, .itemHeight = 35, .flat = 1, .imageColumn = 1});
  for (const char* caption : {"铃声 mp3", "人声 mp3", "钢琴1 mp3", "钢琴2 mp3"}) {
    menu.AddItem({.caption = caption});
  }
  menu.AddItem({.separator = 1});
  menu.AddItem({.caption = "导入本地"});
  menu.SetItemFont({.name = app.uiFontName, .size = 14, .color = app.shadowColor});
}

void WireHandlers(App& app) {
  app.settingsMenus[1].SetClickHandler(&OnRingtoneMenu);
  app.settingsSliders[1].SetMouseChangeHandler(&OnOpacityChanged);
  app.settingsEditors[2].SetRightButtonDownHandler(&OnRingtoneNameRightButtonDown);
  // Indexes without a control of that kind register harmlessly.
  for (app.loopIndex = 1; app.loopIndex <= 6; ++app.loopIndex) {
    PushButton& button = app.settingsButtons[app.loopIndex];
    button.SetFont(UiFont(app, app.shadowColor, 14));
    button.SetLeftButtonDownHandler(&OnSettingsButton);
    app.settingsColorPickers[app.loopIndex].SetChangeHandler(&OnColorChanged);
    app.settingsCheckBoxes[app.loopIndex].SetClickHandler(&OnSettingsCheckBox);
  }
}

}  // namespace

// `LoadSettings` comes last because it fills these controls only once the window exists. Handlers
// are wired before it.
void BuildSettingsWindow(App& app) {
  const HWND window = CreateFrame(app);
  CreateThemeControls(app, window);
  CreateCheckBoxes(app, window);
  CreateRingtoneControls(app, window);
  CreateRingtoneMenu(app, window);
  app.settingsLabels[1].SetFont(UiFont(app, app.shadowColor, 16, kBoldStyle));
  app.settingsLabels[3].SetFont(UiFont(app, app.shadowColor, 14));
  app.settingsLabels[8].SetFont(UiFont(app, app.shadowColor, 14));
  WireHandlers(app);
  LoadSettings(app);
}

// Example: with a white theme the reset button gets a white face, and both its outline and its
// font take `kDefaultThemeColor`. The small buttons' outline switches from `kFrameColor` to that
// accent as well.
void ColorSettingsWindow(App& app) {
  const COLORREF theme = app.themeColor;
  // The main menu's look, outlined and lit in the theme colour even when it is white.
  PopupMenuAppearance menu = MenuAppearanceFor(theme);
  menu.borderColor = menu.hotColor = theme;
  app.settingsMenus[1].SetAppearance(menu);
  // White text on a white face would vanish: a white theme takes the default accent.
  const bool white = theme == 0xFFFFFF;
  const COLORREF accent = white ? kDefaultThemeColor : theme;
  PushButton& reset = app.settingsButtons[static_cast<int>(SettingsButton::ResetAll)];
  reset.Style(MakeButtonStyle(white ? 0xFFFFFF : kButtonFace, accent));
  reset.SetFont(UiFont(app, accent, 14));
  const ButtonStyle small = MakeButtonStyle(kButtonFace, white ? kDefaultThemeColor : kFrameColor);
  app.settingsButtons[static_cast<int>(SettingsButton::Preview)].Style(small);
  app.settingsButtons[static_cast<int>(SettingsButton::Change)].Style(small);
  // Repaints the window so the new styles show at once.
  app.settingsWindow->Refresh();
}

}  // namespace tovik
