/* A DLL the end-to-end tests plant beside a copy of Tovik.exe under the name of a system DLL.
   Loading it leaves a file named after it ("gdiplus.dll.loaded") in the folder the environment
   variable TOVIK_PLANTED_MARKERS names, and fails, so that a load is seen even when the process
   cannot go on. It has no runtime of its own and imports kernel32 only, a known DLL that no
   planted file can stand in for. */
#include <windows.h>

BOOL WINAPI PlantedDllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t marker[MAX_PATH * 2];
  wchar_t module[MAX_PATH];
  const DWORD folder = GetEnvironmentVariableW(L"TOVIK_PLANTED_MARKERS", marker, MAX_PATH);
  const DWORD length = GetModuleFileNameW(self, module, MAX_PATH);
  if (folder == 0 || folder >= MAX_PATH || length == 0 || length >= MAX_PATH) return FALSE;
  const wchar_t* name = module;
  for (const wchar_t* at = module; *at; ++at) {
    if (*at == L'\\' || *at == L'/') name = at + 1;
  }
  lstrcatW(marker, L"\\");
  lstrcatW(marker, name);
  lstrcatW(marker, L".loaded");
  const HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return FALSE;
}
