// The updater: downloads an announced version next to the program, checks its signature and
// hands over to the script, or gives the user their timer back.
//
// Design
// - Whatever fails (download, status, length, signature, a name the script refuses, the script
//   not starting) ends the same way: the update window closes, the partial download is
//   deleted and the main window shows again, as if no update existed. The check runs at every
//   start, so a broken update must never lock the user out of the timer.
// - The outside world comes in through UpdaterRoutines, so tests replace the download, the
//   verification, the script's start and the program's end.
#pragma once

#include <windows.h>

#include <functional>

#include "app/update_download.h"
#include "app/update_script.h"
#include "services/bytes.h"

namespace tovik {

struct App;

struct UpdaterRoutines {
  std::function<int(const Text& address, const Text& path, const DownloadProgressCallback&)>
      download = &DownloadFile;
  std::function<int(const Text& downloadPath, const Text& runningPath)> verify;  // default: signer
  std::function<bool(const UpdateScriptOptions&)> startScript = &StartUpdateScript;
  std::function<void()> endProgram;                                             // default: kill
  Text programPath;  // empty: the running program file
};

// The window's caption: appName + "升级中..".
Text UpdaterCaption(const App& app);
// "最新版本号：V" + latestVersion.
Text UpdaterVersionLine(const App& app);
// The close button's handler: ends the program at once (the settings are not written).
LRESULT OnUpdaterButtonDown(HWND window, INT_PTR index, int x, int y, int keys);
// Shows the update window and downloads; ends the program when the hand-over starts, else
// gives the main window back and returns 0.
int RunUpdater(App& app, const UpdaterRoutines& routines);
// The start routine's entry: the real download, verification and hand-over.
void RunUpdaterAtStart(App& app);

}  // namespace tovik
