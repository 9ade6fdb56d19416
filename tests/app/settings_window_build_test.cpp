/*
 * Checks what building the settings window produces: the hidden layered top-level window and its
 * shadow, where each control sits, the slider and ringtone menu setup, how the settings file fills
 * the controls, and how the theme colour recolours buttons and menu. Every test starts with
 * BuildWith, which optionally writes the settings file and then builds both windows and the
 * countdown the way the start routine does. The last two tests cover rebuilding after the window
 * is destroyed and freeing the globals while the window is open.
 */
#include <gtest/gtest.h>

#include "app/button_styles.h"
#include "tests/app/settings_window_fixture.h"

namespace tovik::test {
namespace {

// The shadow window's handle is stored as a property on the settings window under this name, so a
// missing property reads back as a null handle.
HWND ShadowOf(HWND window) { return static_cast<HWND>(GetPropA(window, "Morwa.WndShadow")); }

TEST_F(SettingsWindowTest, TheWindowIsAHiddenTopmostLayeredWindowWithAShadow) {
  BuildWith();
  const HWND window = settingsHandle();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));
  char title[32] = {};
  GetWindowTextA(window, title, sizeof(title));
  EXPECT_STREQ(title, "设置");
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
  RECT rect = {}, work = {};
  GetWindowRect(window, &rect);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(rect.right - rect.left, 485);
  EXPECT_EQ(rect.bottom - rect.top, 600);
  // Centred horizontally in the work area; the tolerance of 1 absorbs the odd pixel when the free
  // width does not split evenly.
  EXPECT_NEAR(rect.left - work.left, work.right - rect.right, 1);
  EXPECT_EQ(app().settingsWindow->BackgroundColor(), 0xFFFFFF);
  EXPECT_EQ(app().settingsWindow->BackgroundAlpha(), 255);
  const HWND shadow = ShadowOf(window);
  ASSERT_TRUE(IsWindow(shadow));
  // The shadow is only checked as visible once the settings window is shown.
  app().settingsWindow->Visible(1);
  EXPECT_TRUE(IsWindowVisible(shadow));
  GetWindowRect(shadow, &rect);
  // The shadow is 10 pixels wider than the 485-pixel window it frames.
  EXPECT_EQ(rect.right - rect.left, 485 + 10);
}

// One expected control: a name for the failure trace, an accessor that picks the control out of
// App, its expected rectangle in window coordinates, and its caption, where nullptr skips the
// caption check.
struct Placed {
  const char* name;
  UiElement* (*control)(App&);
  int left, top, width, height;
  const char* caption;
};

