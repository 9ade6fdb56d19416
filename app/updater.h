// The updater: downloads an announced version next to the program, checks its signature and
// hands over to the script, or gives the user their timer back.
//
// Design
// - The download and then the verification (signature, then the file's own version) each run
//   on their own thread, which owns what it shares with the UI thread (a job); the UI thread
//   waits for it processing messages and moves the bar. The update window's close button
//   cancels either, and so does every other close of that window (WM_CLOSE, Alt+F4, the
//   taskbar) and a program that is ending (WM_QUIT, as at the end of the session). A thread
//   given up on deletes the download itself when it ends, so a file it was still making or
//   holding open is not left behind. A close during the wait for the script's hand-shake
//   cancels the hand-over the same way (StartUpdateScript's Cancelled), unless the script
//   already showed that it runs.
// - A hand-over that cannot succeed is found before anything is downloaded: a folder that
//   cannot be written, a read-only program file or one that cannot be opened for deleting, a
//   path the script cannot name in the code page it is read in (or the download in the ANSI
//   one). The update window then says why and stays until its close button closes it; the
//   timer comes back.
// - Whatever fails later (download, status, length, time-out, deadline, signature, an older or
//   equal version) gives the main window back; the download is deleted. A script that does not
//   run (StartUpdateScript's hand-shake) leaves the program running: the update window says the
//   version was not installed, this start fetches nothing more, and the mark below is left as
//   for a failed move, so the next start does not fetch it again either; a hand-over cancelled
//   by a close leaves no mark and says nothing, as a cancelled download. A download or a script
//   left by a run that ended in the middle is removed at the next start
//   (RemoveStaleUpdateDownload). The check runs at every start, so a broken update must never
//   lock the user out of the timer.
// - A move the script could not make (the program file held open by another program), or a
//   script that did not run, leaves a mark with the version; the old program's next start
//   takes it (TakeFailedUpdateMark), says once that the update was not installed and does not
//   fetch that version again, so a hand-over that cannot finish never turns into a loop of
//   downloads.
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

using DownloadRoutine = std::function<int(const Text& address, const Text& path,
                                          const DownloadProgressCallback&, const DownloadLimits&)>;

// 1 when the downloaded file may replace the running one.
using VerifyRoutine = std::function<int(const Text& downloadPath, const Text& runningPath)>;

struct UpdaterRoutines {
  DownloadRoutine download = &DownloadFile;  // runs on the download's own thread
  DownloadLimits limits;
  VerifyRoutine verify;  // on its own thread; default: AcceptUpdateFile with the App's version
  std::function<ScriptStart(const UpdateScriptOptions&)> startScript = &StartUpdateScript;
  std::function<void()> endProgram;                                             // default: kill
  std::wstring programPath;  // empty: the running program file
  UINT scriptCodePage = 0;   // the code page the script is read in; 0: the system's OEM one
  std::wstring scriptInterpreter;  // empty: the system's command interpreter
};

// The window's caption: appName + "升级中..".
Text UpdaterCaption(const App& app);
// "最新版本号：V" + latestVersion.
Text UpdaterVersionLine(const App& app);
// What the update window says when the program's folder cannot be written.
Text UpdaterFolderLockedText();
// ... when the program file is read-only.
Text UpdaterProgramReadOnlyText();
// ... when the script could not name the program's path.
Text UpdaterPathRefusedText();
// ... when the program file cannot be opened to be replaced.
Text UpdaterProgramLockedText();
// ... after a hand-over whose move failed, or whose script did not run.
Text UpdaterNotInstalledText();
// 1 when a new file can be created in the folder (a probe, deleted at once).
int FolderIsWritable(const Text& folder);
// The close button's handler: cancels a running download, verification or hand-shake wait,
// else closes the update window. Every other close of the update window does the same.
LRESULT OnUpdaterButtonDown(HWND window, INT_PTR index, int x, int y, int keys);
// Shows the update window and downloads; ends the program when the hand-over starts (1), else
// gives the main window back and returns 0.
int RunUpdater(App& app, const UpdaterRoutines& routines);
// Deletes the download and the hand-over script (with its hand-shake file) an earlier run left
// beside the program (empty: the running program).
void RemoveStaleUpdateDownload(const Text& programPath = {});
// The version a failed hand-over left in its mark beside the program (empty: the running
// program), and the mark goes; empty when there is none or it holds no version.
Text TakeFailedUpdateMark(const std::wstring& programPath = {});
// The update window, saying that the announced version could not be installed; the main
// window stays.
void ShowUpdateNotInstalled(App& app);
// The start routine's entry: the real download, verification and hand-over.
void RunUpdaterAtStart(App& app);

}  // namespace tovik
