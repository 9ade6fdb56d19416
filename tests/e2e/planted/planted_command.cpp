// A stand-in for a system command (tasklist.exe, find.exe, ping.exe) that a test plants beside
// a program: it only records that it ran, in a file named after itself with ".ran" added, and
// ends with 1, as a command that found nothing would.
#include <windows.h>

int main() {
  wchar_t path[MAX_PATH + 8] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;
  lstrcatW(path, L".ran");
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return 1;
}
