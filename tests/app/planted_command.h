// The stand-in the end-to-end cases plant for system commands, which the hand-over cases name
// as the script's interpreter: it records that it ran and ends without running the script, as
// an interpreter a policy keeps from running scripts.
#pragma once

#include <windows.h>

#include <cstdlib>

#include "app/kernel_handle.h"
#include "services/bytes.h"
#include "tests/support/files.h"

namespace tovik::test {

// Its path as Windows names it.
inline Text PlantedCommand() {
  Text path = "Z:" TOVIK_PLANTED_COMMAND_UNIX_PATH;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A copy of it at the path that, once started, stays without running anything until it is
// ended or this goes, as an interpreter that hangs.
class LingeringCommand {
 public:
  explicit LingeringCommand(const Text& path) : path_(path) {
    ok_ = CopyFileA(PlantedCommand().c_str(), path.c_str(), FALSE) != 0;
    WriteWholeFile(path + ".stay", "");
  }
  ~LingeringCommand() {
    // Let a copy nobody ended go, so its folder can be removed.
    DeleteFileA((path_ + ".stay").c_str());
    if (process_) WaitForSingleObject(process_.get(), 30000);
  }
  LingeringCommand(const LingeringCommand&) = delete;
  LingeringCommand& operator=(const LingeringCommand&) = delete;

  bool planted() const { return ok_; }
  const Text& path() const { return path_; }
  // Its running process, once it says it stays (null after the limit); held until this goes.
  HANDLE WaitForProcess(DWORD limitMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!process_ && GetTickCount64() < end) {
      const Text id = ToText(ReadWholeFile(path_ + ".ran"));
      const unsigned long number = std::strtoul(id.c_str(), nullptr, 10);
      if (number != 0) {
        process_.reset(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(number)));
      }
      if (!process_) Sleep(20);
    }
    return process_.get();
  }

 private:
  Text path_;
  bool ok_ = false;
  KernelHandle process_;
};

}  // namespace tovik::test
