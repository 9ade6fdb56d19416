#include "app/app_state.h"
#include "app/main_layout.h"
#include "app/main_window.h"
#include "assets/asset_names.h"
#include "services/open_url.h"
#include "services/resource_bytes.h"

namespace tovik {
namespace {

constexpr COLORREF kStripKey = 0xFF00FF;

void ExitThroughSave() { SaveSettingsAndExit(); }
void SaveForSessionEnd() { SaveSettingsAndTitles(TheApp()); }

void BuildCaptionButtons(App& app, HWND window) {
  ImageList& images = app.mainImageList[1];
  images.LoadStrip(ResourceBytes(asset::kCaptionButtonStrip), kStripKey);
  ButtonBar& bar = app.captionButtons[1];
  // The bar sits where the caption panel puts it: 17 px into the panel at the top right.
  const int panelLeft = app.mainWindow->Width() - kCaptionPanelWidth;
  bar.Create(window, images,
             {.left = panelLeft + kCaptionBarLeft,
              .top = kCaptionBarTop,
              .width = 155,
              .height = 22,
              .spacing = 1});
  const char* tips[] = {"菜单", "最小化", "最大化", "关闭"};
  for (int item = 1; item <= 4; ++item) {
    bar.InsertItem({.imageIndex = item,
                    .hoverImageIndex = item + 4,
                    .pressedImageIndex = item + 4,
                    .disabledImageIndex = item + 4,
                    .tipText = tips[item - 1]});
  }
  bar.SetItemClickHandler(&OnCaptionButton);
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
  button.Visible(0);
}

void BuildMainMenu(App& app, HWND window) {
  PopupMenu& menu = app.mainMenus[1];
  menu.Create({.owner = window,
               .width = 150,
               .itemHeight = 35,
               .images = &app.mainImageList[2],
               .flat = 1,
               .imageColumn = 1});
  for (const char* text : {"选项设置", "联系我们", "关于", "退出"}) menu.AddItem({.caption = text});
  menu.SetItemFont({.name = app.uiFontName, .size = 13, .color = 0x606060});
  menu.SetClickHandler(&OnMainMenu);
}

}  // namespace

void BuildMainWindow(App& app) {
  MainWindow& main = *app.mainWindow;
  main.SetRoutines({.exit = &ExitThroughSave,
                    .saveSession = &SaveForSessionEnd,
                    .openUrl = &OpenUrl,
                    .buildSettings = main.Routines().buildSettings,
                    .showAbout = main.Routines().showAbout});
  HostWindowOptions options;
  options.width = kMainWindowWidth;
  options.height = kMainWindowHeight;
  options.visible = 0;
  options.caption = app.appName;
  options.backgroundColor = static_cast<std::int32_t>(app.themeColor);
  options.backgroundAlpha = 200;
  options.dragMove = 1;
  options.layered = 1;
  options.outlineColor = 0xFEFCFB;
  options.singleOutline = 1;
  options.showCaption = 0;
  options.inTaskbar = 1;
  options.acceptFiles = 1;
  options.className = kMainWindowClass;
  const HWND window = main.Create(options);
  const MainLayout layout = ComputeMainLayout(main.Width(), main.Height());
  BuildCaptionButtons(app, window);
  BuildChangeTimeButton(app, window, layout);
  BuildMainMenu(app, window);
  main.SetResizeHandler(&LayoutMainWindow);
  main.SetMouseEnterHandler(&OnMainMouseEnter);
  main.SetMouseLeaveHandler(&OnMainMouseLeave);
}

}  // namespace tovik
