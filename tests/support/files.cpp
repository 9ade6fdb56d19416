/*
 * Test file helpers built on the ANSI Win32 file calls. ScratchFolder makes a uniquely named
 * folder under the temporary folder, and RemoveTree deletes it depth first when the object goes.
 * The whole-file read and write each open, transfer in one call and close. Failures are silent: a
 * file that cannot be opened reads as empty, and a write to it does nothing.
 */
#include "tests/support/files.h"

#include <string>

namespace tovik::test {

ScratchFolder::ScratchFolder(const char* prefix) {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  static int counter = 0;
  path_ = Text(base) + prefix + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(++counter) + "-" + std::to_string(GetTickCount64()) + "\\";
  CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

Bytes ReadWholeFile(const Text& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  Bytes bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) {
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  }
  CloseHandle(file);
  // Trimmed to what ReadFile reported, so a short or failed read returns only the bytes that
  // arrived.
  bytes.resize(read);
  return bytes;
}

void WriteWholeFile(const Text& path, const Bytes& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

bool PathExists(const Text& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const Text& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveTree(const Text& path) {
  Text folder = path;
  // The trailing backslash of ScratchFolder::path() is dropped so the search pattern and child
  // paths get exactly one separator. An empty path is refused rather than turned into "\*", the
  // root of the current drive.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  if (folder.empty()) return;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const Text name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const Text child = folder + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        // A read-only file refuses deletion, so its attributes are cleared first.
        SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  // Removed last, once every child is gone, since only an empty folder can be removed.
  RemoveDirectoryA(folder.c_str());
}

}  // namespace tovik::test
