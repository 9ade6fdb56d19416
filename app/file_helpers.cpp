#include "app/file_helpers.h"

#include <windows.h>
#include <dbghelp.h>
#include <shlwapi.h>

#include "app/kernel_handle.h"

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

bool WriteFileBytes(const Text& path, const Bytes& bytes) {
  KernelHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                            nullptr);
  return ok && written == bytes.size();
}

}  // namespace tovik
