// The real Tovik.exe and a settings file it must not lose or write against the user's will:
// held by another program while it starts or for the whole run, read-only, too large; and a
// second start while the single-instance event denies every access.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/file_helpers.h"
#include "app/single_instance.h"
#include "tests/e2e/answering.h"
#include "tests/e2e/notices.h"
#include "tests/e2e/screen_pixels.h"
#include "tests/e2e/tovik_process.h"
#include "tests/support/denied_event.h"
#include "tests/support/http_test_server.h"

namespace tovik::e2e {
namespace {

// Client points at 900 x 600: the first title line, the seconds box, the change-time button
// (shown while a digit box has the focus) and the digits.
constexpr POINT kFirstTitle = {450, 100};
constexpr POINT kSecondsBoxMiddle = {645, 300};
constexpr POINT kChangeTimeButton = {450, 220};
constexpr RECT kChangeTimeButtonRect = {380, 200, 520, 240};
constexpr RECT kDigits = {180, 240, 720, 360};
constexpr RECT kFirstTitleRect = {50, 70, 850, 130};
// The text line of a notice (320 x 120), in its client coordinates.
constexpr RECT kNoticeText = {75, 45, 295, 75};
constexpr RECT kNoticeSign = {40, 45, 65, 70};
constexpr char kDefaultTitle[] = "倒计时标题 可自定义编辑";

// A user's settings, none of them a default.
constexpr char kUsersSettings[] =
    "[cktmd]\r\nzhi=120\r\n[ysz1]\r\nzhi=255\r\n[mp3lj]\r\nzhi=C:\\tones\\mine.mp3\r\n"
    "[wchzdtx]\r\nzhi=jia\r\n[btwb1]\r\nzhi=我的标题\r\n[btwb2]\r\nzhi=第二行\r\n"
    "[yszsjm]\r\nzhi=30\r\n";

void MakeDataFolder(const AppDataFolder& appData) {
  CreateDirectoryA((appData.path() + "halvet").c_str(), nullptr);
  CreateDirectoryA(appData.DataFolder().c_str(), nullptr);
}

// Where a notice's line of text is white, once the notice is drawn (its yellow warning sign
// shows) and holds still; empty when no notice came.
std::vector<bool> NoticeText(DWORD processId) {
  std::vector<bool> last;
  std::vector<bool> text;
  PollUntil([&] {
    const HWND notice = VisibleNotice(processId);
    if (!notice) return false;
    int yellow = 0;
    for (DWORD p : Capture(notice, kNoticeSign)) {
      yellow += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0x90 && (p & 0xFF) < 0x60;
    }
    if (yellow < 20) return false;
    std::vector<bool> now;
    for (DWORD p : Capture(notice, kNoticeText)) {
      now.push_back((p & 0xFF) > 0xD0 && ((p >> 8) & 0xFF) > 0xD0 && ((p >> 16) & 0xFF) > 0xD0);
    }
    const bool settled = now == last;
    last = std::move(now);
    if (settled) text = last;
    return settled;
  }, 15000);
  return text;
}

// Waits until no notice is up and the last one is gone for good: one asked for while the last
// is still closing would not show.
bool NoNotice(DWORD processId) {
  HWND last = nullptr;
  return PollUntil([&] {
    if (const HWND notice = VisibleNotice(processId)) last = notice;
    return VisibleNotice(processId) == nullptr && (!last || !IsWindow(last));
  }, 15000);
}

// A click whose messages are posted: the test goes on watching while the program handles it
// (a notice it shows waits inside the handler).
void PostedClickAt(HWND window, POINT at) {
  POINT screen = at;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageA(window, WM_MOUSEMOVE, 0, where);
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageA(window, WM_LBUTTONUP, 0, where);
}

// The pointer put on the point and the window told, and what that sets off (a hover) over.
void PointerOver(HWND window, POINT at) {
  POINT screen = at;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageTimeoutA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y), SMTO_NORMAL, 5000,
                      nullptr);
}

