/*
 * Tests the main window's popup menu and its commands against the App from AppFixture. SetUp
 * points the URL opener, the settings builder and the about routine at plain functions that record
 * into globals, so each command's effect can be read back. The opener is set before
 * BuildMainWindow. The routines are copied from the built window and only two are replaced, which
 * keeps the rest as the build filled them in. Tests then call OnMainMenu and OnCaptionButton
 * directly with the handles and indices the window would pass.
 */
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/main_window.h"
#include "tests/app/app_fixture.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// These are globals because the hooks are plain function pointers that cannot capture. SetUp
// clears them before each test.
Text g_opened;
int g_builds = 0;
int g_abouts = 0;
void RecordOpen(const Text& address) { g_opened = address; }
void RecordBuild() { ++g_builds; }
void RecordAbout() { ++g_abouts; }

class MainMenuTest : public AppFixture {
 protected:
  void SetUp() override {
    g_opened.clear();
    g_builds = g_abouts = 0;
    AppFixture::SetUp();
    App& app = TheApp();
    app.contactPageUrl = "https://example.invalid/contact";
    app.urlOpener = &RecordOpen;
    BuildMainWindow(app);
    MainWindowRoutines routines = app.mainWindow->Routines();
    routines.buildSettings = &RecordBuild;
    routines.showAbout = &RecordAbout;
    app.mainWindow->SetRoutines(routines);
  }
};

TEST_F(MainMenuTest, ListsTheFourCommandsInGreyAt35Pixels) {
  // mainMenus[1] holds the main menu, and its items are numbered from 1.
  PopupMenu& menu = TheApp().mainMenus[1];
  ASSERT_NE(menu.WindowHandle(), nullptr);
  ASSERT_EQ(menu.ItemCount(), 4);
  const char* texts[] = {"选项设置", "联系我们", "关于", "退出"};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(menu.ItemText(i), texts[i - 1]);
    const PopupMenuItem item = menu.Item(i);
    EXPECT_EQ(item.fontName, "宋体");
    EXPECT_EQ(item.fontSize, 13);
    EXPECT_EQ(item.fontColor, 0x606060u);
    const RECT row = menu.ItemRect(i);
    EXPECT_EQ(row.bottom - row.top, 35) << i;
  }
  RECT window = {};
  GetWindowRect(menu.WindowHandle(), &window);
  EXPECT_EQ(window.right - window.left, 150);
  // Owned by the main window, so it goes with it.
  EXPECT_EQ(GetWindow(menu.WindowHandle(), GW_OWNER), TheApp().mainWindow->WindowHandle());
}

TEST_F(MainMenuTest, CommandsReachTheirWindowsAndTheContactPage) {
  App& app = TheApp();
  const HWND menu = app.mainMenus[1].WindowHandle();
  // A command arrives as the menu's window handle plus the command value cast to INT_PTR.
  OnMainMenu(menu, static_cast<INT_PTR>(MainMenuCommand::Contact));
  EXPECT_EQ(g_opened, "https://example.invalid/contact");
  OnMainMenu(menu, static_cast<INT_PTR>(MainMenuCommand::About));
  EXPECT_EQ(g_abouts, 1);
  // No settings window yet: it is built.
  OnMainMenu(menu, static_cast<INT_PTR>(MainMenuCommand::Settings));
  EXPECT_EQ(g_builds, 1);
  // Another menu's items do nothing here.
  g_opened.clear();
  // The same commands from the main window's handle, or from no handle, are ignored, so the
  // address stays empty and the about count stays at 1.
  OnMainMenu(app.mainWindow->WindowHandle(), static_cast<INT_PTR>(MainMenuCommand::Contact));
  OnMainMenu(nullptr, static_cast<INT_PTR>(MainMenuCommand::About));
  EXPECT_TRUE(g_opened.empty());
  EXPECT_EQ(g_abouts, 1);
}

TEST_F(MainMenuTest, AnExistingSettingsWindowIsShownNotBuiltAgain) {
  App& app = TheApp();
  // The window is created hidden (visible 0), so seeing it become visible shows that the Settings
  // command displayed it.
  const HWND settings = app.settingsWindow->Create({.width = 200, .height = 100, .visible = 0});
  ASSERT_NE(settings, nullptr);
  OnMainMenu(app.mainMenus[1].WindowHandle(), static_cast<INT_PTR>(MainMenuCommand::Settings));
  EXPECT_EQ(g_builds, 0);
  // Visibility is polled through PumpUntil rather than checked once right after the call.
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(settings) != FALSE; }));
}

TEST_F(MainMenuTest, TheMenuButtonOpensTheMenu) {
  App& app = TheApp();
  app.mainWindow->Visible(1);
  const HWND menu = app.mainMenus[1].WindowHandle();
  // The menu starts hidden even while the main window is shown.
  EXPECT_FALSE(IsWindowVisible(menu));
  // The caption button is identified by its control index, with the Menu value as the command.
  OnCaptionButton(app.mainWindow->WindowHandle(), app.captionButtons[1].ControlIndex(),
                  static_cast<INT_PTR>(CaptionButton::Menu));
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(menu) != FALSE; }));
  // Once the button has opened the menu, CloseOnLeave reads 1.
  EXPECT_EQ(app.mainMenus[1].CloseOnLeave(), 1);
}

}  // namespace
}  // namespace tovik::test
