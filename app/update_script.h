// The hand-over script: a batch file that waits for the running program to end, moves the
// verified download over the program file, starts the result and deletes itself.
//
// Design
// - The paths come in as wide text and the script is written in the code page the command
//   interpreter reads a batch file in (the OEM code page, which on a Western system is not the
//   ANSI one). A character that code page lacks refuses the script rather than be written as a
//   look-alike, which would name another file.
// - Every path in the script is absolute and quoted; a name with a character the command
//   interpreter treats specially even inside quotes is refused, so no downloaded or local name
//   can turn into a command.
// - Every program the script runs is named by its full path in the system folder, and the
//   interpreter does not run in the program's folder: a tasklist.exe or ping.exe dropped beside
//   the program is never found.
// - Its first line, in ASCII, sets the console's code page to the one it is written in: the
//   interpreter reads a batch file in the console's code page, which a user's console setting
//   can make differ from the OEM one.
// - The script waits for the program's own process id, never kills by name.
// - A hand-shake: the program makes a file that the script's first step removes, and ends only
//   when it is gone. An interpreter that a policy or a rule keeps from running the script ends
//   without removing it; the program then stays, with its timer, and leaves the mark a failed
//   move leaves, so its next start does not fetch that version again. A cancel during that
//   wait (the user closed the update window) ends it the same way but leaves no mark: the user
//   chose, as when a download is cancelled. Once the file is gone the hand-over stands.
// - The old program stays until the move (which overwrites) succeeded; after a bounded number of
//   failed moves, or when the download is gone before a move (a virus scanner took it), it goes, the script leaves a mark with the version it could not
//   install (so the next start neither loops nor keeps quiet) and starts the old program again.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "services/bytes.h"

namespace tovik {

struct UpdateScriptOptions {
  std::wstring folder;                // the program's folder
  std::wstring programName;           // file name of the program, without a folder
  std::wstring downloadName = L"KORVEXA.exe.tmp";
  std::wstring scriptName = L"5update.bat";
  std::wstring markName = L"5update.failed";
  std::wstring handshakeName = L"5update.pending";  // made by the program, removed by the script
  Text version;                       // what a refused move records in the mark: digits and dots
  DWORD processId = 0;                // the process the script waits for
  int waitRounds = 500;               // at most this many seconds of waiting for it
  int moveAttempts = 10;              // one second apart
  UINT codePage = 0;                  // the script's code page; 0: the system's OEM code page
  std::wstring systemFolder;          // where its commands live; empty: the system folder
  std::wstring interpreter;           // what runs the script; empty: cmd.exe of the system folder
  DWORD handshakeTimeoutMs = 10000;   // how long the script has to show it runs
  const std::atomic<bool>* cancel = nullptr;  // set: stop waiting for the hand-shake
};

// How a start of the script ended.
enum class ScriptStart {
  HandedOver,  // the script runs: the program may end
  DidNotRun,   // not started, refused or not in time; the mark is left
  Cancelled,   // cancelled before the script showed that it runs; no mark
};

// 1 when the text, in the code page (0: the OEM code page), holds none of
// % ^ & | < > " ! ? * and no control character. Trail bytes of the code page's two-byte
// characters are not characters of their own.
int IsScriptSafeText(const Text& text, UINT codePage = 0);
// The text in the code page (0: the OEM code page) when every character has its own form there,
// with no look-alike put in its place; false otherwise.
bool ToCodePageExactly(const std::wstring& text, UINT codePage, Text* out);
// The script's bytes in its code page, lines joined with CR LF; empty when a path cannot be
// written there or a name is refused.
Text BuildUpdateScript(const UpdateScriptOptions& options);
// Writes the script into the folder, starts it with no window and waits, processing messages,
// until the script has removed the hand-shake file: HandedOver. DidNotRun when it could not be
// started or did not show that it runs in time: the interpreter is ended and the script, the
// hand-shake file and the download are removed, so nothing of the hand-over is left to run,
// and the mark is left with the version. Cancelled when the cancel flag is found set, at a look
// every 50 ms, before the file is gone: the interpreter is ended and the same files removed,
// but no mark is left.
// DidNotRun with nothing done when the script cannot be built (BuildUpdateScript: a path, a
// name or the version refused).
ScriptStart StartUpdateScript(const UpdateScriptOptions& options);

// Ends a process (0: this one) with exit code 0; 1 when TerminateProcess succeeded.
int KillProcess(DWORD processId = 0);
DWORD CurrentProcessId();

}  // namespace tovik
