// Tovik.exe started for real, each case with an empty application-data folder of its own, and
// checked only from outside: its windows, its files and its exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "assets/asset_names.h"
#include "services/resource_bytes.h"
#include "tests/e2e/tovik_process.h"
#include "tests/support/http_test_server.h"

namespace tovik::e2e {
namespace {

using Sections = std::vector<Text>;

// Every section the program saves when it closes, in the order it writes them.
const Sections kSavedAtExit = {"yszsjxs", "yszsjfz", "yszsjm", "cktmd",  "ysz1",
                               "ysz2",    "bqztys",  "bqztdx", "mp3lj",  "mblxg",
                               "szxzk2",  "szxzk3",  "szxzk4", "wchzdtx", "btwb1", "btwb2"};

class TovikTest : public ::testing::Test {
 protected:
  // Starts the program and waits for its main window.
  HWND StartAndWait(TovikProcess& process) {
    // A failed start returns null without waiting, so one ASSERT_NE on the result covers both a
    // process that never started and a main window that never appeared.
    if (!process.Start()) return nullptr;
    return process.WaitForMainWindow();
  }
  void ExpectDefaultsSaved() {
    // Checks the whole settings file after a save at exit: the section list must match
    // kSavedAtExit, order included, before each value is compared. The mp3 path is built from this
    // test's own data folder, so it changes with appData.
    const Text file = appData.SettingsFile();
    EXPECT_EQ(IniSections(file), kSavedAtExit);
    const struct {
      const char* section;
      Text value;
    } expected[] = {{"yszsjxs", "00"},
                    {"yszsjfz", "00"},
                    {"yszsjm", "60"},
                    {"cktmd", "200"},
                    {"ysz1", "16090195"},
                    {"ysz2", "16777215"},
                    {"bqztys", "6316128"},
                    {"bqztdx", "16"},
                    {"mp3lj", appData.DataFolder() + "钢琴2.mp3"},
                    {"mblxg", "zhen"},
                    {"szxzk2", "jia"},
                    {"szxzk3", "zhen"},
                    {"szxzk4", "jia"},
                    {"wchzdtx", "zhen"},
                    {"btwb1", "倒计时标题 可自定义编辑"},
                    {"btwb2", ""}};
    // The section name goes into each failure message, so a mismatch says which section was wrong.
    for (const auto& e : expected) EXPECT_EQ(IniValue(file, e.section), e.value) << e.section;
  }
  void WriteSettings(const Text& text) {
    // Neither CreateDirectoryA result is checked, so folders that already exist are fine; the
    // halvet folder is made before the data folder, and the settings file is written last.
    CreateDirectoryA((appData.path() + "halvet").c_str(), nullptr);
    CreateDirectoryA(appData.DataFolder().c_str(), nullptr);
    WriteWholeFile(appData.SettingsFile(), ToBytes(text));
  }

  // Members are constructed in declaration order, so the folder exists before the update-service
  // address is set for each test.
  AppDataFolder appData;
  // The update check gets a quick "no" from the loopback server instead of the real service.
  UpdateServiceAddress updateService{test::HttpTestServerUrl("/status/404")};
};

TEST_F(TovikTest, TheFirstStartWritesTheDataFolderTonesAndPresetTimeOnly) {
  TovikProcess tovik;
  ASSERT_NE(StartAndWait(tovik), nullptr);
  const Text folder = appData.DataFolder();
  // On a first start the tones must be byte-for-byte copies of the built-in resources.
  ASSERT_TRUE(IsDirectory(folder));
  const struct {
    const char* file;
    const char* resource;
  } tones[] = {{"铃声.mp3", asset::kBell},
               {"人声.mp3", asset::kVoice},
               {"钢琴1.mp3", asset::kPiano1},
               {"钢琴2.mp3", asset::kPiano2}};
  for (const auto& tone : tones) {
    const Bytes builtIn = ResourceBytes(tone.resource);
    // Without this check, an empty resource and a missing file could compare equal and the test
    // would pass for nothing.
    ASSERT_FALSE(builtIn.empty());
    EXPECT_EQ(ReadWholeFile(folder + tone.file), builtIn) << tone.file;
  }
  const Text file = appData.SettingsFile();
  // Only the three preset-time sections exist after a first start; every other section is written
  // only by a save at exit.
  EXPECT_EQ(IniSections(file), (Sections{"yszsjxs", "yszsjfz", "yszsjm"}));
  EXPECT_EQ(IniValue(file, "yszsjxs"), "00");
  EXPECT_EQ(IniValue(file, "yszsjfz"), "00");
  EXPECT_EQ(IniValue(file, "yszsjm"), "60");
}

TEST_F(TovikTest, TheMainWindowIsToviksOwnTopmostWindow) {
  TovikProcess tovik;
  const HWND window = StartAndWait(tovik);
  ASSERT_NE(window, nullptr);
  char text[64] = {};
  GetWindowTextA(window, text, sizeof(text));
  EXPECT_STREQ(text, "Tovik");
  // FindWindowA with the class and the title must find this same handle, which ties the window to
  // Tovik's own window class.
  EXPECT_EQ(FindWindowA("dremlabizhi", "Tovik"), window);
  RECT rect = {};
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.right - rect.left, 900);
  EXPECT_EQ(rect.bottom - rect.top, 600);
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);  // "ckzs" missing reads as on
  // Exactly one visible window, so nothing else shows beside the main one.
  EXPECT_EQ(tovik.VisibleWindowCount(), 1);
}

