/*
 * Drives the program from outside for end-to-end cases. It points the user's application-data
 * folder at a scratch folder through the registry's shell-folder values and restores them
 * afterwards. It starts the program, optionally with a merged environment block, finds its main
 * window by class with EnumWindows, and sends it clicks, keys and close messages. A listener
 * appended before any case runs ends any Tovik.exe still running after a case and fails that case.
 * Other helpers turn build-tree Unix paths into Windows paths and read back the INI file the
 * program wrote.
 */
#include "tests/e2e/tovik_process.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <cstdio>

#include "services/closing_handle.h"
#include "tests/support/test_environment.h"

namespace tovik::e2e {
namespace {

constexpr char kUserShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Reads the value unexpanded (RRF_NOEXPAND), so a saved REG_EXPAND_SZ is written back exactly as
// it was. Any failure, including a missing value, gives an empty Text, which WriteRegistryText
// treats as "delete".
Text ReadRegistryText(const char* key, const char* name) {
  char buffer[MAX_PATH * 2] = {};
  DWORD size = sizeof(buffer);
  if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ |
                                                     RRF_NOEXPAND,
                   nullptr, buffer, &size) != ERROR_SUCCESS) {
    return {};
  }
  return buffer;
}

// An empty value deletes the named value instead of storing an empty string, so restoring a value
// that was absent removes it again. A key that cannot be opened or created is silently skipped.
// The size includes the terminating zero: "X:\a" is written as 5 bytes.
void WriteRegistryText(const char* key, const char* name, const Text& value, DWORD type) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  if (value.empty()) {
    RegDeleteValueA(handle, name);
  } else {
    RegSetValueExA(handle, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  }
  RegCloseKey(handle);
}

// Filled in by VisitWindow: found is the first visible window of class "dremlabizhi", and
// visibleCount counts every visible top-level window of processId.
struct FindState {
  DWORD processId;
  HWND found;
  int visibleCount;
};

// Always returns TRUE, so EnumWindows visits every top-level window and visibleCount stays
// complete even after found is set.
BOOL CALLBACK VisitWindow(HWND window, LPARAM parameter) {
  auto* state = reinterpret_cast<FindState*>(parameter);
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  if (id != state->processId || !IsWindowVisible(window)) return TRUE;
  ++state->visibleCount;
  char name[64] = {};
  GetClassNameA(window, name, sizeof(name));
  if (!state->found && lstrcmpA(name, "dremlabizhi") == 0) state->found = window;
  return TRUE;
}

// This process's environment with the changes, as CreateProcessA takes it: "NAME=value" texts,
// each ending in a zero, and one more zero at the end.
Text EnvironmentBlock(const std::vector<std::pair<Text, Text>>& changes) {
  Text block;
  char* own = GetEnvironmentStringsA();
  for (const char* entry = own; entry && *entry; entry += lstrlenA(entry) + 1) {
    const Text text = entry;
    // Names are compared without case, as Windows does; "=C:" and the like have no name.
    const std::size_t equals = text.find('=', 1);
    bool changed = false;
    for (const auto& [name, value] : changes) {
      // An entry matches only when its name has the same length as the change's name. "PATHEXT=…"
      // has equals at 7 and does not match a change to "PATH" (length 4). Matched entries are
      // dropped here and appended below with the new value, so each changed name appears once,
      // whether or not it existed before.
      changed = changed || (equals == name.size() &&
                            CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(),
                                           static_cast<int>(equals), name.c_str(),
                                           static_cast<int>(name.size())) == CSTR_EQUAL);
    }
    if (!changed) block.append(text).push_back('\0');
  }
  if (own) FreeEnvironmentStringsA(own);
  for (const auto& [name, value] : changes) block.append(name + "=" + value).push_back('\0');
  // This second zero after the last entry ends the block.
  block.push_back('\0');
  return block;
}

// A copy of the program that outlives its case (one an update started, one a failed case left
// behind) would hold the one-copy guard and its topmost window on the shared screen during the
// next case: every case waits for them to end and fails if they do not, ending them itself.
class LeftRunningCheck : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo& info) override {
    // Gives processes 20 s to end on their own before ending them and failing the case.
    if (PollUntil([] { return ProgramProcesses().empty(); }, 20000)) return;
    for (DWORD id : ProgramProcesses()) {
      std::printf("%s.%s left Tovik.exe running (process %lu): ended now\n", info.test_suite_name(),
                  info.name(), id);
      EndProcess(id);
    }
    ADD_FAILURE() << "a copy of the program outlived the case";
  }
};