TEST_F(SettingsWindowTest, EveryControlSitsWhereTheFormPutsIt) {
  BuildWith();
  // Slots are indexed from 1. The rules have empty captions and heights of 1 or 2.
  const Placed table[] = {
      {"heading", [](App& a) -> UiElement* { return &a.settingsLabels[1]; }, 15, 3, 90, 50, "选项设置"},
      {"heading rule", [](App& a) -> UiElement* { return &a.settingsLabels[2]; }, 0, 50, 485, 2, ""},
      {"theme", [](App& a) -> UiElement* { return &a.settingsLabels[3]; }, 35, 80, 90, 30, "主题设置"},
      {"theme rule", [](App& a) -> UiElement* { return &a.settingsLabels[4]; }, 110, 95, 320, 1, ""},
      {"background", [](App& a) -> UiElement* { return &a.settingsLabels[5]; }, 40, 125, 60, 30, "背景颜色"},
      {"picker 1", [](App& a) -> UiElement* { return &a.settingsColorPickers[1]; }, 100, 125, 80, 30, nullptr},
      {"font", [](App& a) -> UiElement* { return &a.settingsLabels[6]; }, 210, 125, 60, 30, "字体颜色"},
      {"picker 2", [](App& a) -> UiElement* { return &a.settingsColorPickers[2]; }, 270, 125, 80, 30, nullptr},
      {"opacity", [](App& a) -> UiElement* { return &a.settingsLabels[7]; }, 40, 170, 80, 30, nullptr},
      {"slider", [](App& a) -> UiElement* { return &a.settingsSliders[1]; }, 110, 170, 260, 30, nullptr},
      {"topmost", [](App& a) -> UiElement* { return &a.settingsCheckBoxes[6]; }, 40, 230, 300, 30, " 主界面窗口置顶处理"},
      {"frosted", [](App& a) -> UiElement* { return &a.settingsCheckBoxes[1]; }, 40, 265, 300, 30, " 主界面窗口背景毛玻璃效果处理"},
      {"transparent", [](App& a) -> UiElement* { return &a.settingsCheckBoxes[2]; }, 40, 300, 300, 30, " 满屏最大化后，完全透明化主界面窗口"},
      {"controls", [](App& a) -> UiElement* { return &a.settingsCheckBoxes[3]; }, 40, 335, 300, 30, " 鼠标离开主界面后，不显示控制按钮区域版块"},
      {"titles", [](App& a) -> UiElement* { return &a.settingsCheckBoxes[4]; }, 40, 370, 300, 30, " 鼠标离开主界面后，不显示倒计时标题"},
      {"ringtone", [](App& a) -> UiElement* { return &a.settingsLabels[8]; }, 35, 430, 200, 30, "铃声设置"},
      {"ringtone rule", [](App& a) -> UiElement* { return &a.settingsLabels[9]; }, 110, 445, 320, 1, ""},
      {"name label", [](App& a) -> UiElement* { return &a.settingsLabels[10]; }, 40, 475, 60, 30, "铃声名称"},
      {"name box", [](App& a) -> UiElement* { return &a.settingsEditors[2]; }, 100, 475, 196, 30, nullptr},
      {"close", [](App& a) -> UiElement* { return &a.settingsButtons[1]; }, 451, 20, 22, 20, nullptr},
      {"reset", [](App& a) -> UiElement* { return &a.settingsButtons[3]; }, 100, 525, 160, 36, "重置所有参数"},
      {"remind", [](App& a) -> UiElement* { return &a.settingsCheckBoxes[5]; }, 320, 473, 120, 30, " 完成后自动提醒"},
  };
  for (const Placed& row : table) {
    SCOPED_TRACE(row.name);
    UiElement& control = *row.control(app());
    // A control index below 1 means no control was created for the slot, so the geometry reads
    // below would be meaningless.
    ASSERT_GE(control.ControlIndex(), 1);
    // Calling with std::nullopt reads the value instead of setting it.
    EXPECT_EQ(control.Left(std::nullopt), row.left);
    EXPECT_EQ(control.Top(std::nullopt), row.top);
    EXPECT_EQ(control.Width(std::nullopt), row.width);
    EXPECT_EQ(control.Height(std::nullopt), row.height);
    if (row.caption) {
      EXPECT_EQ(control.Caption(), row.caption);
    }
  }
  // The four unused slots and the two carried-only values have no control.
  EXPECT_LT(app().settingsButtons[4].ControlIndex(), 1);
  EXPECT_LT(app().settingsButtons[5].ControlIndex(), 1);
  EXPECT_LT(app().settingsColorPickers[3].ControlIndex(), 1);
  EXPECT_LT(app().settingsEditors[1].ControlIndex(), 1);
}

// The preview and change buttons are children of the name box, so their left values are relative
// to it.
TEST_F(SettingsWindowTest, PreviewAndChangeLiveInsideTheNameBoxAndHideWithIt) {
  BuildWith();
  TextEditor& name = app().settingsEditors[2];
  PushButton& preview = button(SettingsButton::Preview);
  PushButton& change = button(SettingsButton::Change);
  EXPECT_EQ(preview.Caption(), "试听");
  EXPECT_EQ(change.Caption(), "更换");
  EXPECT_EQ(preview.Left(std::nullopt), 110);
  EXPECT_EQ(change.Left(std::nullopt), 151);
  // Host coordinates add the child's own left to the box's: 110 and 151 past the box's left edge,
  // on the same row.
  EXPECT_EQ(preview.HostX(), name.HostX() + 110);
  EXPECT_EQ(change.HostX(), name.HostX() + 151);
  EXPECT_EQ(preview.HostY(), name.HostY());
  app().settingsWindow->Visible(1);
  EXPECT_TRUE(preview.Shown());
  // The cast selects ControlBase's Visible overload. Hiding the box hides both buttons with it.
  static_cast<ControlBase&>(name).Visible(0, 1);
  EXPECT_FALSE(preview.Shown());
  EXPECT_FALSE(change.Shown());
}

