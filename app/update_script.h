// The hand-over script: a batch file that waits for the running program to end, moves the
// verified download over the program file, starts the result and deletes itself.
//
// Design
// - Every path in the script is absolute and quoted; a name with a character the command
//   interpreter treats specially even inside quotes is refused, so no downloaded or local name
//   can turn into a command.
// - The script waits for the program's own process id, never kills by name.
// - The old program stays until the move (which overwrites) succeeded; after a bounded number of
//   failed moves the old program is started again instead.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik {

struct UpdateScriptOptions {
  Text folder;                        // the program's folder, ending in a backslash
  Text programName;                   // file name of the program, without a folder
  Text downloadName = "KORVEXA.exe.tmp";
  Text scriptName = "5update.bat";
  DWORD processId = 0;                // the process the script waits for
  int waitRounds = 500;               // at most this many seconds of waiting for it
  int moveAttempts = 10;              // one second apart
};

// 1 when the text holds none of % ^ & | < > " ! ? * (GBK trail bytes are not characters of
// their own) and no control character.
int IsScriptSafeText(const Text& text);
// The script's text, lines joined with CR LF; empty when a name is refused.
Text BuildUpdateScript(const UpdateScriptOptions& options);
// Writes the script into the folder and starts it with no window; true when it runs.
bool StartUpdateScript(const UpdateScriptOptions& options);

// Ends a process (0: this one) with exit code 0; 1 when TerminateProcess succeeded.
int KillProcess(DWORD processId = 0);
DWORD CurrentProcessId();

}  // namespace tovik