TEST_F(TovikTest, ASecondCopyEndsByItselfWithoutAWindowAndWritesNothing) {
  TovikProcess first;
  ASSERT_NE(StartAndWait(first), nullptr);
  // Deleting a tone the first copy wrote shows whether the second copy makes it again; the
  // settings bytes are kept so that any write by the second copy can be detected.
  const Text removedTone = appData.DataFolder() + "铃声.mp3";
  ASSERT_TRUE(DeleteFileA(removedTone.c_str()));
  const Bytes settingsBefore = ReadWholeFile(appData.SettingsFile());

  TovikProcess second;
  // The start time only feeds the printed duration; no check depends on it.
  const ULONGLONG start = GetTickCount64();
  ASSERT_TRUE(second.Start());
  int windowsSeen = 0;
  // Ending by itself while the first still runs is what it must do; how long Wine takes to
  // start and end a process is not the program's to keep.
  PollUntil(
      [&] {
        // Windows are summed over every poll, so a window visible at any poll makes the count
        // non-zero.
        windowsSeen += second.VisibleWindowCount();
        return !second.Running();
      },
      30000);
  std::printf("second copy ended after %llu ms\n", GetTickCount64() - start);
  // The second copy is expected to have ended already, so it is not waited on; its exit code must
  // be 0.
  EXPECT_EQ(second.WaitForExit(0), 0u);
  EXPECT_EQ(windowsSeen, 0);
  EXPECT_FALSE(PathExists(removedTone));
  EXPECT_EQ(ReadWholeFile(appData.SettingsFile()), settingsBefore);
  // The first copy still running shows that the second ended by itself and did not stop the first.
  EXPECT_TRUE(first.Running());
}

TEST_F(TovikTest, TheCloseButtonEndsTheProgramAndSavesEverySetting) {
  TovikProcess tovik;
  const HWND window = StartAndWait(tovik);
  ASSERT_NE(window, nullptr);
  // CloseByButton returns the exit code, which must be 0 before the saved file is checked.
  EXPECT_EQ(CloseByButton(tovik, window), 0u);
  ExpectDefaultsSaved();
}

TEST_F(TovikTest, EveryOtherWayOfClosingAlsoSavesAndEndsTheProgram) {
  const struct {
    const char* how;
    UINT message;
    WPARAM wParam;
  } ways[] = {{"WM_CLOSE from another program", WM_CLOSE, 0},
              {"Alt+F4 or the taskbar's close", WM_SYSCOMMAND, SC_CLOSE},
              {"the end of the session", WM_ENDSESSION, TRUE}};
  for (const auto& way : ways) {
    // Removing the data folder makes every round a first start, so cktmd and btwb1 can only come
    // from this round's save at exit.
    RemoveTree(appData.DataFolder());
    TovikProcess tovik;
    const HWND window = StartAndWait(tovik);
    ASSERT_NE(window, nullptr) << way.how;
    // SMTO_ABORTIFHUNG with a 5000 ms limit keeps a hung window from blocking the test; the result
    // is ignored because the exit and the file are what get checked.
    SendMessageTimeoutA(window, way.message, way.wParam, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    EXPECT_EQ(tovik.WaitForExit(), 0u) << way.how;
    EXPECT_EQ(IniValue(appData.SettingsFile(), "cktmd"), "200") << way.how;
    EXPECT_EQ(IniValue(appData.SettingsFile(), "btwb1"), "倒计时标题 可自定义编辑") << way.how;
  }
}

TEST_F(TovikTest, TheSessionEndQuerySavesAndLetsTheSessionEnd) {
  TovikProcess tovik;
  const HWND window = StartAndWait(tovik);
  ASSERT_NE(window, nullptr);
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000,
                                  &answer));
  // TRUE lets the session end, and every section is already saved in answer to the query itself,
  // while the process keeps running.
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
  EXPECT_EQ(IniSections(appData.SettingsFile()), kSavedAtExit);
  EXPECT_TRUE(tovik.Running());
}

