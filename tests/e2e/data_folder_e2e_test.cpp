// The data folder of the real Tovik.exe under profile folder names the ANSI code page cannot
// spell, a data folder that cannot be written, long titles, and two copies started together.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/asset_names.h"
#include "services/encoding.h"
#include "services/resource_bytes.h"
#include "tests/e2e/notices.h"
#include "tests/e2e/screen_pixels.h"
#include "tests/e2e/tovik_process.h"
#include "tests/support/http_test_server.h"

namespace tovik::e2e {
namespace {

// Client points at 900 x 600: the first title line, the seconds box, the change-time button
// (shown while a digit box has the focus), the start button and the digits.
constexpr POINT kFirstTitle = {450, 100};
constexpr POINT kSecondsBoxMiddle = {645, 300};
constexpr POINT kChangeTimeButton = {450, 220};
constexpr POINT kStartButton = {450, 480};
constexpr RECT kDigits = {180, 240, 720, 360};
constexpr RECT kFirstTitleRect = {50, 70, 850, 130};
constexpr char kDefaultTitle[] = "倒计时标题 可自定义编辑";

// Bytes of the "zhi" value of a section, read from the raw file (any length, any path).
Text RawValue(const std::wstring& file, const Text& section) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "<no file>";
  Text bytes(GetFileSize(handle, nullptr), '\0');
  DWORD read = 0;
  ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(handle);
  const Text head = "[" + section + "]\r\nzhi=";
  const std::size_t at = bytes.find(head);
  if (at == Text::npos) return "<missing>";
  const std::size_t from = at + head.size();
  return bytes.substr(from, bytes.find("\r\n", from) - from);
}

Bytes ReadWide(const std::wstring& file) {
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  Bytes bytes(GetFileSize(handle, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(handle);
  bytes.resize(read);
  return bytes;
}

void RemoveWideTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = folder + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveWideTree(child);
      } else {
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

void SetAppDataRegistry(const std::wstring& folder) {
  const struct {
    const wchar_t* key;
    DWORD type;
  } places[] = {{L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                 REG_EXPAND_SZ},
                {L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                 REG_SZ}};
  for (const auto& place : places) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, place.key, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
      continue;
    }
    RegSetValueExW(key, L"AppData", 0, place.type, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
}

// The application-data folder of a profile with the given name: appData's scratch folder +
// "Users\<name>\AppData\Roaming", set in the registry by its wide path. AppDataFolder puts the
// registry back when it goes; this takes its own tree away first.
class ProfileAppData {
 public:
  explicit ProfileAppData(const std::wstring& profileName) {
    const std::wstring root = ToWide(appData_.path());
    for (const std::wstring& part : {std::wstring(L"Users"), L"Users\\" + profileName,
                                     L"Users\\" + profileName + L"\\AppData",
                                     L"Users\\" + profileName + L"\\AppData\\Roaming"}) {
      CreateDirectoryW((root + part).c_str(), nullptr);
    }
    roaming_ = root + L"Users\\" + profileName + L"\\AppData\\Roaming";
    SetAppDataRegistry(roaming_);
  }
  ~ProfileAppData() { RemoveWideTree(ToWide(appData_.path()) + L"Users"); }
  ProfileAppData(const ProfileAppData&) = delete;
  ProfileAppData& operator=(const ProfileAppData&) = delete;

  std::wstring DataFolder() const { return roaming_ + L"\\halvet\\Tovik\\"; }
  std::wstring SettingsFile() const { return DataFolder() + L"pemor.dll"; }

 private:
  AppDataFolder appData_;
  std::wstring roaming_;
};

bool IsDirectoryW(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Starts the countdown and gives the milliseconds until the digits turn red (0: never).
ULONGLONG MillisecondsToRed(HWND window) {
  ClickAt(window, kStartButton);
  const ULONGLONG started = GetTickCount64();
  if (!PollUntil([&] { return RedPixels(Capture(window, kDigits)) > 300; }, 20000)) return 0;
  return GetTickCount64() - started;
}

// These read the screen's pixels, so they belong to the suite that runs alone.
TEST(TovikCountdown, ProfileNamesOutsideTheCodePageKeepTheirDataFolderSettingsAndCountdown) {
  const UpdateServiceAddress updateService{test::HttpTestServerUrl("/status/404")};
  for (const std::wstring name : {L"Fran\u00e7ois", L"J\u00f6rg"}) {
    SCOPED_TRACE(FromWide(name, CP_UTF8));
    const ProfileAppData profile(name);
    {
      TovikProcess tovik;
      ASSERT_TRUE(tovik.Start());
      const HWND window = tovik.WaitForMainWindow();
      ASSERT_NE(window, nullptr);
      ASSERT_TRUE(IsDirectoryW(profile.DataFolder()));
      const struct {
        const wchar_t* file;
        const char* resource;
      } tones[] = {{L"\u94c3\u58f0.mp3", asset::kBell},     // 铃声
                   {L"\u4eba\u58f0.mp3", asset::kVoice},    // 人声
                   {L"\u94a2\u74341.mp3", asset::kPiano1},  // 钢琴1
                   {L"\u94a2\u74342.mp3", asset::kPiano2}};  // 钢琴2
      for (const auto& tone : tones) {
        EXPECT_EQ(ReadWide(profile.DataFolder() + tone.file), ResourceBytes(tone.resource))
            << FromWide(tone.file, CP_UTF8);
      }
      EXPECT_EQ(RawValue(profile.SettingsFile(), "yszsjm"), "60");

      // A new title and a preset of three seconds, confirmed with the change-time button.
      const std::vector<DWORD> title = Capture(window, kFirstTitleRect);
      TypeInto(window, kFirstTitle, L"XYZ", false);
      ASSERT_TRUE(WaitForRedraw(window, kFirstTitleRect, title));
      const std::vector<DWORD> digits = Capture(window, kDigits);
      TypeInto(window, kSecondsBoxMiddle, L"03", true);
      ASSERT_TRUE(WaitForRedraw(window, kDigits, digits));
      ClickAt(window, kChangeTimeButton);
      EXPECT_TRUE(PollUntil([&] { return RawValue(profile.SettingsFile(), "yszsjm") == "03"; },
                            5000));
      EXPECT_EQ(CloseByMessage(tovik, window), 0u);
      EXPECT_EQ(RawValue(profile.SettingsFile(), "btwb1"), Text(kDefaultTitle) + "XYZ");
    }
    {
      // The next start shows them again: the countdown counts three seconds, and the title
      // is saved again as it was loaded.
      TovikProcess tovik;
      ASSERT_TRUE(tovik.Start());
      const HWND window = tovik.WaitForMainWindow();
      ASSERT_NE(window, nullptr);
      PollUntil([&] { return RedPixels(Capture(window, kDigits)) == 0; }, 5000);
      const ULONGLONG ms = MillisecondsToRed(window);
      std::printf("a preset of 3 s turned red after %llu ms\n", ms);
      EXPECT_GE(ms, 2000u) << "not at once";
      EXPECT_NE(ms, 0u);
      EXPECT_EQ(CloseByMessage(tovik, window), 0u);
      EXPECT_EQ(RawValue(profile.SettingsFile(), "btwb1"), Text(kDefaultTitle) + "XYZ");
      EXPECT_EQ(RawValue(profile.SettingsFile(), "yszsjm"), "03");
      const Text mp3 = RawValue(profile.SettingsFile(), "mp3lj");
      EXPECT_EQ(mp3.find('?'), Text::npos) << "the ringtone path names a real file: " << mp3;
    }
  }
}

TEST(TovikCountdown, AnUnwritableDataFolderStillStartsSaysSoAtStartAndCloseAndCountsTheTypedTime) {
  const UpdateServiceAddress updateService{test::HttpTestServerUrl("/status/404")};
  AppDataFolder appData;
  // A file where the folder should be: nothing can be made or written below it.
  WriteWholeFile(appData.path() + "halvet", Text("not a folder"));
  TovikProcess tovik;
  ASSERT_TRUE(tovik.Start());
  const NoticeCount notices(tovik.Id());
  const HWND window = tovik.WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(PollUntil([&] { return notices.Shown() == 1; }, 10000)) << "the notice at start";
  const std::vector<DWORD> digits = Capture(window, kDigits);
  TypeInto(window, kSecondsBoxMiddle, L"03", true);
  ASSERT_TRUE(WaitForRedraw(window, kDigits, digits));
  const ULONGLONG ms = MillisecondsToRed(window);
  std::printf("a typed 3 s turned red after %llu ms\n", ms);
  EXPECT_GE(ms, 2000u) << "not at once";
  EXPECT_NE(ms, 0u);
  EXPECT_EQ(CloseByMessage(tovik, window), 0u);
  EXPECT_EQ(notices.Shown(), 2) << "the close says once more that nothing could be saved";
  EXPECT_FALSE(IsDirectory(appData.path() + "halvet"));
}

class DataFolderE2e : public ::testing::Test {
 protected:
  AppDataFolder appData;
  UpdateServiceAddress updateService{test::HttpTestServerUrl("/status/404")};
};

TEST_F(DataFolderE2e, ATwentyThousandCharacterTitleSurvivesCloseAndStartByteForByte) {
  Text title;
  for (int i = 0; i < 20000; ++i) title += i % 10 == 9 ? "x" : "题";
  CreateDirectoryA((appData.path() + "halvet").c_str(), nullptr);
  CreateDirectoryA(appData.DataFolder().c_str(), nullptr);
  // In quotes, which the program reads past and does not write: the first run passes only by
  // saving the titles. Each run starts without an opacity, which only a save writes.
  WriteWholeFile(appData.SettingsFile(), "[btwb1]\r\nzhi=\"" + title + "\"\r\n[btwb2]\r\nzhi=\"" +
                                             title + "\"\r\n");
  const std::wstring file = ToWide(appData.SettingsFile());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    if (run > 0) {
      Text saved = ToText(ReadWholeFile(appData.SettingsFile()));
      const Text opacity = "[cktmd]\r\nzhi=200\r\n";
      const std::size_t at = saved.find(opacity);
      ASSERT_NE(at, Text::npos);
      WriteWholeFile(appData.SettingsFile(), saved.erase(at, opacity.size()));
    }
    ASSERT_EQ(RawValue(file, "cktmd"), "<missing>");
    TovikProcess tovik;
    ASSERT_TRUE(tovik.Start());
    const HWND window = tovik.WaitForMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CloseByMessage(tovik, window), 0u);
    EXPECT_EQ(RawValue(file, "cktmd"), "200");
    EXPECT_EQ(RawValue(file, "btwb1"), title);
    EXPECT_EQ(RawValue(file, "btwb2"), title);
  }
  EXPECT_FALSE(PathExists(appData.SettingsFile() + ".new"));
}

TEST_F(DataFolderE2e, OfTwoCopiesStartedTogetherExactlyOneKeepsRunning) {
  // Copies left running by a test that is stopped from outside would be taken for the running
  // copy by every later case: the job ends them when this process goes.
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
  // The time, not a count, ends the rounds: a Wine start costs 1 to 5 s on a busy machine,
  // and the budget stays well short of the suite's time-out, which would leave copies behind.
  constexpr ULONGLONG kBudgetMs = 95000;
  constexpr int kMostRounds = 30;
  constexpr int kFewestRounds = 8;
  const ULONGLONG start = GetTickCount64();
  int round = 0;
  for (; round < kMostRounds && GetTickCount64() - start < kBudgetMs; ++round) {
    TovikProcess copies[2];
    ASSERT_TRUE(copies[0].Start());
    ASSERT_TRUE(copies[1].Start());
    for (TovikProcess& copy : copies) {
      if (HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, copy.Id())) {
        AssignProcessToJobObject(job, process);
        CloseHandle(process);
      }
    }
    // One of them ends by itself, with code 0, and only once it found the other's guard:
    // the other has passed it and keeps running.
    int ended = -1;
    PollUntil([&] {
      for (int i = 0; i < 2; ++i) {
        if (!copies[i].Running()) ended = i;
      }
      return ended >= 0;
    }, 20000);
    ASSERT_GE(ended, 0) << "round " << round << ": both copies kept running";
    EXPECT_EQ(copies[ended].WaitForExit(0), 0u) << "round " << round;
    TovikProcess& other = copies[1 - ended];
    ASSERT_TRUE(other.Running()) << "round " << round << ": neither copy kept running";
    if (round % 10 == 0) {
      EXPECT_NE(other.WaitForMainWindow(), nullptr) << "round " << round;
    }
    // The survivor is ended by its handle as it goes, and its guard with it.
  }
  std::printf("%d rounds in %llu ms\n", round, GetTickCount64() - start);
  EXPECT_GE(round, kFewestRounds) << "rounds of two starts within " << kBudgetMs << " ms";
  CloseHandle(job);
}

}  // namespace
}  // namespace tovik::e2e