TEST_F(SettingsWindowTest, TheSliderRunsFrom1To255InTheThemeColour) {
  BuildWith();
  const SliderFields& slider = app().settingsSliders[1].SliderState();
  EXPECT_EQ(slider.minimum, 1);
  EXPECT_EQ(slider.maximum, 255);
  EXPECT_EQ(slider.seekMode, 0);
  EXPECT_EQ(slider.thumbEdgeColor, 0xFFFFFFu);
  EXPECT_EQ(slider.trackColor, 0xECECECu);
  // The value colour is the theme colour 0xF58453 that SetUp assigns.
  EXPECT_EQ(slider.valueColor, 0xF58453u);
  EXPECT_EQ(slider.thumbWidth, 18);
  EXPECT_EQ(slider.thumbHeight, 18);
  EXPECT_EQ(slider.margin, 0);
}

TEST_F(SettingsWindowTest, TheRingtoneMenuListsFourTonesASeparatorAndImport) {
  BuildWith();
  PopupMenu& menu = app().settingsMenus[1];
  ASSERT_TRUE(IsWindow(menu.WindowHandle()));
  ASSERT_EQ(menu.ItemCount(), 6);
  const char* captions[] = {"铃声 mp3", "人声 mp3", "钢琴1 mp3", "钢琴2 mp3", "", "导入本地"};
  // Menu items are numbered from 1, and item 5 is the separator with an empty caption.
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const PopupMenuItem item = menu.Item(i);
    EXPECT_EQ(item.caption, captions[i - 1]);
    EXPECT_EQ(item.separator, i == 5 ? 1 : 0);
    EXPECT_EQ(item.fontSize, 14);
    EXPECT_EQ(item.fontColor, 0x606060u);
  }
  EXPECT_EQ(menu.borderColor, 0xF58453u);
  EXPECT_EQ(menu.hotColor, 0xF58453u);
}

TEST_F(SettingsWindowTest, AnEmptyFileShowsEveryDefault) {
  BuildWith();
  App& a = app();
  EXPECT_EQ(a.settingsColorPickers[1].Color(), 0xF58453u);
  EXPECT_EQ(a.settingsColorPickers[2].Color(), 0xFFFFFFu);
  // The third picker holds the shadow colour 0x606060 that SetUp assigns, even though it has no
  // control.
  EXPECT_EQ(a.settingsColorPickers[3].Color(), 0x606060u);
  EXPECT_EQ(a.settingsSliders[1].Position(), 200);
  EXPECT_EQ(a.settingsLabels[7].Caption(), "透明度 200");
  EXPECT_EQ(a.settingsEditors[2].Caption(), "钢琴2.mp3");
  // The ringtone path is the data folder plus the default file name shown in the box.
  EXPECT_EQ(a.ringtonePath, folder.path() + "钢琴2.mp3");
  // Default checked states of boxes 1 to 6.
  const int checked[] = {1, 0, 1, 0, 1, 1};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(a.settingsCheckBoxes[i].Checked(), checked[i - 1]) << i;
}

TEST_F(SettingsWindowTest, TheFileFillsTheControls) {
  // Values are stored as COLORREF numbers, 0x00BBGGRR: 255 is 0x0000FF and 65280 is 0x00FF00.
  BuildWith(
      "[cktmd]\r\nzhi=300\r\n[ysz1]\r\nzhi=255\r\n[ysz2]\r\nzhi=65280\r\n"
      "[mp3lj]\r\nzhi=D:\\tones\\一二三四五六七八九.mp3\r\n[mblxg]\r\nzhi=jia\r\n"
      "[szxzk2]\r\nzhi=zhen\r\n[szxzk3]\r\nzhi=jia\r\n[szxzk4]\r\nzhi=zhen\r\n"
      "[wchzdtx]\r\nzhi=jia\r\n[ckzs]\r\nzhi=ZHEN\r\n");
  App& a = app();
  EXPECT_EQ(a.settingsColorPickers[1].Color(), 0x0000FFu);
  EXPECT_EQ(a.settingsColorPickers[2].Color(), 0x00FF00u);
  // The stored opacity of 300 shows as 255, the slider's maximum, and the label follows the
  // slider.
  EXPECT_EQ(a.settingsSliders[1].Position(), 255);
  EXPECT_EQ(a.settingsLabels[7].Caption(), "透明度 255");
  EXPECT_EQ(a.settingsSliders[1].SliderState().valueColor, 0x0000FFu);
  // The box shows the ringtone's file name without its folder or extension, cut to the first eight
  // of its nine characters.
  EXPECT_EQ(a.settingsEditors[2].Caption(), "一二三四五六七八");
  // Each expected state is the opposite of its default in the test above.
  const int checked[] = {0, 1, 0, 1, 0, 0};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(a.settingsCheckBoxes[i].Checked(), checked[i - 1]) << i;
  // The theme reached the main window and came back to colour this one.
  EXPECT_EQ(a.themeColor, 0x0000FFu);
  EXPECT_EQ(button(SettingsButton::ResetAll).Font().color, 0x0000FFu);
  EXPECT_EQ(a.settingsMenus[1].borderColor, 0x0000FFu);
}

