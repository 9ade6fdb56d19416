// The settings window of the real program, driven from outside with mouse messages and the
// real pointer: what it changes on the main window and in the settings file, and how its file
// dialog shares the screen with it; a settings file held for the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tests/e2e/answering.h"
#include "tests/e2e/notices.h"
#include "tests/e2e/real_input.h"
#include "tests/e2e/screen_pixels.h"
#include "tests/e2e/tovik_process.h"

namespace tovik::e2e {
namespace {

// Client points of the settings window: the topmost box's mark, the close cross and the
// opacity slider's track (110..370 at y 170..200, thumb 18 wide, range 1..255).
constexpr POINT kTopmostBox = {40 + 12, 230 + 15};
constexpr POINT kFrostedGlassBox = {40 + 12, 265 + 15};
constexpr POINT kCloseCross = {451 + 11, 20 + 10};
constexpr int kSliderLeft = 110, kSliderWidth = 260, kSliderMiddleY = 170 + 15;
// The main window's menu button (the first caption button, 17 px into the 185-pixel panel) and
// the menu's first row ("选项设置", 35 high below a one-pixel frame).
constexpr POINT kMenuButton = {900 - 185 + 17 + 19, 14 + 11};
constexpr POINT kSettingsRow = {75, 2 + 17};

HWND FindSettingsWindow(DWORD processId) {
  for (HWND window : ProcessWindows(processId)) {
    char title[32] = {};
    GetWindowTextA(window, title, sizeof(title));
    if (Text(title) == "设置") return window;
  }
  return nullptr;
}

Text ClassName(HWND window) {
  char name[32] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// The process's popup menu that is showing, if any.
HWND FindShownMenu(DWORD processId) {
  for (HWND window : ProcessWindows(processId)) {
    if (ClassName(window).rfind("MeCDck_", 0) == 0 && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

// The ringtone name box's change button, and the ringtone menu's last row ("导入本地": four
// 35-pixel rows and a 10-pixel separator below a two-pixel frame).
constexpr POINT kChangeButton = {100 + 151 + 22, 475 + 15};
constexpr POINT kImportRow = {75, 2 + 4 * 35 + 10 + 17};

// The process's open dialogs: how many, and one of them (the hindmost).
int OpenDialogs(DWORD processId, HWND* one = nullptr) {
  int count = 0;
  if (one) *one = nullptr;
  for (HWND window : ProcessWindows(processId)) {
    if (ClassName(window) == "#32770" && IsWindowVisible(window)) {
      if (one) *one = window;
      ++count;
    }
  }
  return count;
}

// A point of the settings window's heading band that no control or menu covers.
constexpr POINT kHeadingBand = {300, 30};

// Until no menu of the process shows: a menu left from an earlier try closes when the pointer
// leaves it, or else when a click elsewhere takes its activation.
bool NoMenuShowing(HWND settings, DWORD processId) {
  auto none = [&] { return FindShownMenu(processId) == nullptr; };
  if (none()) return true;
  MovePointer(settings, kHeadingBand);
  if (PollUntil(none, 3000)) return true;
  RealClick(settings, kHeadingBand);
  return PollUntil(none, 3000);
}

// The change button, then "导入本地" in the menu that click opened, with the real pointer. False
// when no menu came.
bool ImportWithThePointer(HWND settings, DWORD processId) {
  // A menu showing before the click is not the one it opens, and may move under the pointer.
  if (!NoMenuShowing(settings, processId)) return false;
  RealClick(settings, kChangeButton);
  HWND menu = nullptr;
  if (!PollUntil([&] { return (menu = FindShownMenu(processId)) != nullptr; }, 3000)) return false;
  return RealClick(menu, kImportRow);
}

bool IsTopmost(HWND window) {
  return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void Send(HWND window, UINT message, WPARAM keys, POINT at) {
  SendMessageTimeoutA(window, message, keys, MAKELPARAM(at.x, at.y), SMTO_ABORTIFHUNG, 2000,
                      nullptr);
}

// The pointer reaches its place through the X server: wait until the system reports it there.
void PointerAt(HWND window, POINT at) {
  ClientToScreen(window, &at);
  SetCursorPos(at.x, at.y);
  PollUntil([&] {
    POINT now = {};
    return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
  }, 2000);
}

// A press and release where the pointer is put too, since the window follows the real pointer.
void ClickAt(HWND window, POINT at) {
  PointerAt(window, at);
  Send(window, WM_MOUSEMOVE, 0, at);
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Send(window, WM_LBUTTONUP, 0, at);
}

// The sum of the colour channels the screen shows at a point of the window.
int ScreenBrightness(HWND window, POINT at) {
  ClientToScreen(window, &at);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, at.x, at.y);
  ReleaseDC(nullptr, screen);
  return GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
}

// Where the slider's thumb centre sits for a position.
POINT SliderPoint(int position) {
  const double travel = kSliderWidth - 18;
  return {kSliderLeft + 9 + static_cast<int>((position - 1) * travel / 254.0), kSliderMiddleY};
}

// How long another program holds the settings file in the held-file close cases below.
enum class HeldUntil { TheCloseRan, PastTheTopmostSavesRetry, TheProgramEnded };

// What a round of those cases saw.
struct HeldCloseRound {
  bool timed = false;  // this test let the file go when the case needs it
  Text held;           // the file as the hold began
  int notices = 0;
  DWORD exitCode = STILL_ACTIVE;
  Text timing;         // the round's clock, for a void round or a failure
};

class SettingsWindowE2e : public ::testing::Test {
 protected:
  // The program with its settings window shown through the main menu.
  HWND StartWithSettings() {
    if (!tovik.Start()) return nullptr;
    main = tovik.WaitForMainWindow();
    return main ? OpenSettings() : nullptr;
  }

  HWND OpenSettings() {
    HWND settings = nullptr;
    PollUntil([&] { return (settings = FindSettingsWindow(tovik.Id())) != nullptr; }, 10000);
    if (!settings) return nullptr;
    // Another test moving the pointer in between costs only another try.
    for (int attempt = 0; attempt < 5 && !IsWindowVisible(settings); ++attempt) {
      ClickAt(main, kMenuButton);
      HWND menu = nullptr;
      if (!PollUntil([&] { return (menu = FindShownMenu(tovik.Id())) != nullptr; }, 3000)) {
        continue;
      }
      ClickAt(menu, kSettingsRow);
      PollUntil([&] { return IsWindowVisible(settings) != 0; }, 3000);
    }
    return IsWindowVisible(settings) ? settings : nullptr;
  }

  // A round whose timing this test missed (a loaded machine may keep it from letting go in
  // time) proves nothing either way: it is made again, from a fresh file.
  HeldCloseRound RunHeldClose(HeldUntil until) {
    HeldCloseRound round;
    for (int attempt = 0; attempt < 3 && !round.timed; ++attempt) {
      round = {};
      DeleteFileA(appData.SettingsFile().c_str());
      CloseWhileATopmostSaveWaits(until, round);
      if (HasFatalFailure()) return round;
      if (!round.timed) std::printf("[void round] %s\n", round.timing.c_str());
    }
    return round;
  }
  void CloseWhileATopmostSaveWaits(HeldUntil until, HeldCloseRound& round);

  AppDataFolder appData;
  TovikProcess tovik;
  HWND main = nullptr;
};

TEST_F(SettingsWindowE2e, TopmostOffIsAppliedAndWrittenAtOnce) {
  const HWND settings = StartWithSettings();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(IsTopmost(main));
  const Text file = appData.SettingsFile();
  bool off = false;
  for (int attempt = 0; attempt < 5 && !off; ++attempt) {
    ClickAt(settings, kTopmostBox);
    off = PollUntil([&] { return IniValue(file, "ckzs") == "jia"; }, 3000);
  }
  ASSERT_TRUE(off);
  EXPECT_TRUE(tovik.Running());
  EXPECT_TRUE(PollUntil([&] { return !IsTopmost(main); }, 3000));
  // The settings window itself stays above other windows.
  EXPECT_TRUE(IsTopmost(settings));
}

// The main window's share of the screen's brightness at a background point, as the opacity
// sets it (no compositor: a layered pixel shows as its colour times its alpha).
constexpr POINT kMainBackground = {40, 300};

// The opacity slider dragged from one position to another, made again when a press missed the
// thumb; true once the main window shows the change: with no compositor its pixels on screen
// are its colour times its alpha, so a background pixel darkens. A press made before the window
// saw the pointer arrive misses the thumb; only then is the drag made again (a second press on
// the track where the thumb was would be one more press).
bool DragOpacity(HWND settings, HWND main, int fromPosition, int toPosition) {
  const POINT from = SliderPoint(fromPosition);
  const POINT to = SliderPoint(toPosition);
  const int before = ScreenBrightness(main, kMainBackground);
  for (int attempt = 0; attempt < 5; ++attempt) {
    PointerAt(settings, from);
    Send(settings, WM_MOUSEMOVE, 0, from);
    Send(settings, WM_LBUTTONDOWN, MK_LBUTTON, from);
    PointerAt(settings, to);
    Send(settings, WM_MOUSEMOVE, MK_LBUTTON, to);
    Send(settings, WM_LBUTTONUP, 0, to);
    if (PollUntil([&] { return ScreenBrightness(main, kMainBackground) < before * 3 / 4; }, 2000)) {
      return true;
    }
  }
  return false;
}

TEST_F(SettingsWindowE2e, ADraggedOpacityIsSavedByTheCloseButtonOfTheMainWindow) {
  const HWND settings = StartWithSettings();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(DragOpacity(settings, main, 200, 100));
  // The settings window's close cross hides it and writes nothing.
  ClickAt(settings, kCloseCross);
  EXPECT_TRUE(PollUntil([&] { return !IsWindowVisible(settings); }, 5000));
  EXPECT_EQ(IniValue(appData.SettingsFile(), "cktmd"), "<missing>");
  // The main window's close button: 17 px into the 185-pixel panel, the fourth 39-pixel face.
  const POINT close = {900 - 185 + 17 + 3 * 40 + 19, 14 + 11};
  for (int attempt = 0; attempt < 5 && tovik.Running(); ++attempt) {
    ClickAt(main, close);
    tovik.WaitForExit(3000);
  }
  ASSERT_EQ(tovik.WaitForExit(), 0u);
  const int saved = std::atoi(IniValue(appData.SettingsFile(), "cktmd").c_str());
  EXPECT_NEAR(saved, 100, 3);
}

TEST_F(SettingsWindowE2e, WithTheFileHeldATopmostClickKeepsTheWindowAnsweringAndSaysItFailed) {
  CreateDirectoryA((appData.path() + "halvet").c_str(), nullptr);
  CreateDirectoryA(appData.DataFolder().c_str(), nullptr);
  const Text file = appData.SettingsFile();
  WriteWholeFile(file, "[ckzs]\r\nzhi=zhen\r\n[cktmd]\r\nzhi=150\r\n");
  ASSERT_TRUE(tovik.Start());
  const NoticeCount notices(tovik.Id());
  main = tovik.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  const HWND settingsWindow = OpenSettings();
  ASSERT_NE(settingsWindow, nullptr);
  ASSERT_TRUE(IsTopmost(main));
  // Held without sharing by another program from after the start, which read it: the save
  // then waits its whole retry time for the file (held from before, it would try only briefly).
  const Text settings = ToText(ReadWholeFile(file));
  HANDLE hold = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  {
    // The click and the save run until the notice's window is made; the notice's show and
    // hide effects hold the window on purpose, so asks left unanswered after that are theirs.
    const int shownBefore = notices.Shown();
    const std::vector<HWND> before = ProcessWindows(tovik.Id());
    AnswerWatch watch(main, 200);
    // Posted: the test goes on watching while the program handles the click.
    PointerAt(settingsWindow, kTopmostBox);
    const LPARAM at = MAKELPARAM(kTopmostBox.x, kTopmostBox.y);
    PostMessageA(settingsWindow, WM_MOUSEMOVE, 0, at);
    PostMessageA(settingsWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(settingsWindow, WM_LBUTTONUP, 0, at);
    const ULONGLONG noticeMade = WaitForNewWindow(tovik.Id(), before, 15000);
    watch.Stop();
    ASSERT_NE(noticeMade, 0u) << "no notice after the click";
    EXPECT_GT(watch.Asked(), 0);
    // A busy machine may hold the window past an ask now and then (the press itself, the
    // scheduler); a save that runs no messages while it waits holds it for every ask of its
    // two seconds, some ten of them in a row.
    EXPECT_LE(watch.LongestUnansweredRunBefore(noticeMade), 3)
        << watch.UnansweredBefore(noticeMade) << " unanswered of " << watch.Asked()
        << " asks, longest wait " << watch.Longest() << " ms";
    EXPECT_TRUE(PollUntil([&] { return notices.Shown() == shownBefore + 1; }, 15000))
        << "the click did not say it could not save";
    EXPECT_TRUE(PollUntil([&] { return VisibleNotice(tovik.Id()) == nullptr; }, 15000));
  }
  EXPECT_TRUE(PollUntil([&] { return !IsTopmost(main); }, 3000)) << "applied all the same";
  CloseHandle(hold);
  EXPECT_EQ(ToText(ReadWholeFile(file)), settings);
}

// The notice's line, in its window's client area.
constexpr RECT kNoticeLine = {75, 45, 295, 75};

// The notice's line once it holds still at the notice's full size: empty when the notice is not
// whole (its show and hide effects change its size and its pixels).
std::vector<DWORD> SteadyNoticeLine(DWORD processId, HWND notice) {
  std::vector<DWORD> line;
  for (int look = 0; look < 3; ++look) {
    if (VisibleNotice(processId) != notice) return {};
    std::vector<DWORD> now = Capture(notice, kNoticeLine);
    if (look > 0 && now != line) return {};
    line = std::move(now);
    Sleep(40);
  }
  return VisibleNotice(processId) == notice ? line : std::vector<DWORD>{};
}

// A save that fails while another notice is on screen is said all the same: the notice's line
// changes to the failure once the first has had its time.
TEST_F(SettingsWindowE2e, ASaveThatFailsWhileAnotherNoticeShowsIsSaidAllTheSame) {
  CreateDirectoryA((appData.path() + "halvet").c_str(), nullptr);
  CreateDirectoryA(appData.DataFolder().c_str(), nullptr);
  const Text file = appData.SettingsFile();
  WriteWholeFile(file, "[ckzs]\r\nzhi=zhen\r\n[mblxg]\r\nzhi=zhen\r\n");
  ASSERT_TRUE(tovik.Start());
  main = tovik.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  const HWND settingsWindow = OpenSettings();
  ASSERT_NE(settingsWindow, nullptr);
  const Text settings = ToText(ReadWholeFile(file));
  HANDLE hold = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  // Posted, as the click below: the handler returns only when its notice is over.
  const auto postClick = [&](POINT point) {
    PointerAt(settingsWindow, point);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageA(settingsWindow, WM_MOUSEMOVE, 0, at);
    PostMessageA(settingsWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(settingsWindow, WM_LBUTTONUP, 0, at);
  };
  // Frosted glass off says that it takes a restart, for one and a half seconds.
  postClick(kFrostedGlassBox);
  HWND notice = nullptr;
  ASSERT_TRUE(PollUntil([&] { return (notice = VisibleNotice(tovik.Id())) != nullptr; }, 15000));
  std::vector<DWORD> first;
  ASSERT_TRUE(PollUntil([&] { return !(first = SteadyNoticeLine(tovik.Id(), notice)).empty(); },
                        15000));
  // The topmost click's save waits for the held file inside that notice's wait, and fails.
  postClick(kTopmostBox);
  EXPECT_TRUE(PollUntil(
      [&] {
        const std::vector<DWORD> line = SteadyNoticeLine(tovik.Id(), notice);
        return !line.empty() && line != first;
      },
      15000))
      << "the failure was never on screen";
  CloseHandle(hold);
  EXPECT_EQ(ToText(ReadWholeFile(file)), settings);
}

// Asks are waited out, so the longest wait is what the window took; the bar is set by the test.
constexpr DWORD kWaitedOut = 5000;
// About half the shortest hold (0.9 s) seen from the theme applied again at an opacity release.
constexpr unsigned kReleaseFreeze = 500;

TEST_F(SettingsWindowE2e, AQuickOpacityDragLetGoAwayFromItsStartKeepsTheMainWindowAnswering) {
  const HWND settings = StartWithSettings();
  ASSERT_NE(settings, nullptr);
  const int before = ScreenBrightness(main, kMainBackground);
  ASSERT_GT(before, 0);
  const POINT from = SliderPoint(200);
  const POINT to = SliderPoint(110);
  bool dragged = false;
  unsigned idle = 0, released = 0;
  // A press made before the window saw the pointer arrive misses the thumb; then again.
  for (int attempt = 0; attempt < 5 && !dragged; ++attempt) {
    {
      AnswerWatch watch(main, kWaitedOut);
      PollUntil([&] { return watch.Asked() >= 40; }, 20000);
      watch.Stop();
      idle = std::max(idle, watch.Longest());
    }
    ASSERT_TRUE(MovePointer(settings, from));
    ASSERT_TRUE(LeftDown());
    MovePointer(settings, {(from.x + to.x) / 2, from.y});
    MovePointer(settings, to);
    AnswerWatch watch(main, kWaitedOut);
    ASSERT_TRUE(LeftUp());
    dragged = PollUntil([&] {
      return ScreenBrightness(main, kMainBackground) < before * 3 / 4;
    }, 3000);
    // The release and what follows it: asks answered well after the screen changed.
    const int asked = watch.Asked();
    PollUntil([&] { return watch.Asked() >= asked + 20; }, 20000);
    watch.Stop();
    released = std::max(released, watch.Longest());
  }
  ASSERT_TRUE(dragged);
  // The theme applied again at the release holds the window a second and more; what the machine's
  // scheduling alone holds an ask shows in the same watch with nothing dragged.
  EXPECT_LE(released, std::max(kReleaseFreeze, 3 * idle))
      << "longest wait " << released << " ms after the release, " << idle << " ms with nothing "
      << "dragged";
  const int shown = ScreenBrightness(main, kMainBackground);
  ASSERT_EQ(CloseByButton(tovik, main), 0u);
  const int saved = std::atoi(IniValue(appData.SettingsFile(), "cktmd").c_str());
  EXPECT_NEAR(saved, 110, 6);
  // What the screen showed is what was saved: brightness in proportion to the opacity.
  EXPECT_NEAR(static_cast<double>(shown) / before, saved / 200.0, 0.05);
}

TEST_F(SettingsWindowE2e, AClickOnTheOpacityTrackChangesNothing) {
  const HWND settings = StartWithSettings();
  ASSERT_NE(settings, nullptr);
  const Text file = appData.SettingsFile();
  const Bytes fileBefore = ReadWholeFile(file);
  const int before = ScreenBrightness(main, kMainBackground);
  // Two clicks on the track band before the thumb (apart, so not a double click): a press that
  // paged would move it two pages down, which a click on the other side would undo.
  ASSERT_TRUE(RealClick(settings, SliderPoint(60)));
  ASSERT_TRUE(RealClick(settings, SliderPoint(120)));
  // The close cross, clicked after them through the same input queue: once the window is
  // hidden, both clicks have been handled.
  ASSERT_TRUE(RealClick(settings, kCloseCross));
  ASSERT_TRUE(PollUntil([&] { return !IsWindowVisible(settings); }, 10000));
  EXPECT_EQ(ScreenBrightness(main, kMainBackground), before);
  EXPECT_TRUE(ReadWholeFile(file) == fileBefore);
  ASSERT_EQ(CloseByButton(tovik, main), 0u);
  EXPECT_EQ(IniValue(file, "cktmd"), "200");
}

TEST_F(SettingsWindowE2e, TheRingtoneDialogHoldsTheSettingsWindowAloneAndHandsItBack) {
  const HWND settings = StartWithSettings();
  ASSERT_NE(settings, nullptr);
  HWND dialog = nullptr;
  for (int attempt = 0; attempt < 5 && !dialog; ++attempt) {
    // Looked for after every try: a click that reached the row opens it however the try ended.
    const bool clicked = ImportWithThePointer(settings, tovik.Id());
    PollUntil([&] { return OpenDialogs(tovik.Id(), &dialog) > 0; }, clicked ? 15000 : 1000);
  }
  ASSERT_NE(dialog, nullptr);
  // Modal to the settings window only: the main window goes on as it was.
  EXPECT_FALSE(IsWindowEnabled(settings));
  EXPECT_TRUE(IsWindowEnabled(main));
  // A second change, then import, with the pointer: no menu, no second dialog.
  const bool menuAgain = ImportWithThePointer(settings, tovik.Id());
  EXPECT_FALSE(menuAgain);
  if (menuAgain) PollUntil([&] { return OpenDialogs(tovik.Id()) > 1; }, 5000);
  EXPECT_EQ(OpenDialogs(tovik.Id()), 1);
  EXPECT_TRUE(tovik.Running());
  // Cancelled: the settings window is in front again, the main window still enabled.
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(PollUntil([&] { return OpenDialogs(tovik.Id()) == 0; }, 10000));
  EXPECT_TRUE(PollUntil([&] {
    return IsWindowEnabled(settings) && GetForegroundWindow() == settings;
  }, 10000));
  EXPECT_TRUE(IsWindowEnabled(main));
  RECT r = {};
  GetWindowRect(settings, &r);
  const POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  EXPECT_EQ(GetAncestor(WindowFromPoint(middle), GA_ROOT), settings);
}

// The main window's first title line (client points at 900 x 600) and its default text.
constexpr POINT kFirstTitle = {450, 100};
constexpr RECT kFirstTitleRect = {50, 70, 850, 130};
constexpr char kDefaultTitle[] = "倒计时标题 可自定义编辑";

// The topmost box's mark.
constexpr RECT kTopmostBoxRect = {kTopmostBox.x - 8, kTopmostBox.y - 8, kTopmostBox.x + 8,
                                  kTopmostBox.y + 8};

// What the screen shows of a client rectangle once it holds still.
std::vector<DWORD> Settled(HWND window, const RECT& client) {
  std::vector<DWORD> last = Capture(window, client);
  PollUntil([&] {
    std::vector<DWORD> now = Capture(window, client);
    const bool still = now == last;
    last = std::move(now);
    return still;
  }, 5000);
  return last;
}


// Another program opens the settings file without sharing once the program runs; the user
// clicks the topmost box (its save waits for the file, the windows answering) and closes the
// main window 1.2 s into that wait. The close's save goes into the one under way, which then
// tries the file for as long as the close's own save would have (2 s from the close).
void SettingsWindowE2e::CloseWhileATopmostSaveWaits(HeldUntil until, HeldCloseRound& round) {
  ASSERT_TRUE(tovik.Start());
  const NoticeCount notices(tovik.Id());
  main = tovik.WaitForMainWindow();
  ASSERT_NE(main, nullptr);
  const std::vector<DWORD> title = Capture(main, kFirstTitleRect);
  TypeInto(main, kFirstTitle, L"XYZ", false);
  ASSERT_TRUE(WaitForRedraw(main, kFirstTitleRect, title));
  const HWND settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(DragOpacity(settings, main, 200, 100));
  ASSERT_TRUE(IsTopmost(main));
  const Text file = appData.SettingsFile();
  round.held = ToText(ReadWholeFile(file));
  struct Hold {
    HANDLE handle;
    ~Hold() { Release(); }
    void Release() {
      if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
      handle = INVALID_HANDLE_VALUE;
    }
  } hold{CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr)};
  ASSERT_NE(hold.handle, INVALID_HANDLE_VALUE) << "the start wrote the preset time";
  // The box pressed, then let go with the release posted: the box redraws as it flips, just
  // before its save starts. The flip lies after the last capture that still showed the box
  // pressed began, and before the first that showed it flipped ended.
  PointerAt(settings, kTopmostBox);
  Send(settings, WM_MOUSEMOVE, 0, kTopmostBox);
  Send(settings, WM_LBUTTONDOWN, MK_LBUTTON, kTopmostBox);
  const std::vector<DWORD> pressed = Settled(settings, kTopmostBoxRect);
  ULONGLONG pressedSeen = GetTickCount64();
  PostMessageA(settings, WM_LBUTTONUP, 0, MAKELPARAM(kTopmostBox.x, kTopmostBox.y));
  ULONGLONG flipSeen = 0;
  ASSERT_TRUE(PollUntil([&] {
    const ULONGLONG at = GetTickCount64();
    if (Capture(settings, kTopmostBoxRect) == pressed) {
      pressedSeen = at;
      return false;
    }
    flipSeen = GetTickCount64();
    return true;
  }, 15000)) << "the box did not flip";
  const ULONGLONG closeAt = pressedSeen + 1200;
  PollUntil([&] { return GetTickCount64() >= closeAt; }, 5000);
  const ULONGLONG closed = GetTickCount64();
  PostMessageA(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PollUntil([&] { return !IsWindowVisible(main); }, 15000)) << "the close ran";
  // The close must come well inside the topmost save's own 2 s.
  bool timed = flipSeen - pressedSeen < 300 && closed - pressedSeen < 1500;
  ULONGLONG letGo = 0;
  if (until == HeldUntil::TheCloseRan) {
    hold.Release();
  } else if (until == HeldUntil::PastTheTopmostSavesRetry) {
    // Past 2 s from the latest the topmost save can have started, well before 2 s from the
    // close: only the close's own time can take it.
    const ULONGLONG letGoAt = std::max(flipSeen + 2400, closed + 1400);
    PollUntil([&] { return GetTickCount64() >= letGoAt; }, 5000);
    hold.Release();
    letGo = GetTickCount64();
    timed = timed && letGo + 100 < closed + 2000;
  }
  round.exitCode = tovik.WaitForExit(30000);
  round.notices = notices.Shown();
  round.timed = timed;
  char timing[160];
  std::snprintf(timing, sizeof timing,
                "from the last capture of the pressed box: flip seen %llu ms, close %llu ms, "
                "let go %llu ms",
                flipSeen - pressedSeen, closed - pressedSeen, letGo ? letGo - pressedSeen : 0ull);
  round.timing = timing;
}

TEST_F(SettingsWindowE2e, AMainWindowClosedWhileATopmostSaveWaitsForTheHeldFileLosesNothing) {
  const struct {
    const char* what;
    HeldUntil until;
  } cases[] = {{"let go once the close ran", HeldUntil::TheCloseRan},
               {"let go after the topmost save's own retry, within the close's",
                HeldUntil::PastTheTopmostSavesRetry}};
  for (const auto& c : cases) {
    const HeldCloseRound round = RunHeldClose(c.until);
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    ASSERT_TRUE(round.timed) << c.what << ": " << round.timing;
    const Text file = appData.SettingsFile();
    EXPECT_EQ(round.exitCode, 0u) << c.what;
    EXPECT_EQ(round.notices, 0) << c.what << ": a notice said the settings could not be saved; "
                                << round.timing;
    EXPECT_EQ(IniValue(file, "btwb1"), Text(kDefaultTitle) + "XYZ") << c.what;
    EXPECT_NEAR(std::atoi(IniValue(file, "cktmd").c_str()), 100, 3) << c.what;
    EXPECT_EQ(IniValue(file, "ckzs"), "jia") << c.what;
  }
}

// Held past both saves' tries: the failure is said once, before the program ends, and the file
// is the one the hold began on, whole.
TEST_F(SettingsWindowE2e, AFileHeldPastEveryRetryOfTheSavesSaysSoOnceAndStaysWhole) {
  const HeldCloseRound round = RunHeldClose(HeldUntil::TheProgramEnded);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(round.timed) << round.timing;
  EXPECT_EQ(round.exitCode, 0u);
  EXPECT_EQ(round.notices, 1) << round.timing;
  EXPECT_EQ(ToText(ReadWholeFile(appData.SettingsFile())), round.held);
}

}  // namespace
}  // namespace tovik::e2e