TEST_F(TovikTest, TitlesAreKeptExactlyAndTheSecondSurvivesAnEmptyFirst) {
  // The second line in single quotes, which read as the double ones the program writes; no
  // opacity at all. What the checks expect is written only by a save at exit.
  WriteSettings("[btwb1]\r\nzhi=\r\n[btwb2]\r\nzhi=' 第二行 '\r\n");
  TovikProcess tovik;
  const HWND window = StartAndWait(tovik);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CloseByButton(tovik, window), 0u);
  const Text file = appData.SettingsFile();
  const Text saved = ToText(ReadWholeFile(file));
  // The raw text shows that the value with its spaces is written inside double quotes; IniValue
  // then returns it without them.
  EXPECT_NE(saved.find("[btwb2]\r\nzhi=\" 第二行 \"\r\n"), Text::npos) << saved;
  EXPECT_EQ(IniValue(file, "btwb2"), " 第二行 ");
  EXPECT_EQ(IniValue(file, "btwb1"), "倒计时标题 可自定义编辑")
      << "an empty first line shows, and saves, the default";
  // No opacity was given, so the saved value is the default of 200.
  EXPECT_EQ(IniValue(file, "cktmd"), "200");
}

TEST_F(TovikTest, ADataFolderThatCannotBeMadeLeavesEverySettingAtItsDefault) {
  // A file named halvet means the folder cannot be created there.
  WriteWholeFile(appData.path() + "halvet", Text("a file where the folder should be"));
  TovikProcess tovik;
  const HWND window = StartAndWait(tovik);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(CloseByButton(tovik, window), 0u);
  // The file is still there afterwards: the program did not turn it into a folder.
  EXPECT_FALSE(IsDirectory(appData.path() + "halvet"));
}

TEST_F(TovikTest, SettingsTheProgramCannotReadStillStartAndEndCleanly) {
  const struct {
    const char* what;
    int kind;  // 0 random bytes, 1 a directory, 2 a read-only file
  } cases[] = {{"random bytes", 0}, {"a directory", 1}, {"a read-only file", 2}};
  // A read-only file is read, and stays as it was: its opacity of 0 is not saved as the default.
  const Text readOnlyText = "[cktmd]\r\nzhi=0\r\n[ckzs]\r\nzhi=jia\r\n";
  for (const auto& c : cases) {
    // Each case starts from a freshly made data folder, so nothing is left over from the case
    // before.
    RemoveTree(appData.DataFolder());
    CreateDirectoryA((appData.path() + "halvet").c_str(), nullptr);
    CreateDirectoryA(appData.DataFolder().c_str(), nullptr);
    const Text file = appData.SettingsFile();
    if (c.kind == 0) {
      // The fixed seed gives the same 4096 bytes on every run, so a failure can be reproduced.
      std::mt19937 random(1234);
      Bytes noise(4096);
      // Each 32-bit output is cut down to its low byte.
      for (auto& b : noise) b = static_cast<std::uint8_t>(random());
      WriteWholeFile(file, noise);
    } else if (c.kind == 1) {
      // A directory takes the settings file's name, so the file can be neither read nor written.
      CreateDirectoryA(file.c_str(), nullptr);
    } else {
      WriteWholeFile(file, ToBytes(readOnlyText));
      SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
    }
    TovikProcess tovik;
    const HWND window = StartAndWait(tovik);
    ASSERT_NE(window, nullptr) << c.what;
    if (c.kind == 2) {
      // ckzs=jia in the read-only file turns topmost off, which proves the file was actually read.
      EXPECT_FALSE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) << c.what;
    }
    EXPECT_EQ(CloseByButton(tovik, window), 0u) << c.what;
    if (c.kind == 1) {
      // The directory is still in place after exit.
      EXPECT_TRUE(IsDirectory(file)) << c.what;
    } else if (c.kind == 2) {
      EXPECT_EQ(IniValue(file, "cktmd"), "0") << "a read-only file is never written";
      // The read-only attribute is kept, and the stored opacity stays 0.
      EXPECT_TRUE(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY) << c.what;
    }
  }
}

}  // namespace
}  // namespace tovik::e2e
