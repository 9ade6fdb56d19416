/*
 * Builds the main window hidden at its normal size, computes one MainLayout from the size it
 * actually got, and creates the controls from it in drawing order: the caption panel and bar, the
 * title lines, the time display with its digit boxes and dots, the change-time button, then the
 * control bar. Routines a caller set on the window before building are kept, and the missing ones
 * are filled with the program's own. The handlers are registered only after every control exists,
 * and the countdown's only where given. FinishMainWindow adds the menu and the tooltip windows,
 * either at the end of BuildMainWindow or later when complete is false.
 */
#include "app/about_window.h"
#include "app/app_state.h"
#include "app/countdown_state.h"
#include "app/main_layout.h"
#include "app/main_window.h"
#include "app/theme.h"
#include "assets/asset_names.h"
#include "services/resource_bytes.h"
#include "ui/controls/picture_fill.h"

namespace tovik {
namespace {

// Colour passed to LoadStrip as the caption button strip's key.
constexpr COLORREF kStripKey = 0xFF00FF;
// The enums cast once to the int32 values the create options take.
constexpr auto kStretch = static_cast<std::int32_t>(PicturePlacement::Stretch);
constexpr std::int32_t kRectangle = static_cast<std::int32_t>(ShapeKind::Rectangle);
constexpr std::int32_t kEllipse = static_cast<std::int32_t>(ShapeKind::Ellipse);
constexpr std::int32_t kNoLine = static_cast<std::int32_t>(ShapeBorderStyle::None);
constexpr std::int32_t kSolid = static_cast<std::int32_t>(ShapeBorderStyle::Solid);

// Plain void() wrappers that fetch the App themselves, so they fit MainWindowRoutines' function
// pointers.
void ExitThroughSave() { SaveSettingsAndExit(); }
void SaveForSessionEnd() { SaveSettingsAndTitles(TheApp()); }
void ShowAbout() { ShowAboutWindow(TheApp()); }
void BuildSettings() { BuildSettingsWindow(TheApp()); }

// What a caller set before the window is built stays; the rest gets the program's own.
void CompleteRoutines(MainWindow& main) {
  // Routines() returns a const reference, so the routines are copied, completed and set back
  // whole.
  MainWindowRoutines routines = main.Routines();
  if (!routines.exit) routines.exit = &ExitThroughSave;
  if (!routines.saveSession) routines.saveSession = &SaveForSessionEnd;
  if (!routines.showAbout) routines.showAbout = &ShowAbout;
  if (!routines.buildSettings) routines.buildSettings = &BuildSettings;
  main.SetRoutines(routines);
}

// How a shape of the window looks when built; the theme recolours it later.
struct ShapeLook {
  // All defaults make kDisc: an ellipse with an opaque white fill and a solid one-pixel line.
  std::int32_t kind = kEllipse;
  std::int32_t backColor = 0xFFFFFF, backAlpha = 255;
  std::int32_t lineAlpha = 255;
  std::int32_t borderStyle = kSolid;
  std::int32_t lineWidth = 1;
  std::int32_t cornerSize = 5;
};

// The dots, the ring and the disc: outlined ellipses in the theme colour.
constexpr ShapeLook kDisc{};

// The line colour is always the theme colour at build time. A parent of 0 places the shape in the
// window itself, as the time display's outer shape is.
void BuildShape(App& app, HWND window, int shape, const Placement& at, std::int32_t parent,
                const ShapeLook& look) {
  app.mainShapes[shape].Create(window, {.parentIndex = parent,
                                        .left = at.left,
                                        .top = at.top,
                                        .width = at.width,
                                        .height = at.height,
                                        .backColor = look.backColor,
                                        .backAlpha = look.backAlpha,
                                        .kind = look.kind,
                                        .lineColor = static_cast<std::int32_t>(app.themeColor),
                                        .borderStyle = look.borderStyle,
                                        .lineWidth = look.lineWidth,
                                        .cornerSize = look.cornerSize,
                                        .lineAlpha = look.lineAlpha});
}

void BuildCaption(App& app, HWND window, const MainLayout& layout, bool deferTips) {
  PictureSlideshow& panel = app.mainPanels[1];
  // Its top is 0 and its size fixed; only the left comes from the layout.
  panel.Create(window, {.left = layout.captionPanelLeft,
                        .top = 0,
                        .width = kCaptionPanelWidth,
                        .height = kCaptionPanelHeight,
                        .picture = ResourceBytes(asset::kCaptionPanel),
                        .placement = kStretch});
  ImageList& images = app.mainImageList[1];
  images.LoadStrip(ResourceBytes(asset::kCaptionButtonStrip), kStripKey);
  ButtonBar& bar = app.captionButtons[1];
  // Its parent is the panel, so kCaptionBarLeft and kCaptionBarTop are offsets inside the panel.
  bar.Create(window, images,
             {.parentIndex = panel.ControlIndex(),
              .left = kCaptionBarLeft,
              .top = kCaptionBarTop,
              .width = 155,
              .height = 22,
              .spacing = 1,
              .deferTip = deferTips});
  const char* tips[] = {"菜单", "最小化", "最大化", "关闭"};
  // Item n shows image n normally and image n + 4 for hover, pressed and disabled, so the strip
  // holds the four plain images and then the four highlighted ones. Items are numbered 1 to 4 in
  // CaptionButton order, and the tips follow that order.
  for (int item = 1; item <= 4; ++item) {
    bar.InsertItem({.imageIndex = item,
                    .hoverImageIndex = item + 4,
                    .pressedImageIndex = item + 4,
                    .disabledImageIndex = item + 4,
                    .tipText = tips[item - 1]});
  }
}

// Options shared by the title lines and the digit boxes; each caller sets its own padding, border
// and input mode on top.
TextEditorCreateOptions EditorAt(const Placement& at, int parent) {
  TextEditorCreateOptions o;
  o.parent = parent;
  o.left = at.left;
  o.top = at.top;
  o.width = at.width;
  o.height = at.height;
  // See-through, white caret and a faint dark selection, centred on one line.
  o.backColor = 0xFFFFFF;
  o.backAlpha = 0;
  o.selectionColor = 0;
  o.selectionAlpha = 50;
  o.caretColor = 0xFFFFFF;
  o.caretAlpha = 255;
  o.multiLine = false;
  o.alignment = 1;
  o.lineSpacing = 12;
  return o;
}

void BuildTitleLines(App& app, HWND window, const MainLayout& layout) {
  for (int i = 0; i < 2; ++i) {
    // Parent 0 puts the title lines directly in the window, as the layout's title rectangles are
    // given.
    TextEditorCreateOptions o = EditorAt(layout.titles[i], 0);
    o.border = false;
    o.inputMode = static_cast<int>(EditorInputMode::Normal);
    o.leftPadding = 5;
    o.topPadding = -5;
    app.mainEditors[1 + i].Create(window, o);
  }
}

// A digit box: two digits on the shared nine-grid face.
void BuildDigitBox(App& app, HWND window, int editor, const Placement& at) {
  // The parent is shape 2, the digit container, so that shape must exist before any digit box is
  // built.
  TextEditorCreateOptions o = EditorAt(at, app.mainShapes[2].ControlIndex());
  o.text = "00";
  o.inputMode = static_cast<int>(EditorInputMode::Numeric);
  o.maxLength = 2;
  o.leftPadding = 0;
  o.topPadding = -20;
  TextEditor& box = app.mainEditors[editor];
  box.Create(window, o);
  // The skin must already hold its face: BuildTimeDisplay sets the nine-grid mode before its first
  // BuildDigitBox.
  box.SetSkin(app.mainSkin[1], 0);
}

void BuildTimeDisplay(App& app, HWND window, const MainLayout& layout) {
  const std::int32_t theme = static_cast<std::int32_t>(app.themeColor);
  BuildShape(app, window, 1, layout.timeDisplay, 0,
             {.kind = kRectangle, .backColor = 0, .backAlpha = 0, .borderStyle = kNoLine,
              .lineWidth = 2, .cornerSize = 50});
  // The outer shape's index parents both the digit container and the four dots.
  const std::int32_t outer = app.mainShapes[1].ControlIndex();
  // A line alpha given as 0 becomes the shape's default.
  BuildShape(app, window, 2, layout.digitContainer, outer,
             {.kind = kRectangle, .backColor = theme, .backAlpha = 0, .lineAlpha = 0,
              .borderStyle = kNoLine, .cornerSize = 30});
  // Every state shows the same face (omitted states copy the normal one).
  app.mainSkin[1].SetNineGridMode(ResourceBytes(asset::kDigitBox),
                                  {.radius = 10, .borderWidth = 5});
  // Minutes first, then its dots, hours and theirs, seconds: the order they are drawn in.
  BuildDigitBox(app, window, 4, layout.digits[1]);
  // Traced: editor 4 (minutes), shapes 3 and 4 (minutes-seconds dots), then at i = 2 editor 3
  // (hours), shapes 5 and 6 (hours-minutes dots), then editor 5 (seconds). So editors 3 to 5 hold
  // hours, minutes and seconds.
  for (int i = 0; i < 4; ++i) {
    if (i == 2) BuildDigitBox(app, window, 3, layout.digits[0]);
    BuildShape(app, window, 3 + i, layout.dots[i], outer, kDisc);
  }
  BuildDigitBox(app, window, 5, layout.digits[2]);
}

// Hidden until a time is typed into the digit boxes.
void BuildChangeTimeButton(App& app, HWND window, const MainLayout& layout) {
  PushButton& button = app.mainButtons[1];
  const Placement& at = layout.changeTimeButton;
  button.Create(window, {.left = at.left,
                         .top = at.top,
                         .width = at.width,
                         .height = at.height,
                         .caption = "修改时间",
                         .cornerRadius = 40});
  // Built hidden; the mouse-leave handler also hides it again whenever it is visible.
  button.Visible(0);
}

void BuildControlBar(App& app, HWND window, const MainLayout& layout, bool deferTips) {
  const std::int32_t theme = static_cast<std::int32_t>(app.themeColor);
  PictureSlideshow& bar = app.mainPanels[2];
  const Placement& at = layout.controlBar;
  // A fully transparent panel: the link bar and the ring inside it give the bar its look.
  bar.Create(window, {.left = at.left, .top = at.top, .width = at.width, .height = at.height,
                      .backColor = 0, .backAlpha = 0});
  BuildShape(app, window, 7, layout.linkBar, bar.ControlIndex(),
             {.kind = kRectangle, .backColor = 0, .backAlpha = 50, .cornerSize = 60});
  BuildShape(app, window, 8, layout.ring, bar.ControlIndex(), kDisc);
  ShapeLook disc = kDisc;
  disc.backColor = theme;
  // Shape 9 sits in the ring (shape 8), and unlike the ring it is filled with the theme colour.
  BuildShape(app, window, 9, layout.innerCircle, app.mainShapes[8].ControlIndex(), disc);

  // The faces come with the theme; the tip holds the countdown's state word.
  const Bytes& face = app.themeIcons[3];
  // Fixed at 68 x 68 at the inner circle's origin, whatever the layout's scale. It shows one face
  // in all three states.
  app.mainButtons[2].CreateImageButton(window, {.parentIndex = app.mainShapes[9].ControlIndex(),
                                                .left = 0,
                                                .top = 0,
                                                .width = 68,
                                                .height = 68,
                                                .normalImage = face,
                                                .hoverImage = face,
                                                .pressedImage = face,
                                                .tipText = CountdownState::kStopped,
                                                .deferTip = deferTips});
  const char* captions[] = {"重置", "提醒"};
  // Label 1 is reset and label 2 remind, matching linkLefts[0] and linkLefts[1]; both sit in the
  // link bar (shape 7).
  for (int i = 1; i <= 2; ++i) {
    app.mainLinkLabels[i].Create(window, {.parentIndex = app.mainShapes[7].ControlIndex(),
                                          .left = layout.linkLefts[i - 1],
                                          .top = 0,
                                          .width = 46,
                                          .height = 60,
                                          .caption = captions[i - 1],
                                          .address = "",
                                          .hoverColor = 0xECECEC,
                                          .visitedColor = 0xFFFFFF,
                                          .backColor = 0,
                                          .backAlpha = 0});
  }
}

void RegisterHandlers(App& app) {
  MainWindow& main = *app.mainWindow;
  // Read after CompleteRoutines, so a caller's countdown handlers set before the build are the
  // ones registered.
  const CountdownHandlers& countdown = main.Routines().countdown;
  main.SetResizeHandler(&LayoutMainWindow);
  main.SetMouseEnterHandler(&OnMainMouseEnter);
  main.SetMouseLeaveHandler(&OnMainMouseLeave);
  // One mouse-down handler serves the window, both push buttons and both links; the handler tells
  // them apart.
  if (countdown.buttonDown) main.SetLeftButtonDownHandler(countdown.buttonDown);
  app.captionButtons[1].SetItemClickHandler(&OnCaptionButton);
  if (countdown.buttonDown) {
    for (int i = 1; i <= 2; ++i) {
      app.mainButtons[i].SetLeftButtonDownHandler(countdown.buttonDown);
      app.mainLinkLabels[i].SetLeftButtonDownHandler(countdown.buttonDown);
    }
  }
  // Editors 3 to 5 are the digit boxes; each countdown notification is registered only when given.
  for (int box = 3; box <= 5; ++box) {
    TextEditor& editor = app.mainEditors[box];
    if (countdown.digitFocus) editor.SetGotFocusHandler(countdown.digitFocus);
    if (countdown.digitLeft) editor.SetLostFocusHandler(countdown.digitLeft);
    if (countdown.digitChanged) editor.SetChangeHandler(countdown.digitChanged);
  }
}

}  // namespace

void BuildMainWindow(App& app, const MainWindowBuildOptions& build) {
  MainWindow& main = *app.mainWindow;
  // Done before Create, so messages the new window handles already find every routine.
  CompleteRoutines(main);
  HostWindowOptions options;
  options.width = kNormalMainWidth;
  options.height = kMainWindowHeight;
  options.visible = 0;
  options.deferDrawing = 1;
  options.caption = app.appName;
  options.look.backgroundPlacement = kStretch;
  options.look.backgroundColor = static_cast<std::int32_t>(app.themeColor);
  options.look.backgroundAlpha = 200;
  options.dragMove = 1;
  options.layered = 1;
  options.look.outlineColor = 0xFEFCFB;
  options.look.singleOutline = 1;
  options.showCaption = 0;
  options.inTaskbar = 1;
  options.look.acceptFiles = 1;
  options.className = kMainWindowClass;
  const HWND window = main.Create(options);
  // The window was created 900 pixels wide, so this is the normal layout.
  const MainLayout layout = ComputeMainLayout(main.Width(), main.Height());
  // With complete false the tooltips are deferred until FinishMainWindow prepares them.
  BuildCaption(app, window, layout, !build.complete);
  BuildTitleLines(app, window, layout);
  BuildTimeDisplay(app, window, layout);
  BuildChangeTimeButton(app, window, layout);
  BuildControlBar(app, window, layout, !build.complete);
  RegisterHandlers(app);
  // Without this call the window has no menu, and the caption bar and start button have deferred
  // tips.
  if (build.complete) FinishMainWindow(app);
}

void FinishMainWindow(App& app) {
  app.captionButtons[1].PrepareTip();
  app.mainButtons[2].PrepareTip();
  PopupMenu& menu = app.mainMenus[1];
  // Returns when the menu already has a handle, so the menu is built at most once; the tips above
  // are prepared on every call.
  if (menu.WindowHandle()) return;
  menu.Create({.owner = app.mainWindow->WindowHandle(),
               .width = 150,
               .itemHeight = 35,
               .images = &app.mainImageList[2],
               .flat = 1,
               .imageColumn = 1});
  // Items are added in MainMenuCommand order, numbered 1 to 4 as OnMainMenu expects.
  for (const char* text : {"选项设置", "联系我们", "关于", "退出"}) menu.AddItem({.caption = text});
  menu.SetItemFont({.name = app.uiFontName, .size = 13, .color = 0x606060});
  // Built after the theme was applied at start-up, it takes the theme's look itself.
  menu.SetAppearance(MenuAppearanceFor(app.themeColor));
  menu.SetClickHandler(&OnMainMenu);
}

}  // namespace tovik
