// Tovik.exe: OLE on the main thread and the program's folder as working directory, then the
// program itself.
#include <windows.h>
#include <ole2.h>
#include <shlwapi.h>

#include "app/start.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  OleInitialize(nullptr);
  char folder[MAX_PATH] = {};
  if (GetModuleFileNameA(nullptr, folder, MAX_PATH)) {
    PathRemoveFileSpecA(folder);
    SetCurrentDirectoryA(folder);
  }
  const int result = tovik::ProgramEntry();
  OleUninitialize();
  return result;
}
