// The delay-load helper's notification hook: every delay-imported DLL is loaded from the
// system folder, never found by the usual search, which looks in the program's folder first.
// The linker keeps this definition in place of the runtime's empty one because
// services/CMakeLists.txt names the symbol as undefined for every program linking this library.
#include <windows.h>
#include <delayimp.h>

#include <string>

#include "services/system_library.h"

namespace {

FARPROC WINAPI LoadDelayedFromSystemFolder(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
  wchar_t name[MAX_PATH] = {};
  if (!MultiByteToWideChar(CP_ACP, 0, info->szDll, -1, name, MAX_PATH)) return nullptr;
  if (HMODULE module = tovik::LoadFromSystemFolder(name)) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(module));
  }
  // Not in the system folder. The helper then loads szDll itself with the usual search: give
  // it the system folder's path, which fails the same way and can find no other file. Kept for
  // the process's life, which the helper's failure ends.
  char folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const auto* path = new std::string(std::string(folder, length) + "\\" + info->szDll);
  info->szDll = path->c_str();
  return nullptr;
}

}  // namespace

// Declared with C linkage by delayimp.h.
PfnDliHook __pfnDliNotifyHook2 = &LoadDelayedFromSystemFolder;
