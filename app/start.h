// The program's start: entry, global set-up and release, the start routine and the state it
// sets once (names, data folder, settings path, colours, UI font, the built-in tones).
#pragma once

#include <windows.h>

#include <string>

#include "app/update_check.h"
#include "services/bytes.h"

namespace tovik {

struct App;

// A tone the program writes into its data folder at every start.
struct BuiltInTone {
  const char* fileName;
  const char* resourceName;
};
// In the order they are written.
const BuiltInTone* BuiltInTones(int* count);
// Writes the four tones into `dataFolder` unless an entry "新_铃声mp3" is there; false when
// one of them could not be written (that file is left as it is).
bool WriteBuiltInTones(const std::wstring& dataFolder);

// appData + "halvet\" + appName + "\" (a backslash is added to appData when it lacks one; an
// empty appData gives the relative folder).
std::wstring DataFolderFor(const std::wstring& appData, const std::wstring& appName);
// The roaming application-data folder, empty when the system has none.
std::wstring RoamingAppDataFolder();

// What the start routine runs that belongs to later parts of the program; either may be null.
struct StartRoutines {
  UpdateReply (*updateCheck)(const Text& url) = nullptr;  // runs on a worker thread while windows work
  void (*runUpdater)(App& app) = nullptr;        // a newer version was announced
};

// 1 when the update check reached the service with a version and an address and the version
// is strictly newer than this program's own (IsNewerVersion).
int UpdateAnnounced(const App& app);

// What the start does about updates once the check is in (or did not come).
enum class StartUpdateStep { None, Update, ReportNotInstalled };
// `failedVersion`: what the mark of a failed hand-over held (TakeFailedUpdateMark). That
// version is not fetched again by this start, which says once that it was not installed
// instead; a newer one is fetched. A mark of a version not newer than this program's is old news.
StartUpdateStep ChooseStartUpdateStep(const App& app, bool checked, const Text& failedVersion);

// Sets the start-up state; a second copy of the program ends in here (exit code 0). The data
// folder is made and used by its wide path; `settingsSavable` tells whether it took the tones
// and can take the settings file.
void InitAppState(App& app);
// The start routine: state, windows, settings, update check, then the message loop; 0.
int StartProgram(const StartRoutines& routines = {});

void InitAllGlobals();
void FreeAllGlobals();
// The program: globals, exit routine, library start-up, start routine; 0.
int ProgramEntry();

}  // namespace tovik
