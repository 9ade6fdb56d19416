// A fresh, empty folder for one test, removed with everything in it afterwards.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "services/bytes.h"

namespace tovik::test {

// Each instance makes its own folder under the temp path, named from the process id, a per-process
// counter and the tick count, so two folders in one process or in two processes get different
// names. Copying is deleted because a copy would delete the same folder a second time.
class ScratchFolder {
 public:
  ScratchFolder() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    static int counter = 0;
    // Example: the third folder in process 4120 becomes <temp>tovik-app-4120-3-<ticks>\, and the
    // trailing backslash lets callers append a file name directly.
    path_ = std::string(base) + "tovik-app-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter) + "-" + std::to_string(GetTickCount64()) + "\\";
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~ScratchFolder() {
    // SHFileOperationA takes the folder without its trailing backslash, as a list ended by two
    // zero characters; c_str supplies the second zero after the pushed one.
    std::string from = path_.substr(0, path_.size() - 1);
    from.push_back('\0');  // a double-zero list
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Ends in a backslash.
  const Text& path() const { return path_; }

 private:
  Text path_;
};

// The whole file, empty when it cannot be read.
inline Bytes ReadWholeFile(const Text& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  // GetFileSize sizes the buffer and an empty file skips ReadFile; resizing to the bytes actually
  // read leaves the result empty if the read fails.
  Bytes bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

// CREATE_ALWAYS replaces any existing file, and the text goes out as its raw bytes with no
// terminator.
inline void WriteWholeFile(const Text& path, const Text& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace tovik::test
