#include "tests/e2e/tovik_process.h"

#include <shellapi.h>


namespace tovik::e2e {
namespace {

constexpr char kUserShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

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

struct FindState {
  DWORD processId;
  HWND found;
  int visibleCount;
};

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

}  // namespace

AppDataFolder::AppDataFolder() {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  path_ = Text(base) + "tovik-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(GetTickCount64()) + "\\";
  CreateDirectoryA(path_.c_str(), nullptr);
  savedUserShellFolder_ = ReadRegistryText(kUserShellFolders, "AppData");
  savedShellFolder_ = ReadRegistryText(kShellFolders, "AppData");
  const Text folder = path_.substr(0, path_.size() - 1);
  WriteRegistryText(kUserShellFolders, "AppData", folder, REG_EXPAND_SZ);
  WriteRegistryText(kShellFolders, "AppData", folder, REG_SZ);
}

AppDataFolder::~AppDataFolder() {
  WriteRegistryText(kUserShellFolders, "AppData", savedUserShellFolder_, REG_EXPAND_SZ);
  WriteRegistryText(kShellFolders, "AppData", savedShellFolder_, REG_SZ);
  RemoveTree(path_);
}

TovikProcess::~TovikProcess() {
  if (!info_.hProcess) return;
  if (Running()) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hProcess);
  CloseHandle(info_.hThread);
}

bool TovikProcess::Start() {
  const Text exe = TovikExePath();
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  Text commandLine = "\"" + exe + "\"";
  return CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info_) != FALSE;
}

HWND TovikProcess::WaitForMainWindow(DWORD timeoutMs) {
  FindState state = {info_.dwProcessId, nullptr, 0};
  PollUntil(
      [&] {
        state.found = nullptr;
        EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&state));
        return state.found != nullptr || !Running();
      },
      timeoutMs);
  return state.found;
}

DWORD TovikProcess::WaitForExit(DWORD timeoutMs) {
  if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

bool TovikProcess::Running() const {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

int TovikProcess::VisibleWindowCount() const {
  FindState state = {info_.dwProcessId, nullptr, 0};
  EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&state));
  return state.visibleCount;
}

bool PollUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done()) {
    if (GetTickCount64() >= deadline) return done();
    Sleep(20);
  }
  return true;
}

Text TovikExePath() {
  Text path = "Z:" TOVIK_EXE_UNIX_PATH;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::vector<Text> IniSections(const Text& path) {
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
  buffer.resize(length);
  return buffer;
}

Bytes ReadWholeFile(const Text& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  Bytes bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) {
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  }
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

void WriteWholeFile(const Text& path, const Bytes& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

bool PathExists(const Text& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const Text& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveTree(const Text& path) {
  Text folder = path;
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const Text name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const Text child = folder + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace tovik::e2e
