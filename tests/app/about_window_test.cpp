/*
 * Tests the about window through the AppWindowsTest fixture. SetUp fills the App fields the window
 * shows and swaps urlOpener for a recorder, so links are collected in `opened` rather than opened.
 * Each test calls ShowAboutWindow, then reads the window through Win32 calls and the app's label
 * objects. It clicks with ClickAt and waits for closing with PumpUntil.
 */
#include "app/about_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"
#include "tests/app/app_windows_fixture.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// Returns TRUE so every top-level window is visited, keeping only visible windows of this process
// with the about caption.
BOOL CALLBACK CollectAboutWindow(HWND window, LPARAM found) {
  char caption[32] = {};
  GetWindowTextA(window, caption, sizeof caption);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && Text(caption) == "关于我们" && IsWindowVisible(window)) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  }
  return TRUE;
}

std::vector<HWND> AboutWindows() {
  std::vector<HWND> found;
  EnumWindows(&CollectAboutWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

class AboutWindowTest : public AppWindowsTest {
 protected:
  void SetUp() override {
    AppWindowsTest::SetUp();
    App& app = TheApp();
    app.contactPageUrl = "https://example.invalid/contact";
    app.websiteUrl = "www.example.invalid";
    app.appName = "Tovik";
    app.appVersion = "2.3";
    app.companyName = "Brennick";
    // Links clicked in the window are recorded here instead of being opened.
    app.urlOpener = [this](const Text& address) { opened.push_back(address); };
  }
  std::vector<Text> opened;
};

TEST_F(AboutWindowTest, ASmallTopmostToolWindowCentredOnTheWorkArea) {
  ShowAboutWindow(TheApp());
  const HWND window = TheApp().aboutWindow->WindowHandle();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_TRUE(IsWindowVisible(window));
  char caption[32] = {};
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "关于我们");
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
  RECT rect = {}, work = {};
  GetWindowRect(window, &rect);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(rect.right - rect.left, 440);
  EXPECT_EQ(rect.bottom - rect.top, 320);
  // Only horizontal centring is checked; the tolerance of 1 allows for an odd leftover width.
  EXPECT_NEAR(rect.left - work.left, work.right - rect.right, 1);
}

TEST_F(AboutWindowTest, TheProductLineShowsTheAnnouncedVersionElseTheRunningOne) {
  App& app = TheApp();
  const struct {
    const char* latest;
    const char* shown;
  } cases[] = {{"", "TovikV2.3"}, {"2.4", "TovikV2.4"}};
  for (const auto& c : cases) {
    app.latestVersion = c.latest;
    ShowAboutWindow(app);
    EXPECT_EQ(app.aboutLabels[1].Caption(), c.shown);
    EXPECT_EQ(app.aboutLabels[1].Font().size, 23);
    EXPECT_EQ(app.aboutLabels[2].Caption(), "版权所有 Brennick");
    EXPECT_EQ(app.aboutLabels[2].Font().color, 0xAEAEAFu);
    const HWND window = app.aboutWindow->WindowHandle();
    // The window is closed and destroyed before the next case, because a second show while it is
    // open changes nothing.
    app.aboutWindow->Shutdown();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
  }
}

TEST_F(AboutWindowTest, ASecondShowOpensNoSecondWindowAndChangesNothing) {
  App& app = TheApp();
  app.latestVersion = "2.3";
  ShowAboutWindow(app);
  const HWND first = app.aboutWindow->WindowHandle();
  // Both changes come after the first show, so an unchanged caption shows that the open window is
  // reused, not rebuilt.
  app.latestVersion = "9.9";
  app.uiFontName = "宋体";
  ShowAboutWindow(app);
  EXPECT_EQ(app.aboutWindow->WindowHandle(), first);
  EXPECT_EQ(AboutWindows(), std::vector<HWND>{first});
  EXPECT_EQ(app.aboutLabels[1].Caption(), "TovikV2.3");
}

TEST_F(AboutWindowTest, TheBadgeOpensTheContactPageAndTheCrossCloses) {
  App& app = TheApp();
  // Two rounds check that the window reopened after the cross behaves as the first one did.
  for (int round = 0; round < 2; ++round) {
    opened.clear();
    ShowAboutWindow(app);
    const HWND window = app.aboutWindow->WindowHandle();
    ASSERT_TRUE(IsWindow(window)) << round;
    ClickAt(window, 50, 100);   // the background
    ClickAt(window, 220, 60);   // the logo's place
    ClickAt(window, 220, 170);  // the product line
    EXPECT_TRUE(opened.empty()) << round;
    ClickAt(window, 200, 238);  // the badge
    ClickAt(window, 220, 295);  // the company line
    EXPECT_EQ(opened, (std::vector<Text>{"https://example.invalid/contact", "www.example.invalid"}))
        << round;
    EXPECT_TRUE(IsWindowVisible(window));
    ClickAt(window, 420, 25);  // the cross
    // The cross may destroy or only hide the window; either counts as closed, and it must open no
    // further address.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); })) << round;
    EXPECT_EQ(opened.size(), 2u);
  }
}

}  // namespace
}  // namespace tovik::test