// Runs during static initialization, before any case, so every case is checked. Google Test takes
// ownership of the appended listener.
const bool kLeftRunningCheckInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new LeftRunningCheck);
  return true;
}();

}  // namespace

AppDataFolder::AppDataFolder() {
  savedUserShellFolder_ = ReadRegistryText(kUserShellFolders, "AppData");
  savedShellFolder_ = ReadRegistryText(kShellFolders, "AppData");
  // path() ends in a backslash and the registry value is stored without it: "X:\a\" becomes
  // "X:\a".
  const Text folder = path().substr(0, path().size() - 1);
  WriteRegistryText(kUserShellFolders, "AppData", folder, REG_EXPAND_SZ);
  WriteRegistryText(kShellFolders, "AppData", folder, REG_SZ);
}

// Empty saved values delete the entries again, as they were before the constructor ran.
AppDataFolder::~AppDataFolder() {
  WriteRegistryText(kUserShellFolders, "AppData", savedUserShellFolder_, REG_EXPAND_SZ);
  WriteRegistryText(kShellFolders, "AppData", savedShellFolder_, REG_SZ);
}

TovikProcess::~TovikProcess() { End(); }

void TovikProcess::End() {
  // info_ is zeroed at the end, so a second call or the destructor after End returns here.
  if (!info_.hProcess) return;
  if (Running()) {
    // Waited for in full: a copy still ending would make the next case's copy a second one,
    // which ends at once.
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 30000);
  }
  CloseHandle(info_.hProcess);
  CloseHandle(info_.hThread);
  info_ = {};
}

bool TovikProcess::Start(const StartOptions& options) {
  End();  // a case may start the program again
  const Text exe = options.exe.empty() ? TovikExePath() : options.exe;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  // The path is quoted so a folder with spaces stays one argument. The text is non-const because
  // CreateProcessA may write into its command-line buffer.
  Text commandLine = "\"" + exe + "\"";
  const Text environment =
      options.environment.empty() ? Text() : EnvironmentBlock(options.environment);
  // A null environment makes the child inherit this process's environment. Handles are not
  // inherited.
  if (CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                     environment.empty() ? nullptr : const_cast<char*>(environment.data()),
                     nullptr, &startup, &info_)) {
    return true;
  }
  std::printf("Tovik.exe did not start: error %lu\n", GetLastError());
  return false;
}

HWND TovikProcess::WaitForMainWindow(DWORD timeoutMs) {
  FindState state = {info_.dwProcessId, nullptr, 0};
  PollUntil(
      [&] {
        // Reset on each pass so found reflects only this enumeration. visibleCount keeps growing
        // across passes and is not read here.
        state.found = nullptr;
        EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&state));
        return state.found != nullptr || !Running();
      },
      timeoutMs);
  // WaitForExit(0) does not wait here: the process has already ended, and the call only fetches
  // the exit code for the message.
  if (!state.found && !Running()) {
    std::printf("Tovik.exe ended without a window, exit code %lu\n", WaitForExit(0));
  }
  return state.found;
}

DWORD TovikProcess::WaitForExit(DWORD timeoutMs) {
  // A timeout or a failed wait both give STILL_ACTIVE (259), so an exit code of 259 cannot be told
  // apart from a process still running.
  if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

bool TovikProcess::Running() const {
  // A zeroed handle (never started, or already ended by End) counts as not running.
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

int TovikProcess::VisibleWindowCount() const {
  FindState state = {info_.dwProcessId, nullptr, 0};
  EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&state));
  return state.visibleCount;
}

