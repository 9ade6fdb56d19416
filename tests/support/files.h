// Files and folders for tests: a scratch folder per test and whole-file reads and writes.
#pragma once

#include <windows.h>

#include "services/bytes.h"

namespace tovik::test {

// A fresh, empty folder in the temporary folder, removed with all it holds when it goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix = "tovik-test-");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Ends in a backslash.
  const Text& path() const { return path_; }

 private:
  Text path_;
};

// The whole file, empty when it cannot be read.
Bytes ReadWholeFile(const Text& path);
// Creates or truncates the file with exactly these bytes.
void WriteWholeFile(const Text& path, const Bytes& bytes);
inline void WriteWholeFile(const Text& path, const Text& text) {
  WriteWholeFile(path, ToBytes(text));
}
bool PathExists(const Text& path);
bool IsDirectory(const Text& path);
// Removes a folder and everything in it, read-only files included.
void RemoveTree(const Text& path);

}  // namespace tovik::test