// A press and release posted: the test goes on while the program handles them.
void PostedPressAt(HWND window, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
  PostMessageA(window, WM_LBUTTONUP, 0, where);
}

FILETIME LastWriteTime(const Text& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

// These use the pointer and read the screen's pixels, so they belong to the suite that runs
// alone.
TEST(TovikCountdown, AFileHeldAtStartKeepsTheUsersValuesAndTakesOnlyWhatTheUserChanged) {
  const UpdateServiceAddress updateService{test::HttpTestServerUrl("/status/404")};
  AppDataFolder appData;
  MakeDataFolder(appData);
  const Text file = appData.SettingsFile();
  WriteWholeFile(file, Text(kUsersSettings) + "[ckzs]\r\nzhi=jia\r\n");
  // Opened without sharing by this process, as a backup or scan tool does, for the whole start.
  HANDLE hold = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const NoticeCount notices(tovik.Id());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PollUntil([&] { return notices.Shown() == 1; }, 15000)) << "the notice at start";
  EXPECT_TRUE(NoNotice(tovik.Id()));
  // The one change of this run: the (default) first title line gets three letters more.
  const std::vector<DWORD> title = Capture(window, kFirstTitleRect);
  TypeInto(window, kFirstTitle, L"XYZ", false);
  ASSERT_TRUE(WaitForRedraw(window, kFirstTitleRect, title));
  CloseHandle(hold);
  EXPECT_EQ(CloseByMessage(tovik, window), 0u);
  EXPECT_EQ(notices.Shown(), 1) << "the save at the close worked";
  EXPECT_EQ(IniValue(file, "btwb1"), Text(kDefaultTitle) + "XYZ");
  const struct {
    const char* section;
    const char* value;
  } kept[] = {{"cktmd", "120"}, {"ysz1", "255"}, {"mp3lj", "C:\\tones\\mine.mp3"},
              {"wchzdtx", "jia"}, {"btwb2", "第二行"}, {"yszsjm", "30"}, {"ckzs", "jia"}};
  for (const auto& k : kept) EXPECT_EQ(IniValue(file, k.section), k.value) << k.section;
}

