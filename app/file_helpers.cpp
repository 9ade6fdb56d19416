#include "app/file_helpers.h"

#include <windows.h>
#include <dbghelp.h>
#include <shlwapi.h>

namespace tovik {

int DirectoryExists(const Text& path) {
  return PathIsDirectoryA(path.c_str()) == FILE_ATTRIBUTE_DIRECTORY ? 1 : 0;
}

int FileExists(const Text& path) { return PathFileExistsA(path.c_str()) == TRUE ? 1 : 0; }

Text WithTrailingBackslash(const Text& path) {
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

int MakeDirectoryPath(const Text& path) {
  return MakeSureDirectoryPathExists(WithTrailingBackslash(path).c_str()) ? 1 : 0;
}

}  // namespace tovik
