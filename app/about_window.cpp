/*
 * Builds the about window from the App's name, version, company and theme icon, and sends clicks
 * on its close button, contact badge and company line to one handler, OnAboutClick.
 * ShowAboutWindow fills the App's aboutWindow, aboutLabels and aboutButtons slots, and only then
 * registers the handlers. The handlers find the clicked control by comparing the incoming index
 * with the indices of those slots. Addresses go to the App's urlOpener when one is set, else to
 * OpenUrl.
 */
#include "app/about_window.h"

#include "app/app_state.h"
#include "app/theme.h"
#include "assets/asset_names.h"
#include "services/open_url.h"
#include "services/resource_bytes.h"
#include "ui/controls/picture_fill.h"
#include "ui/core/drop_shadow.h"
#include "ui/core/font_apply.h"

namespace tovik {
namespace {

// Adapts the buttons' left-button-down signature to the shared handler and passes the press
// through unchanged.
LRESULT CALLBACK OnAboutClickCallback(HWND window, INT_PTR index, int x, int y, int keys) {
  return OnAboutClick(window, index, x, y, keys);
}

// The label's click carries no position or keys, so this passes zeros, which OnAboutClick ignores.
LRESULT CALLBACK OnAboutCompanyClickCallback(HWND window, INT_PTR index) {
  return OnAboutClick(window, index, 0, 0, 0);
}

// When the App has a urlOpener, the address goes to it alone and OpenUrl is not called.
void Open(const App& app, const Text& address) {
  if (app.urlOpener) {
    app.urlOpener(address);
  } else {
    OpenUrl(address);
  }
}

}  // namespace

Text AboutProductLine(const App& app) {
  // With no newer version known (no answer, or none yet) the running one is what there is.
  const Text& version = app.latestVersion.empty() ? app.appVersion : app.latestVersion;
  // The parts are joined with no separators: an appName of "T" and a version of "2.3" give
  // "TV2.3".
  return app.appName + "V" + version;
}
Text AboutCompanyLine(const App& app) { return "版权所有 " + app.companyName; }

void ShowAboutWindow(App& app) {
  const HWND open = app.aboutWindow->WindowHandle();
  // A handle that no longer names a window, as after the user closed it, does not block a new one;
  // a live window is left as it is and is not raised.
  if (open && IsWindow(open)) return;
  HostWindowOptions options;
  options.width = 440;
  options.height = 320;
  options.visible = 1;
  options.caption = "关于我们";
  options.look.backgroundPlacement = 3;
  options.look.backgroundColor = 0xFFFFFF;
  options.look.backgroundAlpha = 255;
  options.dragMove = 1;
  options.layered = 0;
  options.look.roundCorners = 1;
  options.showCaption = 0;
  options.topmost = 1;
  options.inTaskbar = 0;
  const HWND window = app.aboutWindow->Create(options);
  // Owned by the main window, so the system keeps it above the main window whenever that one is
  // raised (its focus handling brings itself to the foreground).
  if (app.mainWindow.Alive() && app.mainWindow->WindowHandle()) {
    // GWLP_HWNDPARENT on a top-level window sets its owner, not a child's parent; with no live
    // main window, the about window is built unowned.
    SetWindowLongPtrA(window, GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(app.mainWindow->WindowHandle()));
  }
  FontSpec font = MakeFontSpec({.name = app.uiFontName, .color = 0x606060, .size = 14});
  ApplyFontSpec(window, 0, font);
  SetDropShadow(window, {.color = 0x606060, .size = 6, .maxAlpha = 50});
  constexpr auto kStretch = static_cast<std::int32_t>(PicturePlacement::Stretch);
  // The picture is 100 pixels wide at left 170, so its centre, 220, is the middle of the 440-pixel
  // window.
  app.mainSlideshows[1].Create(window, {.left = 170,
                                        .top = 40,
                                        .width = 100,
                                        .height = 100,
                                        .picture = ThemeIcon(app, 1),
                                        .placement = kStretch});
  Label& product = app.aboutLabels[1];
  product.Create(window, {.left = 50, .top = 150, .width = 350, .height = 50,
                          .caption = AboutProductLine(app), .horizontalAlign = 1});
  Label& company = app.aboutLabels[2];
  company.Create(window, {.left = 30, .top = 275, .width = 380, .height = 40,
                          .caption = AboutCompanyLine(app), .horizontalAlign = 1, .tabStop = 1});
  const Bytes close = ResourceBytes(asset::kCloseIcon);
  const Bytes closeHot = ResourceBytes(asset::kCloseIconHot);
  // The close button sits at left 412 and is 20 wide, so it ends 8 pixels inside the right edge;
  // the hot image serves both hover and pressed.
  app.aboutButtons[1].CreateImageButton(window, {.left = 412,
                                                 .top = 15,
                                                 .width = 20,
                                                 .height = 20,
                                                 .normalImage = close,
                                                 .hoverImage = closeHot,
                                                 .pressedImage = closeHot,
                                                 .tipText = "关闭"});
  const Bytes badgeHot = ResourceBytes(asset::kServiceBadgeHot);
  app.aboutButtons[2].CreateImageButton(window, {.left = 175,
                                                 .top = 225,
                                                 .width = 83,
                                                 .height = 27,
                                                 .normalImage = ResourceBytes(asset::kServiceBadge),
                                                 .hoverImage = badgeHot,
                                                 .pressedImage = badgeHot,
                                                 .tipText = "有事联系我"});
  // These fonts replace, for the two labels only, the window-wide size-14 font set through
  // ApplyFontSpec.
  product.SetFont({.name = app.uiFontName, .color = 0x000000, .size = 23});
  company.SetFont({.name = app.uiFontName, .color = 0xAEAEAF, .size = 12});
  company.SetClickHandler(&OnAboutCompanyClickCallback);
  for (int i = 1; i <= 2; ++i) app.aboutButtons[i].SetLeftButtonDownHandler(&OnAboutClickCallback);
}

LRESULT OnAboutClick(HWND, INT_PTR index, int, int, int) {
  App& app = TheApp();
  // The incoming index is matched against each control's own index; an index that matches none
  // falls through and still returns 1.
  if (index == app.aboutButtons[1].ControlIndex()) {
    app.aboutWindow->Shutdown();
  } else if (index == app.aboutButtons[2].ControlIndex()) {
    Open(app, app.contactPageUrl);
  } else if (index == app.aboutLabels[2].ControlIndex()) {
    Open(app, app.websiteUrl);
  }
  return 1;
}

}  // namespace tovik
