/*
 * Tests SettingsFile and its read and write helpers on a profile file of [section] entries, each
 * holding one zhi=value line. The results are checked against the Windows GetPrivateProfile calls.
 * The tests cover defaults and parsing, the Missing, Read and Unreadable load states, and retries
 * while another program holds the file. They also check that a write asked for while another waits
 * is handed into the waiting one through SettingsWrites. A write replaces the whole file through a
 * .new file beside it, and a file that could not be read is never written over. The doubles hold
 * the file with no sharing, drive the wait and the clock through globals, and make the move into
 * place fail.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/file_helpers.h"
#include "services/encoding.h"
#include "tests/support/files.h"
#include "tests/support/import_hook.h"

namespace tovik::test {
namespace {

// This is the current theme colour handed to ReadSettings. A file with no background value reads
// as it.
constexpr COLORREF kTheme = 0xF58453;
// These are the bytes the user's file starts with, and many tests check they are still on disk
// untouched.
constexpr char kUsersFile[] = "[cktmd]\r\nzhi=120\r\n[btwb1]\r\nzhi=我的标题\r\n";

// Opens the file without sharing, as a backup or scan tool may, until it goes or Release.
class FileHold {
 public:
  // Share mode 0 makes every other open of the file fail while the handle lives. If the open
  // itself fails, handle_ is INVALID_HANDLE_VALUE and Held reports false.
  explicit FileHold(const Text& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~FileHold() { Release(); }
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Release resets the handle, so a later Release or the destructor does not close it twice.
  void Release() {
    if (Held()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// The wait of a write that finds the file held: on its first call it runs what a handler of
// the program would (`during`), then the other program lets the file go unless told to keep it.
struct WaitWithHandler {
  // This is the file the wait lets go of, unless keepHeld is set.
  FileHold* hold = nullptr;
  std::function<void()> during;
  bool keepHeld = false;
  // Counts every call of the wait, so a test can tell whether a nested save waited as well.
  int calls = 0;
};
WaitWithHandler* g_waitWithHandler = nullptr;

// The milliseconds are ignored. The global must point at a live WaitWithHandler for as long as a
// write that can wait is running.
void RunHandlerThenRelease(DWORD) {
  WaitWithHandler& wait = *g_waitWithHandler;
  // during runs only on the first call, so a save it makes, which waits in turn, does not run it
  // again.
  if (wait.calls++ == 0 && wait.during) wait.during();
  if (!wait.keepHeld) wait.hold->Release();
}

// Throws from inside the wait, so the test can check that the fault reaches the caller and is not
// turned into a failed save.
void FaultInTheWait(DWORD) { throw std::runtime_error("a handler's fault"); }

// A clock that only the wait moves: at fixed times after the first write began, a handler asks
// for a write and the other program lets the file go.
struct ScriptedWait {
  FileHold* hold = nullptr;
  ULONGLONG askAt = 0;
  std::function<void()> ask;
  ULONGLONG releaseAt = 0;
  ULONGLONG now = 0;
};
ScriptedWait* g_scriptedWait = nullptr;

ULONGLONG ScriptedNow() { return g_scriptedWait->now; }

// Each wait moves the scripted clock by the time it asks for. std::exchange empties ask before
// calling it, so the waits nested inside that call see no ask and cannot fire it a second time.
void ScriptedWaitStep(DWORD milliseconds) {
  ScriptedWait& wait = *g_scriptedWait;
  wait.now += milliseconds;
  if (wait.ask && wait.now >= wait.askAt) std::exchange(wait.ask, nullptr)();
  // From releaseAt on, every wait lets the file go. Release may run many times because it is
  // idempotent.
  if (wait.now >= wait.releaseAt) wait.hold->Release();
}

// The text at the start of a file made `size` bytes long without writing the rest (sparse
// where the file system allows).
void WriteLongFile(const Text& path, const Text& head, LONGLONG size) {
  WriteWholeFile(path, head);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed ASSERT only leaves this helper, so the test itself goes on.
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER end = {};
  end.QuadPart = size;
  // Setting the end past what was written makes the file size bytes long without writing the rest.
  EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
  CloseHandle(file);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  // A file holding `text` as it would lie on disk.
  SettingsFile FileWith(const Text& text) {
    WriteWholeFile(path(), text);
    return SettingsFile(path());
  }
  Text path() const { return folder.path() + "pemor.dll"; }
  std::vector<Text> Sections() const {
    // The section names come back one after another, each ended by a null byte. The loop takes
    // each one and stops at an empty name or at the returned length.
    Text names(4096, '\0');
    const DWORD length =
        GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), path().c_str());
    std::vector<Text> result;
    for (size_t at = 0; at < length && names[at] != '\0'; at = names.find('\0', at) + 1) {
      result.push_back(names.c_str() + at);
    }
    return result;
  }

  ScratchFolder folder;
};

// The lines outside any section are ignored, so every value takes its default. The ringtone is the
// given data folder with 钢琴2.mp3 added, and the second title is empty.
TEST_F(SettingsFileTest, AFileWithoutSectionsGivesEveryDefault) {
  const SettingsFile file = FileWith("just some text\r\nwithout=sections\r\n");
  const Settings s = ReadSettings(file, kTheme, "C:\\data\\");
  EXPECT_EQ(s.opacity, 200);
  EXPECT_EQ(s.backgroundColor, kTheme);
  EXPECT_EQ(s.fontColor, 0xFFFFFFu);
  EXPECT_EQ(s.labelColor, 0x606060u);
  EXPECT_EQ(s.labelFontSize, "16");
  EXPECT_EQ(s.ringtonePath, "C:\\data\\钢琴2.mp3");
  EXPECT_EQ(RingtoneDisplayName(s.ringtonePath), "钢琴2.mp3");
  EXPECT_TRUE(s.frostedGlass);
  EXPECT_FALSE(s.transparentWhenMaximized);
  EXPECT_TRUE(s.hideControlsOnLeave);
  EXPECT_FALSE(s.hideTitlesOnLeave);
  EXPECT_TRUE(s.ringAtEnd);
  EXPECT_TRUE(s.topmost);
  const TitleLines titles = ReadTitleLines(file);
  EXPECT_EQ(titles.first, "倒计时标题 可自定义编辑");
  EXPECT_EQ(titles.second, "");
}

TEST_F(SettingsFileTest, AMissingFileReadsAsDefaultsAndEmptyThemeFallsBackToTheCurrentTheme) {
  const Settings s = ReadSettings(SettingsFile(folder.path() + "none.ini"), 0x123456, "D:\\");
  EXPECT_EQ(s.backgroundColor, 0x123456u);
  EXPECT_EQ(s.ringtonePath, "D:\\钢琴2.mp3");
}

// Only these rules are shown by the written values. mblxg is off only for exactly jia, so JIA
// leaves it on. ckzs reads ZHEN as off, although a missing ckzs reads as on.
TEST_F(SettingsFileTest, FlagsCompareExactlyAndEachHasItsOwnRuleForOtherTexts) {
  const SettingsFile file = FileWith(
      "[mblxg]\r\nzhi=JIA\r\n[szxzk2]\r\nzhi=ZHEN\r\n[szxzk3]\r\nzhi=jia\r\n"
      "[szxzk4]\r\nzhi=zhen\r\n[wchzdtx]\r\nzhi=no\r\n[ckzs]\r\nzhi=ZHEN\r\n");
  const Settings s = ReadSettings(file, kTheme, "");
  EXPECT_TRUE(s.frostedGlass);               // on unless exactly "jia"
  EXPECT_FALSE(s.transparentWhenMaximized);  // on only when exactly "zhen"
  EXPECT_FALSE(s.hideControlsOnLeave);
  EXPECT_TRUE(s.hideTitlesOnLeave);
  EXPECT_TRUE(s.ringAtEnd);
  EXPECT_FALSE(s.topmost);
}

// The cases trace as follows. 300 and 99999999999 read as 255. 0, -5, abc and the empty text fall
// back to 200. The leading blank in " 77" is skipped, so it reads as 77.
TEST_F(SettingsFileTest, OpacityStaysVisibleWhateverTheFileHolds) {
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"300", 255}, {"255", 255}, {"1", 1}, {"128", 128}, {"0", 200},
               {"-5", 200},  {"abc", 200}, {"", 200}, {" 77", 77}, {"99999999999", 255}};
  for (const auto& c : cases) {
    const SettingsFile file = FileWith(Text("[cktmd]\r\nzhi=") + c.value + "\r\n");
    EXPECT_EQ(ReadSettings(file, kTheme, "").opacity, c.expected) << "cktmd=" << c.value;
  }
}

// Leading blanks are skipped and reading stops at the first non-digit, so "  -12abc" gives -12.
// isNumber is false only when no digit was read.
TEST_F(SettingsFileTest, NumbersReadTheWayAtoiDoes) {
  bool isNumber = true;
  EXPECT_EQ(ReadInteger("16090195", &isNumber), 16090195);
  EXPECT_TRUE(isNumber);
  EXPECT_EQ(ReadInteger("  -12abc", &isNumber), -12);
  EXPECT_TRUE(isNumber);
  EXPECT_EQ(ReadInteger("red", &isNumber), 0);
  EXPECT_FALSE(isNumber);
  const SettingsFile file = FileWith("[ysz1]\r\nzhi=red\r\n[ysz2]\r\nzhi=255\r\n");
  const Settings s = ReadSettings(file, kTheme, "");
  // A colour that is not a number is taken as the 0 that was read, not replaced by the theme
  // colour.
  EXPECT_EQ(s.backgroundColor, 0u);  // not a number: black, as written
  EXPECT_EQ(s.fontColor, 255u);
}

TEST_F(SettingsFileTest, PresetValuesThatAreMissingOrEmptyGetTheirDefaultsWritten) {
  // yszsjfz is missing and yszsjm is empty. Both get their defaults written back, and saved
  // reports that the write was made.
  const SettingsFile file = FileWith("[yszsjxs]\r\nzhi=02\r\n[yszsjm]\r\nzhi=\r\n");
  bool saved = false;
  const PresetTime preset = ReadPresetTime(file, &saved);
  EXPECT_TRUE(saved);
  EXPECT_EQ(preset.hours, "02");
  EXPECT_EQ(preset.minutes, "00");  // missing: the default, shown as it counts
  EXPECT_EQ(preset.seconds, "60");  // present but empty: the same
  EXPECT_EQ(file.Read("yszsjxs"), "02");
  EXPECT_EQ(file.Read("yszsjfz"), "00");
  EXPECT_EQ(file.Read("yszsjm"), "60");
}

TEST_F(SettingsFileTest, AMissingFileAndAnUnreadableOneAreTold) {
  const struct {
    const char* what;
    void (*make)(const Text& path);
    SettingsFileState expected;
  } cases[] = {
      {"nothing there", [](const Text&) {}, SettingsFileState::Missing},
      {"a readable file", [](const Text& path) { WriteWholeFile(path, Text(kUsersFile)); },
       SettingsFileState::Read},
      {"a file above the size cap",
       [](const Text& path) {
         // The file is made sparse, so that going one byte over the cap does not mean writing the
         // whole cap.
         WriteLongFile(path, "[cktmd]\r\nzhi=120\r\n",
                       static_cast<LONGLONG>(kDataFileMaxBytes) + 1);
       },
       SettingsFileState::Unreadable},
      {"a file just at the size cap",
       [](const Text& path) {
         WriteLongFile(path, "[cktmd]\r\nzhi=120\r\n", static_cast<LONGLONG>(kDataFileMaxBytes));
       },
       SettingsFileState::Read},
      {"a text the reader does not take",
       [](const Text& path) { WriteWholeFile(path, Text("\xFE\xFF\0[\0a\0]", 8)); },
       SettingsFileState::Unreadable},
      {"a folder", [](const Text& path) { CreateDirectoryA(path.c_str(), nullptr); },
       SettingsFileState::Unreadable},
  };
  for (const auto& c : cases) {
    // The folder case leaves a directory and the others leave a file, so both kinds of leftover
    // are removed before each case.
    RemoveTree(path());
    DeleteFileA(path().c_str());
    c.make(path());
    const SettingsSnapshot read = SettingsFile(path()).Load(0);
    EXPECT_EQ(read.State(), c.expected) << c.what;
    const bool values = c.expected == SettingsFileState::Read;
    // Values come only from a Read state. Any other state returns the given default, none.
    EXPECT_EQ(read.Read("cktmd", "none"), values ? "120" : "none") << c.what;
  }
}

TEST_F(SettingsFileTest, AFileHeldByAnotherProgramIsTriedAgainUntilItIsFree) {
  WriteWholeFile(path(), Text(kUsersFile));
  FileHold hold(path());
  ASSERT_TRUE(hold.Held());
  // With no time allowed to retry, a held file reads as Unreadable at once.
  EXPECT_EQ(SettingsFile(path()).Load(0).State(), SettingsFileState::Unreadable);
  // Released while the read is trying again: the time allowed is far beyond the release.
  std::thread release([&] {
    Sleep(300);
    hold.Release();
  });
  // The 60 s allowed is far beyond the release after 300 ms, so the read ends as soon as the file
  // is free.
  const SettingsSnapshot read = SettingsFile(path()).Load(60000);
  release.join();
  EXPECT_EQ(read.State(), SettingsFileState::Read);
  EXPECT_EQ(read.Read("btwb1"), "我的标题");
}

TEST_F(SettingsFileTest, AWriteAskedForWhileAnotherWaitsGoesIntoItAndTheLaterValuesWin) {
  const struct {
    const char* what;
    bool released;
  } cases[] = {{"the file let go during the wait", true}, {"the file held throughout", false}};
  for (const auto& c : cases) {
    WriteWholeFile(path(), Text(kUsersFile));
    FileHold hold(path());
    ASSERT_TRUE(hold.Held());
    SettingsWrites writes;
    // Brief: the case of a file held throughout waits only kSettingsBriefRetryMs.
    const SettingsFileState unreadable = SettingsFileState::Unreadable;
    // startState Unreadable makes the write retry only for the brief time.
    const SettingsFile file(path(),
                            {.wait = &RunHandlerThenRelease, .startState = &unreadable,
                             .writes = &writes});
    // A change of time waits for the file; during the wait the time is changed again and a
    // title is saved.
    bool secondTaken = false;
    bool titleTaken = false;
    // On the first wait, a second time change and a title save are asked for. Both are taken into
    // the waiting write, not queued, so writes.later stays empty.
    WaitWithHandler wait{.hold = &hold, .during = [&] {
      secondTaken = WritePresetTime(file, {"00", "02", "00"});
      titleTaken = file.Write("btwb1", "新标题");
    }, .keepHeld = !c.released};
    g_waitWithHandler = &wait;
    const bool written = WritePresetTime(file, {"00", "01", "30"});
    g_waitWithHandler = nullptr;
    EXPECT_GT(wait.calls, 0) << c.what;
    EXPECT_TRUE(secondTaken) << c.what;
    EXPECT_TRUE(titleTaken) << c.what;
    EXPECT_FALSE(writes.underway) << c.what;
    EXPECT_TRUE(writes.later.empty()) << c.what;
    hold.Release();
    // When the file is let go, the later time wins and the title lands, while cktmd keeps its 120.
    if (c.released) {
      EXPECT_TRUE(written) << c.what;
      const struct {
        const char* section;
        const char* value;
      } expected[] = {{"yszsjxs", "00"}, {"yszsjfz", "02"}, {"yszsjm", "00"},
                      {"btwb1", "新标题"}, {"cktmd", "120"}};
      for (const auto& e : expected) {
        EXPECT_EQ(SettingsFile(path()).Read(e.section), e.value) << c.what << ": " << e.section;
      }
    } else {
      // The one write could not be made: it says so, for the values it took in as well.
      EXPECT_FALSE(written) << c.what;
      EXPECT_EQ(ToText(ReadWholeFile(path())), kUsersFile) << c.what;
    }
    // The next write is one of its own, with nothing left over from the last.
    ASSERT_TRUE(file.Write("cktmd", "90")) << c.what;
    EXPECT_EQ(SettingsFile(path()).Read("cktmd"), "90") << c.what;
    EXPECT_EQ(SettingsFile(path()).Read("btwb1"), c.released ? "新标题" : "我的标题") << c.what;
  }
}

// A save handed to one that waits for the held file keeps the time it would have had on its
// own, counted from when it was asked for; one that got nothing handed keeps its own.
TEST_F(SettingsFileTest, AWriteHandedOverKeepsTriesForAsLongAsItWouldHaveOnItsOwn) {
  // All bits set means askAt is never reached, and ask is left empty.
  constexpr ULONGLONG kNothingHanded = ~0ull;
  const struct {
    const char* what;
    bool brief;  // the start found the file unreadable
    ULONGLONG askAt;
    ULONGLONG releaseAt;
    bool lands;
  } cases[] = {
      {"let go after the waiting write's retry, within the handed one's", false, 1300, 3000, true},
      {"held past both", false, 1300, 3400, false},
      {"nothing handed, held past its own retry", false, kNothingHanded, 2100, false},
      {"nothing handed, let go within its own retry", false, kNothingHanded, 1900, true},
      {"brief retries, let go within the handed one's", true, 100, 250, true},
      {"brief retries, held past both", true, 100, 350, false},
  };
  for (const auto& c : cases) {
    WriteWholeFile(path(), Text(kUsersFile));
    FileHold hold(path());
    ASSERT_TRUE(hold.Held());
    SettingsWrites writes;
    const SettingsFileState start =
        c.brief ? SettingsFileState::Unreadable : SettingsFileState::Read;
    const SettingsFile file(path(), {.wait = &ScriptedWaitStep,
                                     .now = &ScriptedNow,
                                     .startState = &start,
                                     .writes = &writes});
    bool handedTaken = false;
    ScriptedWait wait{.hold = &hold, .askAt = c.askAt, .ask = {}, .releaseAt = c.releaseAt};
    if (c.askAt != kNothingHanded) {
      wait.ask = [&] {
        handedTaken = WritePresetTime(file, {"00", "02", "00"}) && file.Write("btwb1", "新标题");
      };
    }
    g_scriptedWait = &wait;
    const bool written = WritePresetTime(file, {"00", "01", "30"});
    g_scriptedWait = nullptr;
    hold.Release();
    EXPECT_EQ(written, c.lands) << c.what;
    // A handed save is taken in whenever it is asked for, whether or not the waiting write lands.
    EXPECT_EQ(handedTaken, c.askAt != kNothingHanded) << c.what;
    EXPECT_FALSE(writes.underway) << c.what;
    if (!c.lands) {
      const ULONGLONG retry = c.brief ? kSettingsBriefRetryMs : kSettingsReadRetryMs;
      // A handed save gets its own full retry counted from askAt, so the waiting write must keep
      // trying until askAt plus that retry. Without one, it tries only until its own retry.
      const ULONGLONG end = c.askAt == kNothingHanded ? retry : c.askAt + retry;
      EXPECT_GE(wait.now, end) << c.what << ": gave up early";
      EXPECT_EQ(ToText(ReadWholeFile(path())), kUsersFile) << c.what;
      continue;
    }
    const bool handed = c.askAt != kNothingHanded;
    const struct {
      const char* section;
      const char* value;
    } expected[] = {{"yszsjfz", handed ? "02" : "01"}, {"yszsjm", handed ? "00" : "30"},
                    {"btwb1", handed ? "新标题" : "我的标题"}, {"cktmd", "120"}};
    for (const auto& e : expected) {
      EXPECT_EQ(SettingsFile(path()).Read(e.section), e.value) << c.what << ": " << e.section;
    }
  }
}

// The session ends while a change of time waits for the held file. The system may end the
// program as soon as the session's messages are answered, so the session's save is in the file
// before it returns, with what the waiting write holds; and the waiting write, should it still
// come, does not put its older minutes over the session's.
TEST_F(SettingsFileTest, ASaveAtTheSessionsEndWhileAnotherWaitsIsWrittenBeforeItReturns) {
  WriteWholeFile(path(), Text(kUsersFile));
  FileHold hold(path());
  ASSERT_TRUE(hold.Held());
  SettingsWrites writes;
  // No startState is given, so the write takes the usual retry time.
  const SettingsFile file(path(), {.wait = &RunHandlerThenRelease, .writes = &writes});
  bool sessionSaved = false;
  Text secondsOnDisk, minutesOnDisk, titleOnDisk;
  // The session save runs during the first wait, and its own wait, the second call, lets the file
  // go. The file is read back before the handler returns, so these values are what lay on disk
  // when the session save finished.
  WaitWithHandler wait{.hold = &hold, .during = [&] {
    // Its own wait lets the file go.
    sessionSaved = file.WriteBeforeTheSessionEnds({{"btwb1", "新标题"}, {"yszsjfz", "05"}});
    secondsOnDisk = SettingsFile(path()).Read("yszsjm");
    minutesOnDisk = SettingsFile(path()).Read("yszsjfz");
    titleOnDisk = SettingsFile(path()).Read("btwb1");
  }};
  g_waitWithHandler = &wait;
  const bool written = WritePresetTime(file, {"00", "01", "30"});
  g_waitWithHandler = nullptr;
  EXPECT_EQ(wait.calls, 2) << "the session's save waited for the file too";
  EXPECT_TRUE(sessionSaved);
  EXPECT_EQ(titleOnDisk, "新标题");
  // The seconds 30 come from the waiting write and the minutes 05 from the session, so the waiting
  // write's 01 did not win.
  EXPECT_EQ(secondsOnDisk, "30") << "the waiting write's values went with the session's";
  EXPECT_EQ(minutesOnDisk, "05");
  EXPECT_TRUE(written);
  EXPECT_EQ(SettingsFile(path()).Read("yszsjfz"), "05");
  EXPECT_EQ(SettingsFile(path()).Read("btwb1"), "新标题");
  EXPECT_FALSE(writes.underway);
  EXPECT_TRUE(writes.current.empty());
  EXPECT_TRUE(writes.later.empty());
}

TEST_F(SettingsFileTest, AFaultOfAHandlerRunByTheWaitIsNotTakenForAFailedSave) {
  WriteWholeFile(path(), Text(kUsersFile));
  SettingsWrites writes;
  const SettingsFile file(path(), {.wait = &FaultInTheWait, .writes = &writes});
  {
    FileHold hold(path());
    ASSERT_TRUE(hold.Held());
    // Both the write and the load pass the handler's exception on.
    EXPECT_THROW((void)file.Write("cktmd", "90"), std::runtime_error);
    EXPECT_THROW((void)file.Load(), std::runtime_error);
  }
  // After the fault no write is left marked as underway, so the next one is made normally.
  EXPECT_FALSE(writes.underway);
  EXPECT_TRUE(file.Write("cktmd", "90"));
  EXPECT_EQ(file.Read("cktmd"), "90");
}

// Neither file is written over. ReadPresetTime reports saved false because the presets are
// unknown, and shows the default seconds. The bytes stay the same and no .new file is left.
TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  const struct {
    const char* what;
    Text bytes;
    LONGLONG size;  // 0: the bytes alone
  } cases[] = {
      {"above the size cap", kUsersFile, static_cast<LONGLONG>(kDataFileMaxBytes) + 1},
      {"UTF-16 big-endian", Text("\xFE\xFF\0[\0a\0]", 8), 0},
  };
  for (const auto& c : cases) {
    if (c.size) {
      WriteLongFile(path(), c.bytes, c.size);
    } else {
      WriteWholeFile(path(), c.bytes);
    }
    const Bytes before = ReadWholeFile(path());
    EXPECT_FALSE(SettingsFile(path()).Write("cktmd", "90")) << c.what;
    bool saved = true;
    const PresetTime preset = ReadPresetTime(SettingsFile(path()), &saved);
    EXPECT_FALSE(saved) << c.what << ": its presets are unknown, not missing";
    EXPECT_EQ(preset.seconds, "60") << c.what;
    EXPECT_TRUE(ReadWholeFile(path()) == before) << c.what;
    EXPECT_FALSE(PathExists(path() + ".new")) << c.what;
  }
}

TEST_F(SettingsFileTest, AReadOnlyFileIsNeitherWrittenNorMadeWritable) {
  WriteWholeFile(path(), Text(kUsersFile));
  // The attribute is checked again afterwards, so the write must neither succeed nor clear it.
  ASSERT_TRUE(SetFileAttributesA(path().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(SettingsFile(path()).Write("cktmd", "90"));
  EXPECT_FALSE(CanReplaceDataFile(ToWide(path())));
  EXPECT_EQ(ToText(ReadWholeFile(path())), kUsersFile);
  EXPECT_EQ(GetFileAttributesA(path().c_str()) & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  SetFileAttributesA(path().c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(SettingsFile(path()).Write("cktmd", "90"));  // the same write, once allowed
}

TEST_F(SettingsFileTest, AReplacementThatCannotBeMadeLeavesTheOldBytes) {
  // A folder where the new file would be made beside the old one.
  WriteWholeFile(path(), Text(kUsersFile));
  // A directory where the .new file would go stops the replacement before the old file is touched.
  ASSERT_TRUE(CreateDirectoryA((path() + ".new").c_str(), nullptr));
  EXPECT_FALSE(SettingsFile(path()).Write("cktmd", "90"));
  EXPECT_EQ(ToText(ReadWholeFile(path())), kUsersFile);
  EXPECT_TRUE(IsDirectory(path() + ".new"));
}

// A value counts as changed when it differs from the loaded one or when its section was never
// loaded, as ysz1 shows.
TEST_F(SettingsFileTest, OnlyValuesThatDifferFromTheLoadedOnesCountAsChanged) {
  const std::vector<SettingValue> loaded = {{"cktmd", "200"}, {"btwb1", "默认"}, {"btwb2", ""}};
  const struct {
    std::vector<SettingValue> values;
    std::vector<Text> changed;
  } cases[] = {
      {{{"cktmd", "200"}, {"btwb1", "默认"}, {"btwb2", ""}}, {}},
      {{{"cktmd", "150"}, {"btwb1", "默认"}, {"btwb2", ""}}, {"cktmd=150"}},
      {{{"cktmd", "200"}, {"btwb1", "默认X"}, {"btwb2", "新"}}, {"btwb1=默认X", "btwb2=新"}},
      {{{"ysz1", "1"}, {"cktmd", "200"}}, {"ysz1=1"}},  // not loaded: the user's own
  };
  for (const auto& c : cases) {
    std::vector<Text> changed;
    for (const SettingValue& v : ChangedValues(c.values, loaded)) {
      changed.push_back(Text(v.section) + "=" + v.value);
    }
    EXPECT_EQ(changed, c.changed);
  }
  // Nothing to write touches nothing, not even a file that cannot be read.
  WriteWholeFile(path(), Text(kUsersFile));
  FileHold hold(path());
  // An empty list returns true without opening the file, so the hold makes no difference.
  EXPECT_TRUE(SettingsFile(path()).Write(std::vector<SettingValue>{}));
}

TEST_F(SettingsFileTest, AFreshFileHoldsOnlyThePresetSectionsAfterStartUpReads) {
  const SettingsFile file(path());
  // A fresh file after the start-up reads holds only the three preset sections, because
  // ReadPresetTime writes their defaults and the other reads write nothing.
  ReadSettings(file, kTheme, folder.path());
  ReadTitleLines(file);
  ReadPresetTime(file);
  EXPECT_EQ(Sections(), (std::vector<Text>{"yszsjxs", "yszsjfz", "yszsjm"}));
}

// The name is the part after the last backslash. It is cut to eight characters, counted as
// characters and not bytes. 铃声.mp3 is six characters, so it is shown whole, and a path ending in a
// backslash shows nothing.
TEST_F(SettingsFileTest, LongRingtoneNamesShowTheirFirstEightCharacters) {
  const struct {
    const char* path;
    const char* shown;
  } cases[] = {{"C:\\tones\\一二三四五六七八九十.mp3", "一二三四五六七八"},
               {"C:\\tones\\abcdefghij.mp3", "abcdefgh"},
               {"C:\\tones\\铃声.mp3", "铃声.mp3"},
               {"C:\\tones\\", ""},
               {"bare.mp3", "bare.mp3"}};
  for (const auto& c : cases) EXPECT_EQ(RingtoneDisplayName(c.path), c.shown) << c.path;
}

TEST_F(SettingsFileTest, AnEmptyFirstTitleKeepsTheSecond) {
  // An empty first title takes the default, and the second title is kept as written.
  const SettingsFile file = FileWith("[btwb1]\r\nzhi=\r\n[btwb2]\r\nzhi=第二行\r\n");
  const TitleLines titles = ReadTitleLines(file);
  EXPECT_EQ(titles.first, "倒计时标题 可自定义编辑");
  EXPECT_EQ(titles.second, "第二行");
}

TEST_F(SettingsFileTest, TitlesComeBackExactlyAsSaved) {
  const char* values[] = {" 前面有空格", "后面有空格 ", "\"引号\"", "'单引号'", "\"", "'",
                          "a\"b", "  ", "\t制表\t", "普通标题", "\"只有开头"};
  for (const char* value : values) {
    // Each value is written through a new SettingsFile on the same path, so each write replaces
    // the last.
    const SettingsFile file(path());
    ASSERT_TRUE(WriteTitleLines(file, {value, value}));
    const TitleLines back = ReadTitleLines(file);
    EXPECT_EQ(back.first, value);
    EXPECT_EQ(back.second, value);
  }
}

TEST_F(SettingsFileTest, SavedSettingsReadBackAndTheTopmostFlagIsLeftToItsOwnWriter) {
  const SettingsFile file(path());
  Settings saved;
  saved.opacity = 90;
  saved.backgroundColor = 0x102030;
  saved.fontColor = 0x00FF00;
  saved.labelColor = 0x111111;
  saved.labelFontSize = "20";
  saved.ringtonePath = "C:\\我的 铃声\\歌.mp3";
  saved.frostedGlass = false;
  saved.transparentWhenMaximized = true;
  saved.hideControlsOnLeave = false;
  saved.hideTitlesOnLeave = true;
  saved.ringAtEnd = false;
  saved.topmost = false;
  ASSERT_TRUE(WriteSettings(file, saved));
  // 1056816 is 0x102030 written in decimal.
  EXPECT_EQ(file.Read("ysz1"), "1056816");
  EXPECT_EQ(file.Read("mblxg"), "jia");
  EXPECT_EQ(file.Read("szxzk2"), "zhen");
  // WriteSettings does not write ckzs, so topmost reads back as its default, on, until
  // WriteTopmost stores jia.
  EXPECT_EQ(file.Read("ckzs"), "");
  Settings back = ReadSettings(file, kTheme, "");
  EXPECT_TRUE(back.topmost);  // not written: the default
  back.topmost = false;
  EXPECT_EQ(back.opacity, saved.opacity);
  EXPECT_EQ(back.backgroundColor, saved.backgroundColor);
  EXPECT_EQ(back.fontColor, saved.fontColor);
  EXPECT_EQ(back.labelColor, saved.labelColor);
  EXPECT_EQ(back.labelFontSize, saved.labelFontSize);
  EXPECT_EQ(back.ringtonePath, saved.ringtonePath);
  EXPECT_EQ(back.frostedGlass, saved.frostedGlass);
  EXPECT_EQ(back.transparentWhenMaximized, saved.transparentWhenMaximized);
  EXPECT_EQ(back.hideControlsOnLeave, saved.hideControlsOnLeave);
  EXPECT_EQ(back.hideTitlesOnLeave, saved.hideTitlesOnLeave);
  EXPECT_EQ(back.ringAtEnd, saved.ringAtEnd);
  ASSERT_TRUE(WriteTopmost(file, false));
  EXPECT_EQ(file.Read("ckzs"), "jia");
  EXPECT_FALSE(ReadSettings(file, kTheme, "").topmost);
}

TEST_F(SettingsFileTest, TheProfileFunctionsReadWhatTheFileWrites) {
  const SettingsFile file(path());
  const Text longTitle = [] {
    Text t;
    for (int i = 0; i < 100; ++i) t += "标题";
    return t;
  }();
  ASSERT_TRUE(file.Write({{"btwb1", " 前后空格 "}, {"mp3lj", "C:\\铃声\\歌.mp3"}, {"cktmd", "90"}}));
  // Section names match without regard to case, so BTWB2 is read back here as btwb2.
  ASSERT_TRUE(file.Write("BTWB2", longTitle));  // names match without regard to case
  const struct {
    const char* section;
    Text value;
  } expected[] = {{"btwb1", " 前后空格 "}, {"mp3lj", "C:\\铃声\\歌.mp3"}, {"cktmd", "90"},
                  {"btwb2", longTitle}};
  for (const auto& e : expected) {
    // The Windows call is given a 4096-byte buffer and returns the length it copied, which trims
    // the text to what was read.
    Text value(4096, '\0');
    value.resize(GetPrivateProfileStringA(e.section, "zhi", "", value.data(), 4096,
                                          path().c_str()));
    EXPECT_EQ(value, e.value) << e.section;
    EXPECT_EQ(file.Read(e.section), e.value) << e.section;
  }
}

TEST_F(SettingsFileTest, ValuesOfAnyLengthComeBackByteForByte) {
  const SettingsFile file(path());
  Text title;
  // The 20000 characters run far past 10,240 bytes. The second title also ends in ], so a bracket
  // at the end of a value must survive.
  for (int i = 0; i < 20000; ++i) title += i % 7 == 0 ? "a" : "倒";  // far past 10,240 bytes
  ASSERT_TRUE(WriteTitleLines(file, {title, title + "]"}));
  const TitleLines back = ReadTitleLines(file);
  EXPECT_EQ(back.first, title);
  EXPECT_EQ(back.second, title + "]");
}

TEST_F(SettingsFileTest, AWriteReplacesTheWholeFileAndLeavesNothingBeside) {
  const SettingsFile file = FileWith("; kept\r\n[other]\r\nkey=value\r\n[cktmd]\r\nzhi=10\r\n");
  // The comment line and the foreign section are kept. cktmd is updated in place, and the new ysz1
  // is added at the end.
  ASSERT_TRUE(file.Write({{"cktmd", "90"}, {"ysz1", "1"}}));
  EXPECT_EQ(ToText(ReadWholeFile(path())),
            "; kept\r\n[other]\r\nkey=value\r\n[cktmd]\r\nzhi=90\r\n[ysz1]\r\nzhi=1\r\n");
  EXPECT_FALSE(PathExists(path() + ".new"));
}

// Every move onto the settings file sees whether the old file is still there whole, then
// fails, as a full disk or another program's hold makes it fail.
struct MoveWatch {
  // target is the settings path as the wide move functions see it, and oldBytes is its content
  // before the write.
  std::wstring target;
  Bytes oldBytes;
  int moves = 0;
  int oldFileGone = 0;
};
MoveWatch* g_moveWatch = nullptr;

// Moves onto any other path are ignored. For the target, its bytes are read at the moment of the
// move, to see whether the old file is still whole.
void SeeMoveOnto(const wchar_t* to) {
  if (!g_moveWatch || !to || g_moveWatch->target != to) return;
  ++g_moveWatch->moves;
  const Bytes now = ReadWholeFile(FromWide(to));
  if (now != g_moveWatch->oldBytes) ++g_moveWatch->oldFileGone;
}

// The move is recorded and then fails with ERROR_DISK_FULL.
BOOL WINAPI FailingMoveFileEx(const wchar_t*, const wchar_t* to, DWORD) {
  SeeMoveOnto(to);
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

BOOL WINAPI FailingMoveFile(const wchar_t*, const wchar_t* to) {
  SeeMoveOnto(to);
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

TEST_F(SettingsFileTest, TheOldFileStaysWholeUntilTheNewOneTakesItsName) {
  WriteWholeFile(path(), Text(kUsersFile));
  MoveWatch watch{ToWide(path()), ReadWholeFile(path())};
  g_moveWatch = &watch;
  {
    // While these hooks are installed, calls to MoveFileExW and MoveFileW reach the failing
    // versions.
    ImportHook moveEx("kernel32.dll", "MoveFileExW", reinterpret_cast<void*>(&FailingMoveFileEx));
    ImportHook move("kernel32.dll", "MoveFileW", reinterpret_cast<void*>(&FailingMoveFile));
    ASSERT_TRUE(moveEx.Installed());
    EXPECT_FALSE(SettingsFile(path()).Write("cktmd", "90"));
  }
  g_moveWatch = nullptr;
  EXPECT_GE(watch.moves, 1) << "the new file was never moved into place";
  EXPECT_EQ(watch.oldFileGone, 0) << "the old file went before the new one took its name";
  EXPECT_EQ(ToText(ReadWholeFile(path())), kUsersFile) << "a failed last step lost the file";
  EXPECT_FALSE(PathExists(path() + ".new"));
}

TEST_F(SettingsFileTest, AfterAnUnreadableReadTheStartWritesNoPresetsAndAChangeOnlyItsOwn) {
  const Text users = "[yszsjxs]\r\nzhi=01\r\n[yszsjfz]\r\nzhi=02\r\n[yszsjm]\r\nzhi=03\r\n"
                     "[cktmd]\r\nzhi=120\r\n[btwb1]\r\nzhi=我的标题\r\n";
  WriteWholeFile(path(), users);
  const SettingsFile file(path());
  SettingsSnapshot read;
  {
    FileHold hold(path());
    ASSERT_TRUE(hold.Held());
    // The hold covers only this load, so the file is readable again for the steps that follow.
    read = file.Load(0);
  }
  ASSERT_EQ(read.State(), SettingsFileState::Unreadable);
  // The file is readable again when the start comes to the preset time: what the start read
  // tells nothing of its presets, so none is written over the user's.
  bool saved = true;
  // The snapshot says Unreadable, so the presets are unknown and nothing is written, even though
  // the file can now be read.
  const PresetTime shown = ReadPresetTime(file, read, &saved);
  EXPECT_FALSE(saved);
  EXPECT_EQ(shown.seconds, "60");
  EXPECT_EQ(ToText(ReadWholeFile(path())), users);
  // A change of time the user confirms writes the three presets and nothing else.
  ASSERT_TRUE(WritePresetTime(file, {"00", "05", "00"}));
  const struct {
    const char* section;
    const char* value;
  } expected[] = {{"yszsjxs", "00"}, {"yszsjfz", "05"}, {"yszsjm", "00"},
                  {"cktmd", "120"},  {"btwb1", "我的标题"}};
  for (const auto& e : expected) EXPECT_EQ(file.Read(e.section), e.value) << e.section;
  // The three presets are rewritten in place and the other sections keep their order.
  EXPECT_EQ(Sections(), (std::vector<Text>{"yszsjxs", "yszsjfz", "yszsjm", "cktmd", "btwb1"}));
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenSaysSoAndKeepsItsBytes) {
  // A folder where the file should be, and a file that exists but cannot be opened.
  CreateDirectoryA(path().c_str(), nullptr);
  EXPECT_FALSE(SettingsFile(path()).Write("cktmd", "90"));
  EXPECT_TRUE(IsDirectory(path()));
  const Text locked = folder.path() + "locked.dll";
  WriteWholeFile(locked, Text("[cktmd]\r\nzhi=10\r\n"));
  const HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // The other handle shares nothing, so the write fails and the old bytes stay.
  EXPECT_FALSE(SettingsFile(locked).Write("cktmd", "90"));
  CloseHandle(holder);
  EXPECT_EQ(ToText(ReadWholeFile(locked)), "[cktmd]\r\nzhi=10\r\n");
  bool saved = true;
  // The folder does not exist, so the default presets cannot be written and saved reports false.
  ReadPresetTime(SettingsFile(folder.path() + "no such folder\\pemor.dll"), &saved);
  EXPECT_FALSE(saved);
}

TEST_F(SettingsFileTest, AFolderNameOutsideTheCodePageIsReachedByItsWidePath) {
  // The folder name has ç and ö, and the file is reached through its wide path. Both are removed
  // after the check.
  const std::wstring profile = ToWide(folder.path()) + L"Fran\u00e7ois J\u00f6rg\\";
  ASSERT_TRUE(CreateDirectoryW(profile.c_str(), nullptr));
  const SettingsFile file(profile + L"pemor.dll");
  ASSERT_TRUE(file.Write("btwb1", "标题"));
  EXPECT_EQ(file.Read("btwb1"), "标题");
  EXPECT_NE(GetFileAttributesW((profile + L"pemor.dll").c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileW((profile + L"pemor.dll").c_str());
  RemoveDirectoryW(profile.c_str());
}

}  // namespace
}  // namespace tovik::test
