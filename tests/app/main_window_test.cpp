/*
 * Builds the main window on the shared App from TheApp() and checks its class, styles, size and
 * centring, the caption button bar inside its panel, the maximise toggle, and what a mouse leave
 * or enter hides and shows. It also builds bare MainWindow objects to check which messages reach
 * the exit and save routines registered with SetRoutines. Those routines only bump the global
 * counters, so each case checks counts rather than effects.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "tests/app/app_windows_fixture.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// SetUp zeroes these two before every test, and the close-cases loop zeroes them again for each
// message, so each row's counts stand alone.
int g_exits = 0;
int g_saves = 0;
void RecordExit() { ++g_exits; }
void RecordSave() { ++g_saves; }
// SetUp does not reset this one; the only test that reads it zeroes it itself.
int g_destroyed = 0;
void RecordDestroyed() { ++g_destroyed; }

class MainWindowTest : public AppWindowsTest {
 protected:
  void SetUp() override {
    g_exits = g_saves = 0;
    AppWindowsTest::SetUp();
  }
};

TEST_F(MainWindowTest, TheShellIsAHiddenCentredLayeredWindowOfItsOwnClass) {
  App& app = TheApp();
  app.appName = "Tovik";
  app.themeColor = 0xF58453;
  BuildMainWindow(app);
  const HWND window = app.mainWindow->WindowHandle();
  ASSERT_NE(window, nullptr);
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  // The window is registered under its own class rather than a system class, and the name must
  // match exactly.
  EXPECT_STREQ(name, "dremlabizhi");
  GetWindowTextA(window, name, sizeof(name));
  EXPECT_STREQ(name, "Tovik");
  // It is built hidden; showing it takes a later call such as Visible(1) in the maximise test.
  EXPECT_FALSE(IsWindowVisible(window));
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
  EXPECT_FALSE(exStyle & WS_EX_TOPMOST);
  RECT rect = {}, work = {};
  GetWindowRect(window, &rect);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(rect.right - rect.left, 900);
  EXPECT_EQ(rect.bottom - rect.top, 600);
  // A 1-pixel tolerance, because an odd leftover cannot split evenly: a 1367-wide work area leaves
  // 467, so the margins are 233 and 234.
  EXPECT_NEAR(rect.left - work.left, work.right - rect.right, 1);
  EXPECT_NEAR(rect.top - work.top, work.bottom - rect.bottom, 1);
}

TEST_F(MainWindowTest, TheCaptionButtonsSitTopRightWithTheirTips) {
  App& app = TheApp();
  app.appName = "Tovik";
  BuildMainWindow(app);
  // Element 1 of each collection is used here; the bar's items below are numbered from 1 as well.
  ButtonBar& bar = app.captionButtons[1];
  PictureSlideshow& panel = app.mainPanels[1];
  ASSERT_GE(bar.ControlIndex(), 1);
  // The panel touches the right edge; the bar sits in it.
  EXPECT_EQ(panel.Left(std::nullopt), 715);
  EXPECT_EQ(panel.Top(std::nullopt), 0);
  // 715 + 185 = 900, the window's width, so the panel ends exactly on the right edge.
  EXPECT_EQ(panel.Width(std::nullopt), 185);
  EXPECT_EQ(panel.Height(std::nullopt), 53);
  EXPECT_FALSE(panel.PictureBytes().empty());
  EXPECT_EQ(bar.ParentIndex(), panel.ControlIndex());
  EXPECT_EQ(bar.Left(std::nullopt), 17);
  EXPECT_EQ(bar.Top(std::nullopt), 14);
  ASSERT_EQ(bar.ItemCount(), 4);
  const char* tips[] = {"菜单", "最小化", "最大化", "关闭"};
  for (int item = 1; item <= 4; ++item) EXPECT_EQ(bar.ItemTip(item), tips[item - 1]);
  // Four 39-pixel faces one pixel apart: the close button ends 3 px inside the bar.
  const RECT close = bar.ItemRect(4);
  // Three 39-pixel faces plus three 1-pixel gaps give 3 × 39 + 3 = 120, so the fourth face spans
  // 120 to 159 in the bar's coordinates.
  EXPECT_EQ(close.left, 120);
  EXPECT_EQ(close.right - close.left, 39);
}

TEST_F(MainWindowTest, TheMaximiseButtonTogglesBetweenFullSizeAndNormal) {
  App& app = TheApp();
  app.appName = "Tovik";
  BuildMainWindow(app);
  MainWindow& main = *app.mainWindow;
  main.Visible(1);
  const HWND window = main.WindowHandle();
  const INT_PTR bar = app.captionButtons[1].ControlIndex();
  OnCaptionButton(window, bar + 1, 3);  // another control's item: nothing happens
  EXPECT_FALSE(IsZoomed(window));
  OnCaptionButton(window, bar, 3);
  // The size change is polled while messages are pumped, for up to 5000 ms, before IsZoomed is
  // checked. The second press of item 3 must bring the width back to 900.
  EXPECT_TRUE(PumpUntil([&] { return main.Width() != 900; }, 5000));
  EXPECT_TRUE(IsZoomed(window));
  OnCaptionButton(window, bar, 3);
  EXPECT_TRUE(PumpUntil([&] { return main.Width() == 900; }, 5000));
  EXPECT_FALSE(IsZoomed(window));
}

TEST_F(MainWindowTest, LeavingHidesWhatTheSettingsSayAndEnteringBringsItBack) {
  App& app = TheApp();
  app.appName = "Tovik";
  BuildMainWindow(app);
  const HWND window = app.mainWindow->WindowHandle();
  PushButton& changeTime = app.mainButtons[1];
  PictureSlideshow& caption = app.mainPanels[1];
  PictureSlideshow& controls = app.mainPanels[2];
  EXPECT_EQ(changeTime.Visible(std::nullopt), 0);  // hidden until a time is typed
  TextEditor& title = app.mainEditors[1];
  TextEditor& second = app.mainEditors[2];
  // The caption panel and the change-time button hide on every leave, whatever the settings say.
  // The settings decide only the controls panel and the two editors. The last row repeats the
  // first, so it shows that hiding switched off again after being on takes effect.
  const struct {
    bool hideControls, hideTitles;
    int controlsAfterLeave, titlesAfterLeave;
  } cases[] = {{false, false, 1, 1}, {true, true, 0, 0}, {false, true, 1, 0},
               {false, false, 1, 1}};
  for (const auto& c : cases) {
    // Read at every leave: a change in the settings counts without saving.
    app.settings.hideControlsOnLeave = c.hideControls;
    app.settings.hideTitlesOnLeave = c.hideTitles;
    changeTime.Visible(1);
    OnMainMouseLeave(nullptr, 0);  // another window's leave
    EXPECT_EQ(changeTime.Visible(std::nullopt), 1);
    OnMainMouseLeave(window, 0);
    EXPECT_EQ(changeTime.Visible(std::nullopt), 0);
    EXPECT_EQ(caption.Visible(std::nullopt), 0);
    EXPECT_EQ(controls.Visible(std::nullopt), c.controlsAfterLeave);
    EXPECT_EQ(title.ControlBase::Visible(std::nullopt), c.titlesAfterLeave);
    EXPECT_EQ(second.ControlBase::Visible(std::nullopt), c.titlesAfterLeave);
    OnMainMouseEnter(window, 0);
    EXPECT_EQ(title.ControlBase::Visible(std::nullopt), 1);
    EXPECT_EQ(second.ControlBase::Visible(std::nullopt), 1);
    EXPECT_EQ(caption.Visible(std::nullopt), 1);
    EXPECT_EQ(controls.Visible(std::nullopt), 1);
    EXPECT_EQ(changeTime.Visible(std::nullopt), 0);  // only the countdown shows it again
  }
}

TEST_F(MainWindowTest, EveryWayOfClosingRunsTheExitRoutine) {
  const struct {
    UINT message;
    WPARAM wParam;
    int exits;
    int saves;
  } cases[] = {{WM_CLOSE, 0, 1, 0},          {WM_SYSCOMMAND, SC_CLOSE, 1, 0},
               {WM_SYSCOMMAND, SC_CLOSE | 2, 1, 0}, {WM_ENDSESSION, TRUE, 1, 0},
               {WM_ENDSESSION, FALSE, 0, 0},  {WM_QUERYENDSESSION, 0, 0, 1},
               {WM_SYSCOMMAND, SC_MINIMIZE, 0, 0}};
  for (const auto& c : cases) {
    g_exits = g_saves = 0;
    // A fresh hidden 200 × 100 window for each row, so every message reaches a window that has not
    // yet been closed.
    MainWindow window;
    window.SetRoutines({.exit = &RecordExit, .saveSession = &RecordSave});
    const HWND handle = window.Create({.width = 200, .height = 100, .visible = 0});
    ASSERT_NE(handle, nullptr);
    const LRESULT result = SendMessageA(handle, c.message, c.wParam, 0);
    EXPECT_EQ(g_exits, c.exits) << "message " << c.message << " " << c.wParam;
    EXPECT_EQ(g_saves, c.saves) << "message " << c.message << " " << c.wParam;
    if (c.message == WM_QUERYENDSESSION) {
      EXPECT_EQ(result, TRUE);
    }
    // A close may already have destroyed the window; only one still alive is destroyed here.
    if (IsWindow(handle)) DestroyWindow(handle);
  }
}

TEST_F(MainWindowTest, AWindowDestroyedWithoutAnyCloseStillReportsItsEnd) {
  g_exits = g_saves = g_destroyed = 0;
  MainWindow window;
  window.SetRoutines({.exit = &RecordExit, .saveSession = &RecordSave, .destroyed = &RecordDestroyed});
  const HWND handle = window.Create({.width = 200, .height = 100, .visible = 0});
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(g_destroyed, 0);
  // A direct DestroyWindow bypasses every close path: the destroyed routine runs once and the exit
  // routine never runs.
  DestroyWindow(handle);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(g_exits, 0) << "nothing is saved from a window already gone";
}

}  // namespace
}  // namespace tovik::test
