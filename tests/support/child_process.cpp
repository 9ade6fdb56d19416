#include "tests/support/child_process.h"

#include <cstring>
#include <map>
#include <string>

namespace tovik::test {
namespace {

constexpr const char* kChildFlag = "--tovik-child-routine";
constexpr DWORD kStatusDllInitFailed = 0xC0000142u;

std::map<std::string, void (*)()>& Routines() {
  static std::map<std::string, void (*)()> routines;
  return routines;
}

}  // namespace

ChildRoutine::ChildRoutine(const char* name, void (*routine)()) { Routines()[name] = routine; }

DWORD RunInChildProcess(const char* name, DWORD waitMs) {
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string command = std::string("\"") + exe + "\" " + kChildFlag + " " + name;
  DWORD code = 0;
  // A loaded Wine now and then fails to start a process at all: only that is tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      return GetLastError();
    }
    if (WaitForSingleObject(process.hProcess, waitMs) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, STATUS_TIMEOUT);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (code != kStatusDllInitFailed) break;
  }
  return code;
}

bool RunChildRoutineIfAsked(int argc, char** argv, int* exitCode) {
  if (argc != 3 || std::strcmp(argv[1], kChildFlag) != 0) return false;
  const auto found = Routines().find(argv[2]);
  if (found == Routines().end()) {
    *exitCode = 3;
    return true;
  }
  found->second();
  *exitCode = 0;
  return true;
}

}  // namespace tovik::test
