// What happens when a delay-imported DLL, or a function of one, cannot be loaded (a system
// without it, a damaged installation). Without a hook the delay-load helper raises an exception
// that nothing handles, and the program ends without a word.
//
// Design
// - Anywhere else than in a scope below, the user is told which DLL (and function) could not be
//   loaded, in a message box of its own thread, and the process ends with ERROR_MOD_NOT_FOUND
//   (ERROR_PROC_NOT_FOUND for a function). Nothing of the program runs after the failure: the
//   call that failed cannot go on, and releasing the program's objects would call into the same
//   DLL again.
// - A worker thread whose owner takes a result the thread never wrote as a failure (the update
//   check, the download) holds an EndThreadOnDelayLoadFailure: a failure there ends that thread
//   only. Its frames are not unwound: what they own stays allocated, so such a worker holds no
//   lock across calls into delay-imported DLLs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace tovik {

struct DelayLoadFailure {
  std::string dll;       // the DLL's file name, without a folder
  std::string function;  // the function not found in it; empty when the DLL did not load
  DWORD error = 0;       // the system's error code for the failure
};

// What the user is told: which DLL (and function) could not be loaded.
std::wstring DelayLoadFailureText(const DelayLoadFailure& failure);

// While one lives on a thread, a delay-load failure on that thread runs `onFailure` (if any)
// and ends the thread, with ERROR_MOD_NOT_FOUND or ERROR_PROC_NOT_FOUND as its exit code.
class EndThreadOnDelayLoadFailure {
 public:
  explicit EndThreadOnDelayLoadFailure(
      std::function<void(const DelayLoadFailure&)> onFailure = nullptr);
  ~EndThreadOnDelayLoadFailure();
  EndThreadOnDelayLoadFailure(const EndThreadOnDelayLoadFailure&) = delete;
  EndThreadOnDelayLoadFailure& operator=(const EndThreadOnDelayLoadFailure&) = delete;

  void Failed(const DelayLoadFailure& failure) const;

 private:
  std::function<void(const DelayLoadFailure&)> onFailure_;
  EndThreadOnDelayLoadFailure* outer_;
};

// What a failure outside such a scope does; it must not return (a routine that does ends the
// process). Null puts back the default: the message box, then the end of the process.
using DelayLoadFailureReport = void (*)(const DelayLoadFailure& failure);
void SetDelayLoadFailureReport(DelayLoadFailureReport report);

}  // namespace tovik