void ClickAt(HWND window, POINT at) {
  test::ExpectDisplayAlone("ClickAt");
  POINT screen = at;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  // lParam carries client coordinates, while SetCursorPos needed the screen point computed above.
  const LPARAM where = MAKELPARAM(at.x, at.y);
  SendMessageTimeoutA(window, WM_MOUSEMOVE, 0, where, SMTO_ABORTIFHUNG, 2000, nullptr);
  SendMessageTimeoutA(window, WM_LBUTTONDOWN, MK_LBUTTON, where, SMTO_ABORTIFHUNG, 2000, nullptr);
  SendMessageTimeoutA(window, WM_LBUTTONUP, 0, where, SMTO_ABORTIFHUNG, 2000, nullptr);
}

std::vector<HWND> ProcessWindows(DWORD processId) {
  struct Search {
    DWORD processId;
    std::vector<HWND> found;
  } search{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        if (id == s->processId) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void SendKeyMessage(HWND window, UINT message, WPARAM key) {
  SendMessageTimeoutW(window, message, key, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
}

void TypeInto(HWND window, POINT at, const std::wstring& text, bool replace) {
  ClickAt(window, at);
  SendKeyMessage(window, WM_KEYDOWN, VK_END);
  if (replace) {
    for (int i = 0; i < 4; ++i) SendKeyMessage(window, WM_KEYDOWN, VK_BACK);
  }
  for (wchar_t c : text) SendKeyMessage(window, WM_CHAR, c);
}

DWORD CloseByMessage(TovikProcess& process, HWND window) {
  const ULONGLONG start = GetTickCount64();
  // SMTO_BLOCK holds this thread for up to 30 s while the program handles the close. The exit then
  // gets up to 45 s more.
  SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_BLOCK, 30000, nullptr);
  const DWORD code = process.WaitForExit(45000);
  std::printf("closed after %llu ms\n", GetTickCount64() - start);
  return code;
}

DWORD CloseByButton(TovikProcess& process, HWND window) {
  // At most five clicks, each followed by up to 3 s of waiting. The final WaitForExit uses the 15
  // s default.
  for (int attempt = 0; attempt < 5 && process.Running(); ++attempt) {
    ClickAt(window, kCloseButton);
    if (process.WaitForExit(3000) != STILL_ACTIVE) break;
  }
  return process.WaitForExit();
}

bool PollUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done()) {
    // At the deadline done is asked once more, so a condition met during the last sleep still
    // counts. A timeout of 0 checks exactly twice.
    if (GetTickCount64() >= deadline) return done();
    Sleep(20);
  }
  return true;
}

Text BuildFilePath(const char* unixPath) {
  // "/b/Tovik.exe" becomes "Z:\b\Tovik.exe".
  Text path = Text("Z:") + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

Text TovikExePath() { return BuildFilePath(TOVIK_EXE_UNIX_PATH); }

std::vector<Text> IniSections(const Text& path) {
  // 64 KiB buffer. The names arrive zero-separated with an extra zero at the end, and the loop
  // jumps past each zero until it reaches that empty name or length.
  Text names(1 << 16, '\0');
  const DWORD length = GetPrivateProfileSectionNamesA(names.data(),
                                                      static_cast<DWORD>(names.size()),
                                                      path.c_str());
  std::vector<Text> result;
  for (size_t at = 0; at < length && names[at] != '\0'; at = names.find('\0', at) + 1) {
    result.push_back(names.c_str() + at);
  }
  return result;
}

Text IniValue(const Text& path, const char* section) {
  Text buffer(10240, '\0');
  const DWORD length = GetPrivateProfileStringA(section, "zhi", "<missing>", buffer.data(),
                                                static_cast<DWORD>(buffer.size()), path.c_str());
  // The returned length excludes the terminator, so the resize trims the buffer to the value, or
  // to "<missing>".
  buffer.resize(length);
  return buffer;
}

std::vector<DWORD> ProgramProcesses() {
  std::vector<DWORD> ids;
  const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return ids;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    // Compared without case on the image name only, so a copy in any folder counts.
    if (lstrcmpiA(entry.szExeFile, "Tovik.exe") == 0) ids.push_back(entry.th32ProcessID);
  }
  return ids;
}

void EndProcess(DWORD id) {
  // When the process cannot be opened (already ended, or no access), nothing is done.
  const KernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
  if (!process) return;
  TerminateProcess(process.get(), 1);
  WaitForSingleObject(process.get(), 30000);
}

}  // namespace tovik::e2e