TEST(TovikCountdown, AReadOnlyFileStaysAsItWasThroughStartChangeOfTimeAndClose) {
  const UpdateServiceAddress updateService{test::HttpTestServerUrl("/status/404")};
  AppDataFolder appData;
  MakeDataFolder(appData);
  const Text file = appData.SettingsFile();
  // Topmost, so that no other window takes the pointer off it.
  const Text settings = Text(kUsersSettings) + "[ckzs]\r\nzhi=zhen\r\n";
  WriteWholeFile(file, settings);
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
  const FILETIME written = LastWriteTime(file);
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const NoticeCount notices(tovik.Id());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  // At start: the settings cannot be saved.
  const std::vector<bool> cannotSave = NoticeText(tovik.Id());
  ASSERT_FALSE(cannotSave.empty()) << "the notice at start";
  ASSERT_TRUE(NoNotice(tovik.Id()));
  // A new title, and a new time confirmed with the change-time button: that says the same,
  // not that it was saved.
  const std::vector<DWORD> title = Capture(window, kFirstTitleRect);
  TypeInto(window, kFirstTitle, L"XYZ", false);
  ASSERT_TRUE(WaitForRedraw(window, kFirstTitleRect, title));
  const std::vector<DWORD> digits = Capture(window, kDigits);
  const std::vector<DWORD> noButton = Capture(window, kChangeTimeButtonRect);
  TypeInto(window, kSecondsBoxMiddle, L"03", true);
  ASSERT_TRUE(WaitForRedraw(window, kDigits, digits));
  ASSERT_TRUE(WaitForRedraw(window, kChangeTimeButtonRect, noButton)) << "the button shows";
  PostedClickAt(window, kChangeTimeButton);
  const std::vector<bool> afterChange = NoticeText(tovik.Id());
  EXPECT_FALSE(afterChange.empty()) << "a notice after the change of time";
  EXPECT_TRUE(afterChange == cannotSave) << "the change of time did not say it could not save";
  EXPECT_EQ(notices.Shown(), 2);
  ASSERT_TRUE(NoNotice(tovik.Id()));
  // The close says it once more before the program ends.
  EXPECT_EQ(CloseByMessage(tovik, window), 0u);
  EXPECT_EQ(notices.Shown(), 3) << "the close did not say it could not save";
  EXPECT_EQ(ToText(ReadWholeFile(file)), settings);
  const FILETIME after = LastWriteTime(file);
  EXPECT_EQ(CompareFileTime(&written, &after), 0);
  EXPECT_TRUE(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(PathExists(file + ".new"));
}

// A change of time while another program holds the settings file without sharing, from
// before the start (then the start found it unreadable and the save tries only briefly) or
// from after it (the save waits the whole retry time): the window keeps answering through the
// save, which then says it failed and leaves the file as it was.
void ChangeTimeWithTheFileHeld(bool fromTheStart) {
  const UpdateServiceAddress updateService{test::HttpTestServerUrl("/status/404")};
  AppDataFolder appData;
  MakeDataFolder(appData);
  const Text file = appData.SettingsFile();
  WriteWholeFile(file, Text(kUsersSettings) + "[ckzs]\r\nzhi=zhen\r\n");
  struct Hold {
    HANDLE handle = INVALID_HANDLE_VALUE;
    void Release() {
      if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
      handle = INVALID_HANDLE_VALUE;
    }
    ~Hold() { Release(); }
  } hold;
  auto holdTheFile = [&] {
    hold.handle = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    return hold.handle != INVALID_HANDLE_VALUE;
  };
  Text held;
  if (fromTheStart) {
    held = ToText(ReadWholeFile(file));
    ASSERT_TRUE(holdTheFile());
  }
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const NoticeCount notices(tovik.Id());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  if (fromTheStart) {
    EXPECT_TRUE(WaitOutNotice(tovik.Id(), 15000)) << "the notice at start";
    EXPECT_TRUE(PollUntil([&] { return notices.Shown() == 1; }, 15000));
  }
  ASSERT_TRUE(NoNotice(tovik.Id()));
  const int shownBefore = notices.Shown();
  const std::vector<DWORD> digits = Capture(window, kDigits);
  const std::vector<DWORD> noButton = Capture(window, kChangeTimeButtonRect);
  TypeInto(window, kSecondsBoxMiddle, L"03", true);
  ASSERT_TRUE(WaitForRedraw(window, kDigits, digits));
  ASSERT_TRUE(WaitForRedraw(window, kChangeTimeButtonRect, noButton)) << "the button shows";
  if (!fromTheStart) {
    // What the start made of it, presets added.
    held = ToText(ReadWholeFile(file));
    ASSERT_TRUE(holdTheFile());
  }
  {
    // The click and the save run until the notice's window is made; the notice's show and
    // hide effects hold the window on purpose, so asks left unanswered after that are theirs.
    const std::vector<HWND> before = ProcessWindows(tovik.Id());
    PointerOver(window, kChangeTimeButton);
    AnswerWatch watch(window, 200);
    PostedPressAt(window, kChangeTimeButton);
    const ULONGLONG noticeMade = WaitForNewWindow(tovik.Id(), before, 15000);
    watch.Stop();
    ASSERT_NE(noticeMade, 0u) << "no notice after the change of time";
    EXPECT_GT(watch.Asked(), 0);
    // A busy machine may hold the window past an ask now and then (the press itself, the
    // scheduler); a save that runs no messages while it waits holds it for every ask of its
    // two seconds, some ten of them.
    EXPECT_LE(watch.UnansweredBefore(noticeMade), 3)
        << "asks of " << watch.Asked() << ", longest wait " << watch.Longest() << " ms";
    EXPECT_TRUE(PollUntil([&] { return notices.Shown() == shownBefore + 1; }, 15000))
        << "the change of time did not say it could not save";
    EXPECT_TRUE(NoNotice(tovik.Id()));
  }
  hold.Release();
  EXPECT_EQ(ToText(ReadWholeFile(file)), held);
  EXPECT_EQ(CloseByMessage(tovik, window), 0u);
}

TEST(TovikCountdown, WithTheFileHeldAChangeOfTimeKeepsTheWindowAnsweringAndSaysItFailed) {
  ChangeTimeWithTheFileHeld(true);
}

TEST(TovikCountdown, WithTheFileHeldAfterTheStartAChangeOfTimeWaitsAnsweringAndSaysItFailed) {
  ChangeTimeWithTheFileHeld(false);
}

class SettingsFileE2e : public ::testing::Test {
 protected:
  AppDataFolder appData;
  UpdateServiceAddress updateService{test::HttpTestServerUrl("/status/404")};
};

// One byte over the cap, and far over it.
class OverTheCapE2e : public SettingsFileE2e, public ::testing::WithParamInterface<LONGLONG> {};

TEST_P(OverTheCapE2e, AFileOverTheCapStartsOnTheDefaultsAndIsLeftAsItWas) {
  const LONGLONG size = GetParam();
  MakeDataFolder(appData);
  const Text file = appData.SettingsFile();
  const Text head = "[ckzs]\r\nzhi=jia\r\n[cktmd]\r\nzhi=90\r\n";
  WriteWholeFile(file, head);
  {
    // Made long without writing the rest: sparse where the file system allows.
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end = {};
    end.QuadPart = size;
    EXPECT_TRUE(SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle));
    CloseHandle(handle);
  }
  const FILETIME written = LastWriteTime(file);
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const NoticeCount notices(tovik.Id());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PollUntil([&] { return notices.Shown() == 1; }, 15000)) << "the notice at start";
  // The file says "not topmost"; the default is topmost.
  EXPECT_TRUE(PollUntil(
      [&] { return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }, 15000));
  EXPECT_EQ(CloseByMessage(tovik, window), 0u);
  EXPECT_EQ(notices.Shown(), 1) << "nothing was changed, so nothing failed to save";
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeHigh, 0u);
  EXPECT_EQ(data.nFileSizeLow, static_cast<DWORD>(size));
  EXPECT_EQ(CompareFileTime(&written, &data.ftLastWriteTime), 0);
  Bytes start(head.size());
  HANDLE handle = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD read = 0;
  ReadFile(handle, start.data(), static_cast<DWORD>(start.size()), &read, nullptr);
  CloseHandle(handle);
  EXPECT_EQ(ToText(start), head);
  EXPECT_FALSE(PathExists(file + ".new"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OverTheCapE2e,
                         ::testing::Values(static_cast<LONGLONG>(kDataFileMaxBytes) + 1,
                                           300ll << 20));

TEST_F(SettingsFileE2e, ASecondStartEndsWhileTheGuardDeniesItEveryAccess) {
  // The running copy's event as another program (or a copy running elevated) may hold it.
  const test::DeniedEvent held(kSingleInstanceEventName);
  ASSERT_NE(held.handle(), nullptr);
  ASSERT_FALSE(held.existedBefore()) << "a copy is running";
  const DWORD error = held.CreationError();
  if (error == 0) {
    GTEST_SKIP() << "this system hands out an event whose access list denies everyone: the "
                    "copy would take the name-exists path, not the refusal";
  }
  ASSERT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  EXPECT_EQ(tovik.WaitForExit(60000), 0u);
  EXPECT_FALSE(IsDirectory(appData.DataFolder())) << "the second copy wrote nothing";
}

}  // namespace
}  // namespace tovik::e2e
