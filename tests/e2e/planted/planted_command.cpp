// A stand-in for a system command (tasklist.exe, find.exe, ping.exe) that a test plants beside
// a program: it only records that it ran, in a file named after itself with ".ran" added, and
// ends with 1, as a command that found nothing would.
// With a file named after itself with ".stay" added beside it, it also writes its process id
// into that record and stays until the file goes (ten minutes at most), as an interpreter that
// hangs without running anything.
#include <windows.h>

#include <cstdio>

int main() {
  wchar_t path[MAX_PATH + 8] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;
  wchar_t stay[MAX_PATH + 8] = {};
  lstrcpyW(stay, path);
  lstrcatW(stay, L".stay");
  const bool staying = GetFileAttributesW(stay) != INVALID_FILE_ATTRIBUTES;
  lstrcatW(path, L".ran");
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    if (staying) {
      char id[16] = {};
      const int size = std::snprintf(id, sizeof id, "%lu", GetCurrentProcessId());
      DWORD written = 0;
      if (size > 0) WriteFile(file, id, static_cast<DWORD>(size), &written, nullptr);
    }
    CloseHandle(file);
  }
  for (int i = 0; staying && i < 6000 && GetFileAttributesW(stay) != INVALID_FILE_ATTRIBUTES;
       ++i) {
    Sleep(100);
  }
  return 1;
}
