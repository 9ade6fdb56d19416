// Small file-system helpers of the start routine.
#pragma once

#include "services/bytes.h"

namespace tovik {

// 1 when the path is a directory.
int DirectoryExists(const Text& path);
// 1 when something (file or folder) exists at the path; services/file_bytes.h has the test
// for a file alone.
int FileExists(const Text& path);
// Creates the directory and every missing parent; non-zero on success.
int MakeDirectoryPath(const Text& path);
// The path with a backslash at its end.
Text WithTrailingBackslash(const Text& path);

}  // namespace tovik
