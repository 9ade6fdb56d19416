// Tovik.exe: OLE on the main thread and the program's folder as working directory, then the
// program itself.
#include <windows.h>
#include <ole2.h>
#include <shlwapi.h>

#include <cstdlib>

#include "app/start.h"

namespace {

// Registered before the program's exit routine, so it runs after the globals are released,
// whichever way the program ends.
void UninitializeOle() { OleUninitialize(); }

}  // namespace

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