TEST_F(SettingsWindowTest, AWhiteThemeFramesTheButtonsInTheDefaultAccent) {
  struct Case {
    COLORREF theme;
    COLORREF resetFace, resetFrame, smallFrame;
  };
  // A white theme leaves the reset face white and frames the reset and small buttons in 0xF58453.
  // Any other theme gives the reset button a 0xFAFAFB face framed in the theme colour, and the
  // small buttons a 0xC0C0C0 frame.
  const Case cases[] = {
      {0xFFFFFF, 0xFFFFFF, 0xF58453, 0xF58453},
      {0x336699, 0xFAFAFB, 0x336699, 0xC0C0C0},
  };
  BuildWith();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    // One build serves both cases: the theme is changed in place and re-applied with
    // ColorSettingsWindow, so the second case also checks recolouring away from white.
    app().themeColor = c.theme;
    ColorSettingsWindow(app());
    const ButtonStyle reset = button(SettingsButton::ResetAll).Style();
    EXPECT_EQ(reset.normal.overlayColor, static_cast<std::int32_t>(c.resetFace));
    EXPECT_EQ(reset.normal.innerBorderColor, static_cast<std::int32_t>(c.resetFrame));
    EXPECT_EQ(reset.normal.overlayAlpha, 200);
    EXPECT_EQ(reset.hover.innerBorderWidth, 1);
    EXPECT_EQ(reset.cornerRadius, 0);
    // The reset caption is drawn in the same colour as its frame.
    EXPECT_EQ(button(SettingsButton::ResetAll).Font().color, c.resetFrame);
    for (SettingsButton small : {SettingsButton::Preview, SettingsButton::Change}) {
      const ButtonStyle style = button(small).Style();
      EXPECT_EQ(style.normal.overlayColor, 0xFAFAFB);
      EXPECT_EQ(style.normal.innerBorderColor, static_cast<std::int32_t>(c.smallFrame));
    }
    // The menu takes the theme colour as it is, white included.
    EXPECT_EQ(app().settingsMenus[1].borderColor, c.theme);
    EXPECT_EQ(app().settingsMenus[1].hotColor, c.theme);
  }
}

TEST_F(SettingsWindowTest, ABuildAfterTheWindowWasDestroyedReloadsTheFile) {
  // The file holds opacity 150 and a checked hide-titles box; the in-memory changes below
  // contradict both.
  BuildWith("[cktmd]\r\nzhi=150\r\n[szxzk4]\r\nzhi=zhen\r\n");
  app().settingsSliders[1].Position(60);
  box(SettingsCheckBox::HideTitlesOnLeave).Checked(0, 1);
  DestroyWindow(settingsHandle());
  // HasWindow returning 0 shows the object noticed the destruction, which is what lets the next
  // build create a fresh window.
  ASSERT_EQ(app().settingsWindow->HasWindow(), 0);
  BuildSettingsWindow(app());
  ASSERT_TRUE(IsWindow(settingsHandle()));
  EXPECT_FALSE(IsWindowVisible(settingsHandle()));
  // The rebuild discards the unsaved slider value of 60 and the unchecked box, and reads 150 and
  // the checked state back from the file.
  EXPECT_EQ(app().settingsSliders[1].Position(), 150);
  EXPECT_EQ(app().settingsLabels[7].Caption(), "透明度 150");
  EXPECT_EQ(box(SettingsCheckBox::HideTitlesOnLeave).Checked(), 1);
  EXPECT_EQ(app().settingsMenus[1].ItemCount(), 6);
  // The handlers find the new controls.
  EXPECT_NE(Press(SettingsButton::Preview), 0);
  // Plays counts "play Tovik" entries in the recording device's log, so exactly one playback
  // reached it through the rebuilt button.
  EXPECT_EQ(Plays(), 1);
}

TEST_F(SettingsWindowTest, ReleasingTheGlobalsWithTheWindowOpenLeavesNoWindow) {
  BuildWith();
  app().settingsWindow->Visible(1);
  const HWND window = settingsHandle();
  const HWND menu = app().settingsMenus[1].WindowHandle();
  // Freeing the globals destroys the settings window and its menu window even while the settings
  // window is visible.
  FreeGlobals();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(menu));
}

}  // namespace
}  // namespace tovik::test
