// Routines a test runs in a child process of its own executable: for paths that end the
// process. The child runs only the routine (no test, no environment check), so it never shows
// up as a test of its own.
#pragma once

#include <windows.h>

namespace tovik::test {

// Registers `routine` under `name` for the lifetime of the program; define it at namespace scope.
class ChildRoutine {
 public:
  ChildRoutine(const char* name, void (*routine)());
};

// Starts this executable as a child that runs the named routine, waits for it and answers its
// exit code (or STATUS_TIMEOUT when it did not end within the wait, after ending it).
DWORD RunInChildProcess(const char* name, DWORD waitMs = 30000);

// For main: when the arguments ask for a child routine, runs it and returns true with the exit
// code a routine that returns gives (0; 3 for a name nobody registered).
bool RunChildRoutineIfAsked(int argc, char** argv, int* exitCode);

}  // namespace tovik::test
