/*
 * Exercises the settings window through its fixture. Each SettingsWindowTest case builds the app
 * with BuildWith, optionally from given settings-file text, and drives sliders, colour pickers,
 * check boxes, buttons and the ringtone menu through the handlers the window exposes. It then
 * checks the main window, control captions, recorded calls and the settings file. Some cases hook
 * the file-wait callback, a thread timer or the file-chooser routine through file-scope globals,
 * so a user action can happen while a save waits or a dialog is open. The OpenFileDialog cases run
 * the real dialog, answered by a thread timer that posts OK or Cancel to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "app/open_file_dialog.h"
#include "tests/app/settings_window_fixture.h"
#include "tests/support/gui.h"

namespace tovik::test {
namespace {

// True when the extended style carries the topmost flag, so the window sits in the topmost z-order
// band.
bool IsTopmost(HWND window) {
  return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Simulates the end of a drag: the handler gets the slider's own control index and the new
// position, and a nonzero return means it handled the change.
TEST_F(SettingsWindowTest, TheOpacitySliderAppliesItsPositionAndNamesIt) {
  BuildWith();
  Slider& slider = app().settingsSliders[1];
  slider.Position(120);  // as a drag leaves it
  EXPECT_NE(OnOpacityChanged(settingsHandle(), slider.ControlIndex(), 120), 0);
  // It reaches the screen once the program is idle again.
  EXPECT_TRUE(PumpUntil([&] { return app().settingsWindow->Opacity().timer == 0; }));
  // Once the timer is cleared, the main window's alpha, the label caption and the in-memory
  // setting all show 120.
  EXPECT_EQ(app().mainWindow->BackgroundAlpha(), 120);
  EXPECT_EQ(app().settingsLabels[7].Caption(), "透明度 120");
  EXPECT_EQ(app().settings.opacity, 120);
  // Another control's index changes nothing.
  slider.Position(90);
  // Passing the label's index instead of the slider's must be ignored, so no timer is armed and
  // the earlier 120 stays everywhere.
  OnOpacityChanged(settingsHandle(), app().settingsLabels[7].ControlIndex(), 90);
  EXPECT_EQ(app().settingsWindow->Opacity().timer, 0u);
  EXPECT_EQ(app().mainWindow->BackgroundAlpha(), 120);
  EXPECT_EQ(app().settingsLabels[7].Caption(), "透明度 120");
}

// Setting the position directly stands in for a key or wheel move, which reaches no handler, so
// the alpha and label keep the default 200.
TEST_F(SettingsWindowTest, AKeyboardMoveOfTheSliderIsOnlySavedAtExit) {
  BuildWith();
  app().settingsSliders[1].Position(77);  // no handler runs for keys and the wheel
  EXPECT_EQ(app().mainWindow->BackgroundAlpha(), 200);
  EXPECT_EQ(app().settingsLabels[7].Caption(), "透明度 200");
  // SaveSettings reads the slider's position itself, so "cktmd" gets 77 even though nothing was
  // applied live.
  SaveSettings(app());
  EXPECT_EQ(FileValue("cktmd"), "77");
}

TEST_F(SettingsWindowTest, ColoursChangeTheThemeLive) {
  BuildWith();
  // Picker 1 sets the theme (background) colour and picker 2 the font colour.
  ColorPicker& background = app().settingsColorPickers[1];
  ColorPicker& font = app().settingsColorPickers[2];
  background.Color(0x204080);
  // A background change spreads at once to themeColor, the main window, the slider's value colour
  // and the reset-all button's font.
  EXPECT_NE(OnColorChanged(settingsHandle(), background.ControlIndex(), 0x204080), 0);
  EXPECT_EQ(app().themeColor, 0x204080u);
  EXPECT_EQ(app().mainWindow->BackgroundColor(), 0x204080);
  EXPECT_EQ(app().settingsSliders[1].SliderState().valueColor, 0x204080u);
  EXPECT_EQ(button(SettingsButton::ResetAll).Font().color, 0x204080u);

  // A font colour change sets themeFontColor only; themeColor stays 0x204080.
  font.Color(0x00FFFF);
  OnColorChanged(settingsHandle(), font.ControlIndex(), 0x00FFFF);
  EXPECT_EQ(app().themeFontColor, 0x00FFFFu);
  EXPECT_EQ(app().themeColor, 0x204080u);
  // Only the background colour colours the slider.
  EXPECT_EQ(app().settingsSliders[1].SliderState().valueColor, 0x204080u);

  // The same colour in the font picker sets the slider to the colour it already has.
  font.Color(0x204080);
  OnColorChanged(settingsHandle(), font.ControlIndex(), 0x204080);
  EXPECT_EQ(app().settingsSliders[1].SliderState().valueColor, 0x204080u);
  EXPECT_EQ(app().themeFontColor, 0x204080u);
}

// Unlike the other boxes, the topmost box writes its own section as soon as it is clicked.
TEST_F(SettingsWindowTest, TopmostIsWrittenAndAppliedAtOnce) {
  BuildWith();
  const HWND main = app().mainWindow->WindowHandle();
  ASSERT_TRUE(IsTopmost(main));  // the default "ckzs" is on
  // The default comes from the section's absence; building writes nothing.
  EXPECT_FALSE(FileHas("ckzs"));
  // The first click untoggles the default, writes "jia" and drops the topmost style in one step;
  // the second writes "zhen" and restores it.
  EXPECT_NE(Click(SettingsCheckBox::Topmost), 0);
  EXPECT_EQ(FileValue("ckzs"), "jia");
  EXPECT_FALSE(IsTopmost(main));
  Click(SettingsCheckBox::Topmost);
  EXPECT_EQ(FileValue("ckzs"), "zhen");
  EXPECT_TRUE(IsTopmost(main));
  // Nothing else reached the file.
  EXPECT_FALSE(FileHas("cktmd"));
  EXPECT_FALSE(FileHas("mblxg"));
}

// A read-only settings file makes the topmost write fail, yet the window change is still applied.
TEST_F(SettingsWindowTest, ATopmostChangeTheFileCannotTakeIsAppliedAndSaysSo) {
  BuildWith();
  const HWND main = app().mainWindow->WindowHandle();
  ASSERT_TRUE(IsTopmost(main));
  const Text file = folder.path() + "pemor.dll";
  // Asserted, because without the read-only attribute the write would succeed and the rest would
  // test nothing.
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
  Click(SettingsCheckBox::Topmost);
  EXPECT_FALSE(IsTopmost(main));
  // Exactly one notice, the not-saved one, and settingsSavable is cleared.
  EXPECT_EQ(Calls().notices, std::vector<Text>{kSettingsNotSavedNotice});
  EXPECT_FALSE(app().settingsSavable);
  EXPECT_FALSE(FileHas("ckzs"));
  // Puts the attribute back so the file is writable again after the test.
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The wait of a save that finds the settings file held by another program: the user closes
// the main window during it, then the other program lets the file go.
HWND g_mainToClose = nullptr;
// Opened below with share mode 0, so every other open of the settings file fails until this handle
// is closed.
HANDLE g_heldFile = INVALID_HANDLE_VALUE;

// Serves as the save's wait callback: it closes the main window first, then releases the file, so
// the save can finish after the exit was asked for.
void CloseTheMainWindowThenRelease(DWORD) {
  // std::exchange clears each global before acting, so a wait called more than once closes the
  // window and the handle only once.
  if (const HWND main = std::exchange(g_mainToClose, nullptr)) SendMessageA(main, WM_CLOSE, 0, 0);
  if (g_heldFile != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(g_heldFile, INVALID_HANDLE_VALUE));
}

TEST_F(SettingsWindowTest, AnExitAskedForWhileTheTopmostSaveWaitsLandsWithItAndSaysNothing) {
  // Starts with topmost on and opacity 150, so the final file values must differ from these.
  BuildWith("[ckzs]\r\nzhi=zhen\r\n[cktmd]\r\nzhi=150\r\n");
  // Unsaved state that only the exit's save can write: slider 77 and the two main editors'
  // captions.
  app().settingsSliders[1].Position(77);
  app().mainEditors[1].Caption("我的标题XYZ");
  app().mainEditors[2].Caption("第二行");
  const HWND main = app().mainWindow->WindowHandle();
  g_heldFile = CreateFileA(app().settingsFilePath.c_str(), GENERIC_READ, 0, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(g_heldFile, INVALID_HANDLE_VALUE);
  g_mainToClose = main;
  // The topmost box's write, with the program's state but this wait.
  const SettingsFile file(app().settingsFilePath,
                          {.wait = &CloseTheMainWindowThenRelease,
                           .startState = &app().settingsFileState,
                           .writes = &app().settingsWrites});
  // Writes topmost off; the first attempt meets the held file, so the wait runs, asks for the exit
  // and then releases the file.
  const bool written = WriteTopmost(file, false);
  // The wait cleared g_mainToClose, so a null here proves it ran.
  EXPECT_EQ(g_mainToClose, nullptr) << "the wait never ran";
  EXPECT_TRUE(written);
  EXPECT_FALSE(IsWindowVisible(main)) << "the exit ran";
  MSG quit;
  // The exit posts WM_QUIT to this thread; removing it here also keeps it from ending later tests'
  // loops.
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the program ends";
  const struct {
    const char* section;
    const char* value;
  } expected[] = {{"ckzs", "jia"}, {"cktmd", "77"}, {"btwb1", "我的标题XYZ"}, {"btwb2", "第二行"}};
  for (const auto& e : expected) EXPECT_EQ(FileValue(e.section), e.value) << e.section;
  // Still true, so the delayed write did not count as a failure.
  EXPECT_TRUE(app().settingsSavable) << "a failure was reported";
}

// The user clicks the topmost box again while its first click's save waits for the held file:
// the window, the box and the file all end with the second click's state.
std::function<void()> g_duringTheTopmostSave;

// A thread timer callback that kills its own timer first, so it fires once.
void CALLBACK RunDuringTheTopmostSave(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  // std::exchange empties the hook before calling it, so a re-entrant tick finds nothing to run.
  if (g_duringTheTopmostSave) std::exchange(g_duringTheTopmostSave, nullptr)();
}

TEST_F(SettingsWindowTest, ASecondTopmostClickDuringTheFirstsSaveIsTheOneThatStays) {
  // Starts not topmost, so the first click turns topmost on and the second turns it off again.
  BuildWith("[ckzs]\r\nzhi=jia\r\n");
  const HWND main = app().mainWindow->WindowHandle();
  ASSERT_FALSE(IsTopmost(main));
  HANDLE held = CreateFileA(app().settingsFilePath.c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  bool secondClicked = false;
  // The second click comes first, then the file is released so the first click's write can finish
  // after it.
  g_duringTheTopmostSave = [&] {
    Click(SettingsCheckBox::Topmost);
    secondClicked = true;
    CloseHandle(held);
  };
  // Fires in the first save's wait: nothing else runs messages before it.
  ASSERT_NE(SetTimer(nullptr, 0, 10, &RunDuringTheTopmostSave), 0u);
  // This click ticks the box, applies topmost and starts the write, which waits on the held file
  // while the timer fires the second click.
  Click(SettingsCheckBox::Topmost);
  ASSERT_TRUE(secondClicked) << "the first click's save did not wait";
  // Two clicks leave the box clear, the file at "jia" and the window not topmost, so the first
  // write did not reapply its own state after the second.
  EXPECT_FALSE(box(SettingsCheckBox::Topmost).Checked());
  EXPECT_EQ(FileValue("ckzs"), "jia");
  EXPECT_FALSE(IsTopmost(main)) << "the first click put the window on top again";
  // A save that waited and then succeeded reports nothing.
  EXPECT_TRUE(Calls().notices.empty());
}

// Turning frosted glass off only records the setting and shows one notice; turning it back on
// shows none.
TEST_F(SettingsWindowTest, FrostedGlassOffOnlyTellsTheUser) {
  BuildWith();
  Click(SettingsCheckBox::FrostedGlass);
  ASSERT_EQ(Calls().notices.size(), 1u);
  EXPECT_EQ(Calls().notices[0], "毛玻璃效果已取消，重启生效");
  EXPECT_FALSE(app().settings.frostedGlass);
  Click(SettingsCheckBox::FrostedGlass);
  EXPECT_EQ(Calls().notices.size(), 1u);
  EXPECT_TRUE(app().settings.frostedGlass);
}

// With the option on, the main window turns see-through only when it is wider than 900 pixels.
TEST_F(SettingsWindowTest, TransparentWhenMaximisedWaitsForAWideWindow) {
  BuildWith();
  MainWindow& main = *app().mainWindow;
  // Set without a handler, so 150 reaches the main window only if the option's off path reads the
  // slider itself.
  app().settingsSliders[1].Position(150);
  Click(SettingsCheckBox::TransparentWhenMaximized);  // on, at 900 wide: nothing now
  EXPECT_EQ(main.BackgroundAlpha(), 200);
  EXPECT_TRUE(app().settings.transparentWhenMaximized);
  Click(SettingsCheckBox::TransparentWhenMaximized);  // off: the slider's opacity
  EXPECT_EQ(main.BackgroundAlpha(), 150);
  // Makes the window 1000 wide, past the 900 threshold, so the next click takes the wide path.
  SetWindowPos(main.WindowHandle(), nullptr, 0, 0, 1000, 650, SWP_NOZORDER | SWP_NOMOVE);
  ASSERT_GT(main.Width(), 900);
  Click(SettingsCheckBox::TransparentWhenMaximized);
  // Wide and on gives alpha 1 with the theme colour as background.
  EXPECT_EQ(main.BackgroundAlpha(), 1);
  EXPECT_EQ(main.BackgroundColor(), static_cast<std::int32_t>(app().themeColor));
}

TEST_F(SettingsWindowTest, TheLeaveOptionsShowAndHideThePanelsAtOnce) {
  BuildWith();
  // Turning hiding off records true for the control bar and turning it back on records false,
  // giving {true, false}.
  Click(SettingsCheckBox::HideControlsOnLeave);  // on by default: now off
  Click(SettingsCheckBox::HideControlsOnLeave);
  EXPECT_EQ(Calls().controlBar, (std::vector<bool>{true, false}));
  // Turning title hiding on records false for the titles at once.
  Click(SettingsCheckBox::HideTitlesOnLeave);  // off by default: now on
  EXPECT_EQ(Calls().titles, (std::vector<bool>{false}));
  EXPECT_TRUE(app().settings.hideTitlesOnLeave);
  // Clearing the remind box clears ringAtEnd without a notice.
  Click(SettingsCheckBox::RemindWhenFinished);
  EXPECT_FALSE(app().settings.ringAtEnd);
  EXPECT_TRUE(Calls().notices.empty());
}

TEST_F(SettingsWindowTest, TheMenuPicksABuiltInToneAndStopsThePreview) {
  BuildWith();
  const char* files[] = {"铃声.mp3", "人声.mp3", "钢琴1.mp3", "钢琴2.mp3"};
  // Menu items 1 to 4 map in order to the four built-in files in the program's folder.
  for (int item = 1; item <= 4; ++item) {
    SCOPED_TRACE(item);
    // A preview is started each time because choosing a tone must stop it.
    Press(SettingsButton::Preview);
    ASSERT_EQ(sound.PlayingPath(kAlias), app().ringtonePath);
    Choose(static_cast<RingtoneMenuItem>(item));
    EXPECT_EQ(app().ringtonePath, folder.path() + files[item - 1]);
    EXPECT_EQ(app().settingsEditors[2].Caption(), files[item - 1]);
    EXPECT_TRUE(sound.open.empty());
    EXPECT_EQ(PreviewText(), "试听");
    // The link on the main window keeps its text until it is pressed.
    EXPECT_EQ(LinkText(), "停止");
  }
  // Built-in choices never open the file dialog.
  EXPECT_TRUE(Calls().dialogs.empty());
  // Pressed, the link reading "停止" only puts both texts back.
  const long plays = Plays();
  // While the link reads "停止" and nothing plays, a press only resets both captions; the play count
  // stays the same.
  app().countdown->Engine().OnMainButtonDown(MainControl::ReminderLink);
  EXPECT_EQ(Plays(), plays);
  EXPECT_EQ(LinkText(), "提醒");
  EXPECT_EQ(PreviewText(), "试听");
}

TEST_F(SettingsWindowTest, ImportTakesTheChosenFileAndKeepsTheOldOneOnCancel) {
  BuildWith();
  Choose(RingtoneMenuItem::Voice);
  // An empty chosen file makes the dialog stand in cancel.
  Calls().chosenFile = "";
  Choose(RingtoneMenuItem::ImportLocal);
  ASSERT_EQ(Calls().dialogs.size(), 1u);
  // The options the window passed to the dialog, recorded by the fixture.
  const OpenFileDialogOptions& asked = Calls().dialogs[0];
  EXPECT_EQ(asked.owner, settingsHandle());
  EXPECT_EQ(asked.title, "铃声选择");
  EXPECT_EQ(asked.filter, "所有文件(*.mp3)|*.MP3|所有文件(*.*)|*.*");
  ASSERT_FALSE(asked.initialFolder.empty());
  // The initial folder ends in a backslash.
  EXPECT_EQ(asked.initialFolder.back(), '\\');
  // The cancelled import keeps the earlier Voice choice and its caption.
  EXPECT_EQ(app().ringtonePath, folder.path() + "人声.mp3");
  EXPECT_EQ(app().settingsEditors[2].Caption(), "人声.mp3");

  Calls().chosenFile = "E:\\music\\morning bells long.mp3";
  Choose(RingtoneMenuItem::ImportLocal);
  EXPECT_EQ(app().ringtonePath, "E:\\music\\morning bells long.mp3");
  // The name box shows only "morning ", a shortened name, while the full path is kept and saved
  // unchanged.
  EXPECT_EQ(app().settingsEditors[2].Caption(), "morning ");
  SaveSettings(app());
  EXPECT_EQ(FileValue("mp3lj"), "E:\\music\\morning bells long.mp3");
}

// A dialog that, while it is up, has the user pick from the ringtone menu again.
int g_nestedDialogs = 0;
// Stands in for the file chooser and, while it is open, sends two ringtone menu picks that must
// both be ignored.
Text ChooseAgainWhileOpen(const OpenFileDialogOptions&) {
  // Only the first dialog asks again, so a second one is counted rather than recursing.
  if (++g_nestedDialogs > 1) return {};
  App& app = TheApp();
  // The window's ChoosingFile flag is raised for as long as the dialog is open.
  EXPECT_TRUE(app.settingsWindow->ChoosingFile());
  OnRingtoneMenu(app.settingsMenus[1].WindowHandle(),
                 static_cast<INT_PTR>(RingtoneMenuItem::ImportLocal));
  OnRingtoneMenu(app.settingsMenus[1].WindowHandle(), static_cast<INT_PTR>(RingtoneMenuItem::Voice));
  // This answer must be the one that stays, not the nested Voice pick.
  return "E:\\tones\\chosen.mp3";
}

TEST_F(SettingsWindowTest, WhileTheFileDialogIsUpTheMenuChoosesNothing) {
  BuildWith();
  // Swaps only the chooseFile routine and leaves the window's other routines as they were.
  SettingsWindowRoutines routines = app().settingsWindow->Routines();
  routines.chooseFile = &ChooseAgainWhileOpen;
  app().settingsWindow->SetRoutines(routines);
  g_nestedDialogs = 0;
  Choose(RingtoneMenuItem::ImportLocal);
  // A count of 1 means the nested import opened no second dialog.
  EXPECT_EQ(g_nestedDialogs, 1);
  // The Voice pick made during the dialog was dropped, and the flag is lowered after it returns.
  EXPECT_EQ(app().ringtonePath, "E:\\tones\\chosen.mp3");
  EXPECT_FALSE(app().settingsWindow->ChoosingFile());
  // Closed, the menu chooses again.
  Choose(RingtoneMenuItem::Voice);
  EXPECT_EQ(app().ringtonePath, folder.path() + "人声.mp3");
}

TEST_F(SettingsWindowTest, TheSeparatorAndOtherMenusChangeNothing) {
  BuildWith();
  const Text before = app().ringtonePath;
  Press(SettingsButton::Preview);
  // Called with the settings window's handle rather than the menu's, so the handler ignores the
  // item.
  OnRingtoneMenu(settingsHandle(), static_cast<INT_PTR>(RingtoneMenuItem::Bell));
  EXPECT_EQ(app().ringtonePath, before);
  EXPECT_EQ(sound.PlayingPath(kAlias), before) << "another menu's click stops nothing";
  // The separator leaves the path alone but still stops the preview.
  Choose(RingtoneMenuItem::Separator);
  EXPECT_EQ(app().ringtonePath, before);
  EXPECT_TRUE(sound.open.empty()) << "the separator's click stopped the sound";
}

TEST_F(SettingsWindowTest, PreviewStartsAndStopsMirroredOnTheMainLink) {
  BuildWith();
  // A nonzero return means the press was handled; the play starts on the current ringtone path.
  EXPECT_NE(Press(SettingsButton::Preview), 0);
  EXPECT_EQ(sound.PlayingPath(kAlias), app().ringtonePath);
  EXPECT_EQ(PreviewText(), "停止");
  EXPECT_EQ(LinkText(), "停止");
  Press(SettingsButton::Preview);
  // Plays counts starts only, so stopping leaves it at 1.
  EXPECT_EQ(Plays(), 1);
  EXPECT_TRUE(sound.open.empty());
  EXPECT_EQ(PreviewText(), "试听");
  EXPECT_EQ(LinkText(), "提醒");
  // The link, put back by the preview, plays at its next press.
  app().countdown->Engine().OnMainButtonDown(MainControl::ReminderLink);
  EXPECT_EQ(Plays(), 2);
  EXPECT_EQ(PreviewText(), "停止");
  EXPECT_EQ(LinkText(), "停止");
}

TEST_F(SettingsWindowTest, ThePreviewEndsOnItsOwnWithBothTexts) {
  BuildWith();
  Press(SettingsButton::Preview);
  // Timer id 3 on the main window is the ringtone end check; while the sound plays, the captions
  // stay on "停止".
  OnRingtoneTimer(app().mainWindow->WindowHandle(), WM_TIMER, 3, 0);
  EXPECT_EQ(PreviewText(), "停止") << "still playing";
  // Marks the sound as finished in the fake player, so the next check sees the end.
  sound.Finish(kAlias);
  OnRingtoneTimer(app().mainWindow->WindowHandle(), WM_TIMER, 3, 0);
  EXPECT_EQ(PreviewText(), "试听");
  EXPECT_EQ(LinkText(), "提醒");
  EXPECT_TRUE(sound.open.empty());
}

// A broken ringtone is heard to be broken: nothing sounds, not even the built-in tone, and the
// texts go back at the first end check.
TEST_F(SettingsWindowTest, PreviewOfABrokenRingtoneIsSilentAndGoesBackAtTheFirstCheck) {
  // "missing" makes the file unplayable, and "plays nothing" opens it but decodes nothing; both
  // must end silently.
  const struct {
    const char* name;
    bool missing;
  } cases[] = {{"missing", true}, {"plays nothing", false}};
  BuildWith();
  app().ringtonePath = folder.path() + "broken.mp3";
  // Another built-in tone, which must never be tried in place of the broken one.
  const Text fallback = folder.path() + "钢琴2.mp3";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the fake player's log and failure sets so each case starts fresh.
    sound.log.clear();
    sound.unplayable.clear();
    sound.undecodable.clear();
    (c.missing ? sound.unplayable : sound.undecodable).insert(app().ringtonePath);
    Press(SettingsButton::Preview);
    EXPECT_EQ(PreviewText(), "停止");
    EXPECT_EQ(LinkText(), "停止");
    // The first end check already finds nothing playing and resets both captions.
    OnRingtoneTimer(app().mainWindow->WindowHandle(), WM_TIMER, 3, 0);
    EXPECT_EQ(PreviewText(), "试听");
    EXPECT_EQ(LinkText(), "提醒");
    EXPECT_TRUE(sound.open.empty());
    // No command sent to the player names the fallback tone or is "alert".
    for (const Text& command : sound.log) {
      EXPECT_EQ(command.find(fallback), Text::npos) << command;
      EXPECT_NE(command, "alert");
    }
  }
}

TEST_F(SettingsWindowTest, PreviewWhileTheEndRingsOnlyStopsIt) {
  BuildWith();
  // The countdown's own ring already set the preview caption to "停止".
  app().countdown->Engine().PlayReminder({.neverSilent = true});  // the countdown's ringing
  ASSERT_EQ(PreviewText(), "停止");
  // The press stops the ring without starting a preview, so the play count stays 1.
  Press(SettingsButton::Preview);
  EXPECT_EQ(Plays(), 1);
  EXPECT_TRUE(sound.open.empty());
  EXPECT_EQ(PreviewText(), "试听");
  EXPECT_EQ(LinkText(), "提醒");
}

TEST_F(SettingsWindowTest, PreviewWithAnEmptyNameDoesNothing) {
  BuildWith();
  // An empty name box makes the press play nothing and leaves both captions as they were.
  app().settingsEditors[2].Caption(Text(""));
  Press(SettingsButton::Preview);
  EXPECT_EQ(Plays(), 0);
  EXPECT_EQ(PreviewText(), "试听");
  EXPECT_EQ(LinkText(), "提醒");
}

TEST_F(SettingsWindowTest, CloseHidesStopsTheSoundAndSavesNothing) {
  BuildWith();
  app().settingsWindow->Visible(1);
  Press(SettingsButton::Preview);
  app().settingsSliders[1].Position(33);
  // Close hides the window without destroying it and stops the sound.
  EXPECT_NE(Press(SettingsButton::Close), 0);
  EXPECT_FALSE(IsWindowVisible(settingsHandle()));
  EXPECT_TRUE(IsWindow(settingsHandle()));
  EXPECT_TRUE(sound.open.empty());
  // Both texts keep "停止" until one of them is pressed; that press only stops.
  EXPECT_EQ(PreviewText(), "停止");
  EXPECT_EQ(LinkText(), "停止");
  // After the close, the first preview press only resets the captions; it starts no new play.
  Press(SettingsButton::Preview);
  EXPECT_EQ(Plays(), 1);
  EXPECT_EQ(PreviewText(), "试听");
  EXPECT_EQ(LinkText(), "提醒");
  // Close saved nothing: "cktmd" is still absent and the slider keeps 33 only in the control.
  EXPECT_FALSE(FileHas("cktmd"));
  EXPECT_EQ(app().settingsSliders[1].Position(), 33);
}

TEST_F(SettingsWindowTest, ResetAllFromAWhiteThemeKeepsTheTopmostBox) {
  // A white theme with every option moved away from its default, so each reset is visible.
  BuildWith(
      "[ysz1]\r\nzhi=16777215\r\n[ysz2]\r\nzhi=0\r\n[bqztys]\r\nzhi=1\r\n[bqztdx]\r\nzhi=30\r\n"
      "[cktmd]\r\nzhi=90\r\n[mblxg]\r\nzhi=jia\r\n[szxzk2]\r\nzhi=zhen\r\n[szxzk3]\r\nzhi=jia\r\n"
      "[szxzk4]\r\nzhi=zhen\r\n[wchzdtx]\r\nzhi=jia\r\n[ckzs]\r\nzhi=jia\r\n");
  App& a = app();
  ASSERT_EQ(a.themeColor, 0xFFFFFFu);
  // Kept so the last check can show that resetting writes nothing to the file.
  const Bytes fileBefore = ReadWholeFile(a.settingsFilePath);
  Press(SettingsButton::Preview);
  const Text playing = a.ringtonePath;
  Press(SettingsButton::ResetAll);
  // Reset-all leaves a playing preview running.
  EXPECT_EQ(sound.PlayingPath(kAlias), playing) << "a playing sound is left as it is";
  EXPECT_EQ(a.themeColor, 0xF58453u);
  EXPECT_EQ(a.ringtonePath, folder.path() + "钢琴1.mp3");
  EXPECT_EQ(a.settingsEditors[2].Caption(), "钢琴1.mp3");
  EXPECT_EQ(a.settingsColorPickers[1].Color(), 0xF58453u);
  EXPECT_EQ(a.settingsColorPickers[2].Color(), 0xFFFFFFu);
  EXPECT_EQ(a.settingsColorPickers[3].Color(), 0x606060u);
  EXPECT_EQ(a.settingsEditors[1].Caption(), "16");
  EXPECT_EQ(a.settingsSliders[1].Position(), 200);
  EXPECT_EQ(a.settingsSliders[1].SliderState().valueColor, 0xF58453u);
  EXPECT_EQ(a.settingsLabels[7].Caption(), "透明度 200");
  // 1, 2 and 5 reset; 3, 4 and the topmost box as they were.
  const int checked[] = {1, 0, 0, 1, 1, 0};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(a.settingsCheckBoxes[i].Checked(), checked[i - 1]) << i;
  EXPECT_EQ(a.mainWindow->BackgroundColor(), 0xF58453);
  EXPECT_EQ(a.mainWindow->BackgroundAlpha(), 200);
  EXPECT_EQ(button(SettingsButton::ResetAll).Font().color, 0xF58453u);
  // The file is byte for byte as it was, so the reset exists only in memory until a save.
  EXPECT_EQ(ReadWholeFile(a.settingsFilePath), fileBefore);
}

TEST_F(SettingsWindowTest, ThePopupOpensOnTheNameBoxAndTheChangeButton) {
  BuildWith();
  app().settingsWindow->Visible(1);
  PopupMenu& menu = app().settingsMenus[1];
  const HWND menuWindow = menu.WindowHandle();
  // A right-button press at (3, 3) on the name box opens the ringtone popup; a nonzero return
  // means it was handled.
  EXPECT_NE(OnRingtoneNameRightButtonDown(settingsHandle(), app().settingsEditors[2].ControlIndex(),
                                          3, 3, MK_RBUTTON),
            0);
  EXPECT_TRUE(IsWindowVisible(menuWindow));
  // The popup is set to close when the pointer leaves it.
  EXPECT_EQ(menu.CloseOnLeave(), 1);
  // Hidden first so the next check proves the Change button opens it on its own.
  menu.HideChain();
  ASSERT_FALSE(IsWindowVisible(menuWindow));
  Press(SettingsButton::Change);
  EXPECT_TRUE(IsWindowVisible(menuWindow));
  menu.HideChain();
}

// A literal with its embedded NULs.
template <size_t N>
Text Raw(const char (&text)[N]) {
  // N counts the closing NUL, so dropping only that keeps the embedded NULs.
  return Text(text, N - 1);
}

TEST(OpenFileDialog, TheFilterEndsEachPartInANulAndTheListInTwo) {
  // Each "|" becomes a NUL and the list ends in two NULs; an empty filter gives a default
  // all-files pair.
  EXPECT_EQ(DialogFilter("a(*.mp3)|*.MP3|b|*.*"), Raw("a(*.mp3)\0*.MP3\0b\0*.*\0\0"));
  EXPECT_EQ(DialogFilter(""), Raw("所有文件(*.*)\0*.*\0\0"));
}

// What the timer below types into the dialog; empty: it cancels.
Text& TypedFileName() {
  // Static so the timer callback, which gets no user data, can read it.
  static Text name;
  return name;
}

// Answers the dialog window, when `window` is it.
BOOL CALLBACK AnswerIfDialog(HWND window, LPARAM) {
  // Sixteen bytes hold "#32770", the standard dialog class; longer class names are cut and never
  // match.
  char name[16] = {};
  GetClassNameA(window, name, sizeof(name));
  // Returning TRUE skips other windows, and hidden dialogs, and keeps the enumeration going.
  if (Text(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  if (TypedFileName().empty()) {
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  // The file-name box is a combo box (cmb13) in the newer dialog, an edit (edt1) in the old.
  if (!SetDlgItemTextA(window, 0x47C, TypedFileName().c_str())) {
    SetDlgItemTextA(window, 0x480, TypedFileName().c_str());
  }
  // Posted rather than sent, so the dialog handles it in its own modal loop after this callback
  // returns.
  PostMessageA(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

// Answers the dialog as soon as it shows.
void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR, DWORD) {
  // The modal dialog runs its loop on this thread, which dispatches the thread timer, so each tick
  // can look for the dialog.
  EnumThreadWindows(GetCurrentThreadId(), &AnswerIfDialog, 0);
}

// Runs the dialog from inside `start`, opened on `other`; gives the answer and the current
// directory afterwards.
std::pair<Text, Text> RunDialog(const ScratchFolder& start, const ScratchFolder& other) {
  // Saves the current directory, moves into `start`, runs the dialog on `other`, reads the
  // directory it left, then restores the first.
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof(before), before);
  SetCurrentDirectoryA(start.path().c_str());
  // Fires every 100 ms until the dialog shows and is answered.
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &AnswerDialog);
  const Text chosen = ShowOpenFileDialog({.initialFolder = other.path(), .title = "铃声选择"});
  KillTimer(nullptr, timer);
  char after[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof(after), after);
  SetCurrentDirectoryA(before);
  return {chosen, after};
}

// Gives the folder in the form GetCurrentDirectoryA reports, so it compares with `after` in the
// same form as the folder's own path text.
Text CurrentDirectoryIn(const ScratchFolder& folder) {
  char before[MAX_PATH] = {}, inside[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof(before), before);
  SetCurrentDirectoryA(folder.path().c_str());
  GetCurrentDirectoryA(sizeof(inside), inside);
  SetCurrentDirectoryA(before);
  return inside;
}

TEST(OpenFileDialog, AChosenFileComesBackWithItsFullPathAndTheDirectoryStays) {
  ScratchFolder start;
  ScratchFolder other;
  // Creates the file so the typed name names an existing file in the other folder.
  WriteWholeFile(other.path() + "tone.mp3", Text("ID3"));
  TypedFileName() = other.path() + "tone.mp3";
  const auto [chosen, after] = RunDialog(start, other);
  EXPECT_EQ(chosen, other.path() + "tone.mp3");
  // The dialog browsed `other`, yet the current directory is still `start`.
  EXPECT_EQ(after, CurrentDirectoryIn(start));
}

TEST(OpenFileDialog, ACancelGivesNothingAndLeavesTheCurrentDirectory) {
  ScratchFolder start;
  ScratchFolder other;
  // An empty name makes the timer post Cancel.
  TypedFileName() = "";
  const auto [chosen, after] = RunDialog(start, other);
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(after, CurrentDirectoryIn(start));
}

}  // namespace
}  // namespace tovik::test
