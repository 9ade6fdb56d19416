/*
 * Drives the countdown through the real main window. The fixture points the settings file and data
 * folder at a scratch folder, writes a preset of 00:02:05, installs the countdown handlers, builds
 * the window and the countdown, and loads the presets. Tests then send mouse clicks or call the
 * focus and padding handlers with a control index. They read back the captions, tip texts,
 * visibility, positions and font sizes of the app's controls.
 */
#include "app/countdown_app.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/main_layout.h"
#include "app/settings_sync.h"
#include "app/theme.h"
#include "tests/app/app_fixture.h"
#include "tests/support/files.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// The countdown on a built main window, driven by the window's own messages.
class CountdownAppTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    App& app = TheApp();
    // The settings file lives in the scratch folder, so each test starts from its own preset, and
    // the folder removes the file afterwards.
    app.settingsFilePath = folder.path() + "pemor.dll";
    app.dataFolder = folder.path();
    // The reminder is off and the window is not kept on top during these runs.
    app.settings.ringAtEnd = false;
    app.settings.topmost = false;
    // ASSERT stops SetUp if the preset cannot be written, because every test below expects
    // 00:02:05 in the boxes.
    ASSERT_TRUE(WritePresetTime(app.File(), {"00", "02", "05"}));
    InstallCountdownHandlers(*app.mainWindow);
    BuildMainWindow(app);
    BuildCountdown(app);
    LoadPresetTime(app);  // the presets into the boxes and the engine, and the theme
    window = app.mainWindow->WindowHandle();
  }
  // Joins the three digit boxes, editors 3 to 5, as hh:mm:ss; before a start this gives 00:02:05.
  Text Digits() {
    App& app = TheApp();
    return app.mainEditors[3].Caption() + ":" + app.mainEditors[4].Caption() + ":" +
           app.mainEditors[5].Caption();
  }

  ScratchFolder folder;
  HWND window = nullptr;
  // The client points where the clicks land on the start button and on the reset link.
  static constexpr POINT kStart = {450, 480};
  static constexpr POINT kReset = {378, 480};
};

TEST_F(CountdownAppTest, ClicksStartPauseAndResetTheCountdown) {
  App& app = TheApp();
  ClickAt(window, kStart.x, kStart.y);
  EXPECT_EQ(app.mainButtons[2].TipText(), "暂停");
  // Counting has begun once the digits are below the start; under load a tick may be missed
  // by the poll, so no single value is waited for.
  EXPECT_TRUE(PumpUntil(
      [&] {
        const Text shown = Digits();
        // The comparison works as a string comparison because both sides are eight fixed-width
        // characters: 00:02:04 sorts below 00:02:05, and anything of another length is rejected
        // first.
        return shown.size() == 8 && shown >= "00:00:00" && shown < "00:02:05";
      },
      30000))
      << Digits();
  ClickAt(window, kStart.x, kStart.y);
  EXPECT_EQ(app.mainButtons[2].TipText(), "继续");
  EXPECT_EQ(app.countdownPaused, 1);
  // Reset puts back the preset 00:02:05 and the start word, and the reminder link returns to its
  // idle text.
  ClickAt(window, kReset.x, kReset.y);
  EXPECT_EQ(app.mainButtons[2].TipText(), "启动");
  EXPECT_EQ(Digits(), "00:02:05");
  EXPECT_EQ(app.mainLinkLabels[2].Caption(), "提醒");
}

TEST_F(CountdownAppTest, FocusOnADigitBoxShowsTheChangeTimeButtonInItsPlace) {
  App& app = TheApp();
  ASSERT_FALSE(app.mainButtons[1].Visible(std::nullopt));
  // Called directly with the minutes box's control index rather than through a focus message.
  OnTimeDigitFocus(window, app.mainEditors[4].ControlIndex());
  EXPECT_TRUE(app.mainButtons[1].Visible(std::nullopt));
  // The button must sit exactly where the layout places it for a 900 by 600 client area.
  const Placement at = ComputeMainLayout(900, 600).changeTimeButton;
  EXPECT_EQ(app.mainButtons[1].Left(std::nullopt), at.left);
  EXPECT_EQ(app.mainButtons[1].Top(std::nullopt), at.top);
  app.mainEditors[4].Caption("7");
  // Padding turns a one-digit entry into two digits, 7 into 07, and also hides the change-time
  // button again.
  PadTimeDigit(window, app.mainEditors[4].ControlIndex());
  EXPECT_EQ(app.mainEditors[4].Caption(), "07");
  EXPECT_FALSE(app.mainButtons[1].Visible(std::nullopt));
}

TEST_F(CountdownAppTest, ThreeHourDigitsFitTheBoxThroughRedAndResizes) {
  App& app = TheApp();
  AppCountdownView view(app);
  // Three hour digits drop the hours box to font size 66 while the other boxes keep 100. Turning
  // the digits red and laying out again must both keep the 66, and two digits restore 100.
  view.SetDigitText(DigitBox::Hours, "100");
  EXPECT_EQ(app.mainEditors[3].Caption(), "100");
  EXPECT_EQ(app.mainEditors[3].Font().size, 66);
  EXPECT_EQ(app.mainEditors[4].Font().size, 100);
  view.SetDigitsRed(true);
  EXPECT_EQ(app.mainEditors[3].Font().size, 66);
  LayoutMainWindow(window, 900, 600);
  EXPECT_EQ(app.mainEditors[3].Font().size, 66);
  view.SetDigitText(DigitBox::Hours, "99");
  EXPECT_EQ(app.mainEditors[3].Font().size, 100);
}

}  // namespace
}  // namespace tovik::test
