#include "services/dll_search.h"

#include <windows.h>

namespace tovik {

void RestrictDllSearchToSystemFolder() {
  // Looked up, not imported: the function came with an update of Windows 7 and a missing
  // import would stop the program from starting at all.
  using SetDefaultDirectories = BOOL(WINAPI*)(DWORD flags);
  if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
    const auto set = reinterpret_cast<SetDefaultDirectories>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  SetDllDirectoryA("");
}

}  // namespace tovik
