/*
 * Tests the start-up helpers. They cover where the data folder lies, writing the four built-in
 * tones from resources, and naming a folder for ANSI calls. They also cover whether an announced
 * version starts the updater, which update step a start takes given the failed-hand-over mark, and
 * reading the service address from the environment. Tone tests run in a ScratchFolder and compare
 * each file byte for byte with ResourceBytes.
 */
#include "app/start.h"

#include <gtest/gtest.h>

#include "app/app_config.h"
#include "app/app_state.h"
#include "app/file_helpers.h"
#include "assets/asset_names.h"
#include "services/encoding.h"
#include "services/resource_bytes.h"
#include "tests/support/files.h"

namespace tovik::test {
namespace {

TEST(StartTest, TheDataFolderLiesUnderTheApplicationDataFolder) {
  // DataFolderFor adds "halvet\\Tovik\\" below the given folder with one separator and a trailing
  // backslash; a root that already ends in a backslash gets no second one, and an empty root gives
  // a relative path.
  EXPECT_EQ(DataFolderFor(L"C:\\Users\\Fran\u00e7ois\\AppData\\Roaming", L"Tovik"),
            L"C:\\Users\\Fran\u00e7ois\\AppData\\Roaming\\halvet\\Tovik\\");
  EXPECT_EQ(DataFolderFor(L"C:\\Roaming\\", L"Tovik"), L"C:\\Roaming\\halvet\\Tovik\\");
  EXPECT_EQ(DataFolderFor(L"", L"Tovik"), L"halvet\\Tovik\\");
}

TEST(StartTest, TheFourTonesAreWrittenAsBuiltIn) {
  ScratchFolder folder;
  int count = 0;
  const BuiltInTone* tones = BuiltInTones(&count);
  ASSERT_EQ(count, 4);
  EXPECT_STREQ(tones[0].fileName, "铃声.mp3");
  EXPECT_STREQ(tones[1].fileName, "人声.mp3");
  EXPECT_STREQ(tones[2].fileName, "钢琴1.mp3");
  EXPECT_STREQ(tones[3].fileName, "钢琴2.mp3");
  // The fourth tone is pre-written with other bytes; the loop below shows WriteBuiltInTones
  // overwrites it with the resource.
  WriteWholeFile(folder.path() + tones[3].fileName, "changed by the user");
  EXPECT_TRUE(WriteBuiltInTones(ToWide(folder.path())));
  for (int i = 0; i < count; ++i) {
    const Bytes expected = ResourceBytes(tones[i].resourceName);
    // Requiring more than 1000 bytes keeps an empty resource and an empty file from passing the
    // comparison together.
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(ReadWholeFile(folder.path() + tones[i].fileName), expected) << tones[i].fileName;
  }
}

TEST(StartTest, AnEntryNamedNewRingtoneStopsTheTones) {
  // The stopping entry is tried both as a plain file and as a folder.
  for (bool asFolder : {false, true}) {
    ScratchFolder folder;
    const Text entry = folder.path() + "新_铃声mp3";
    if (asFolder) {
      CreateDirectoryA(entry.c_str(), nullptr);
    } else {
      WriteWholeFile(entry, "");
    }
    WriteWholeFile(folder.path() + "钢琴2.mp3", "old");
    // With "新_铃声mp3" present, WriteBuiltInTones still returns true but writes nothing: the first
    // tone is not created and the fourth keeps "old".
    EXPECT_TRUE(WriteBuiltInTones(ToWide(folder.path())));
    EXPECT_EQ(GetFileAttributesA((folder.path() + "铃声.mp3").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ToText(ReadWholeFile(folder.path() + "钢琴2.mp3")), "old");
  }
}

TEST(StartTest, TonesThatCannotBeWrittenAreReported) {
  ScratchFolder folder;
  // A folder where one tone's file should be, and a data folder that is not there at all.
  CreateDirectoryA((folder.path() + "人声.mp3").c_str(), nullptr);
  // A folder where the second tone should go makes the call return false, yet the first tone is
  // still written, so one failure does not undo the others.
  EXPECT_FALSE(WriteBuiltInTones(ToWide(folder.path())));
  EXPECT_EQ(ReadWholeFile(folder.path() + "铃声.mp3"), ResourceBytes(asset::kBell));
  // A data folder that does not exist also gives false.
  EXPECT_FALSE(WriteBuiltInTones(ToWide(folder.path() + "missing\\")));
}

TEST(StartTest, AFolderOutsideTheCodePageIsMadeAndNamedForAnsiCalls) {
  ScratchFolder folder;
  const std::wstring data = ToWide(folder.path()) + L"J\u00f6rg\\halvet\\Tovik\\";
  ASSERT_TRUE(MakeDirectoryPath(data));
  EXPECT_TRUE(DirectoryExists(data));
  EXPECT_TRUE(WriteBuiltInTones(data));
  // CanReplaceDataFile accepts a file name in the folder made above.
  EXPECT_TRUE(CanReplaceDataFile(data + L"pemor.dll"));
  // The ANSI name (a short name where the system keeps them) reaches the same files.
  const Text ansi = AnsiPathFor(data);
  // Wide-to-ANSI conversion puts '?' for a character the code page lacks, so its absence shows the
  // path survived the conversion.
  EXPECT_EQ(ansi.find('?'), Text::npos) << ansi;
  EXPECT_EQ(ReadWholeFile(ansi + "钢琴2.mp3"), ResourceBytes(asset::kPiano2));
  // A name the code page spells stays as it is.
  EXPECT_EQ(AnsiPathFor(ToWide(folder.path() + "中文\\")), folder.path() + "中文\\");
}

// UpdateAnnounced gives 1 only when the server was reached, the address is non-empty and the
// version is strictly newer by dotted numbers; "2.10" beats "2.3", while "2.3.0" equals it and
// "V2.4" is rejected.
TEST(StartTest, OnlyAnAnnouncedNewerVersionWithAnAddressStartsTheUpdater) {
  const struct {
    int reached;
    const char* version;
    const char* url;
    int expected;
  } cases[] = {{1, "2.4", "http://host/new.exe", 1}, {1, "1.0", "http://host/new.exe", 0},
               {1, "2.3", "http://host/new.exe", 0}, {1, "", "http://host/new.exe", 0},
               {1, "2.4", "", 0},                    {0, "2.4", "http://host/new.exe", 0},
               {1, "2.10", "http://host/new.exe", 1}, {1, "2.2.9", "http://host/new.exe", 0},
               {1, "2.3.0", "http://host/new.exe", 0}, {1, "V2.4", "http://host/new.exe", 0}};
  for (const auto& c : cases) {
    App app;
    app.appVersion = "2.3";
    app.serverReached = c.reached;
    app.latestVersion = c.version;
    app.updateUrl = c.url;
    EXPECT_EQ(UpdateAnnounced(app), c.expected) << c.reached << " " << c.version << " " << c.url;
  }
}

// A mark holding exactly the announced text gives ReportNotInstalled instead of a new fetch;
// "9.10" over a "9.9" mark is fetched, a mark equal to the running "2.3" is ignored, and "9.9.0"
// does not match "9.9".
TEST(StartTest, AVersionAFailedHandOverLeftIsNotFetchedAgainButReportedOnce) {
  const struct {
    bool checked;
    const char* announced;
    const char* failed;  // what the mark held
    StartUpdateStep step;
  } cases[] = {
      {true, "9.9", "", StartUpdateStep::Update},
      {true, "9.9", "9.9", StartUpdateStep::ReportNotInstalled},
      {false, "", "9.9", StartUpdateStep::ReportNotInstalled},  // the service is not reached
      {true, "2.3", "9.9", StartUpdateStep::ReportNotInstalled},
      {true, "9.10", "9.9", StartUpdateStep::Update},  // a newer one than the failed is fetched
      {true, "9.9", "9.9.0", StartUpdateStep::Update},  // only the very text counts as that version
      {true, "9.9", "2.3", StartUpdateStep::Update},  // a mark of this version is old news
      {true, "2.3", "2.3", StartUpdateStep::None},
      {false, "", "", StartUpdateStep::None},
  };
  for (const auto& c : cases) {
    App app;
    app.appVersion = "2.3";
    app.serverReached = c.checked ? 1 : 0;
    app.latestVersion = c.announced;
    // The address is set only for checked cases, so unchecked ones can never announce an update.
    app.updateUrl = c.checked ? "http://host/new.exe" : "";
    EXPECT_EQ(ChooseStartUpdateStep(app, c.checked, c.failed), c.step)
        << c.checked << " " << c.announced << " " << c.failed;
  }
}

TEST(StartTest, TheEnvironmentReplacesTheServiceAddress) {
  SetEnvironmentVariableA("TOVIK_API_BASE_URL", "http://127.0.0.1:8080/");
  EXPECT_EQ(ApiBaseUrl(), "http://127.0.0.1:8080");
  // Passing null removes the variable, which brings back the default address.
  SetEnvironmentVariableA("TOVIK_API_BASE_URL", nullptr);
  EXPECT_EQ(ApiBaseUrl(), DefaultApiBaseUrl());
  EXPECT_EQ(DefaultApiBaseUrl().rfind("http", 0), 0u);
  // The default keeps the same form: it starts with "http" and does not end in a slash.
  EXPECT_NE(DefaultApiBaseUrl().back(), '/');
}

}  // namespace
}  // namespace tovik::test
