// Tovik.exe: DLL loads limited to the system folder before anything else runs, OLE on the main
// thread and the program's folder as working directory, then the program itself.
#include <windows.h>
#include <ole2.h>
#include <shlwapi.h>

#include <cstdlib>

#include "app/start.h"
#include "services/dll_search.h"

namespace {

// Registered before the program's exit routine, so it runs after the globals are released,
// whichever way the program ends.
void UninitializeOle() { OleUninitialize(); }

}  // namespace

// The runtime's own entry, which sets up the C and C++ runtime and then calls WinMain.
extern "C" int WinMainCRTStartup();

// The process entry (the link names it): the search is limited before the runtime's start-up
// and the constructors of static objects, which may load DLLs of their own. The system calls it
// with the stack aligned to 4 bytes on 32-bit Windows.
extern "C" __attribute__((force_align_arg_pointer)) int TovikEntry() {
  tovik::RestrictDllSearchToSystemFolder();
  return WinMainCRTStartup();
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  OleInitialize(nullptr);
  std::atexit(&UninitializeOle);
  char folder[MAX_PATH] = {};
  if (GetModuleFileNameA(nullptr, folder, MAX_PATH)) {
    PathRemoveFileSpecA(folder);
    SetCurrentDirectoryA(folder);
  }
  return tovik::ProgramEntry();
}
