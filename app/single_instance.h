// One running copy per logon session: a named event that the first copy creates and keeps; a
// later copy's creation finds it there (ERROR_ALREADY_EXISTS) and the copy ends. An event that
// is there but cannot be opened (a copy running elevated, another program holding the name)
// also means another copy: failing open would let two copies run and lose one's save. The
// finders serve the option of raising the running copy.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "services/bytes.h"

namespace tovik {

inline constexpr char kSingleInstanceEventName[] = "Qm4TkW8vNc2HyL6pRs0DgB9xJf3ZuE7a";

struct SingleInstanceOptions {
  bool showMessage = false;
  Text messageText = {};  // empty: "对不起,该进程已打开!"
  UINT messageStyle = 0;
  bool bringToFront = false;
};

// Returns only in the first copy; a later copy ends with exit code 0. An empty name becomes the
// default name (and is written back).
void EnsureSingleInstance(Text& eventName, const SingleInstanceOptions& options = {});

enum class GuardDecision {
  FirstCopy,    // this copy made the event
  AnotherCopy,  // the event was there, opened or not
  Unguarded,    // no event could be made (an object of another kind holds the name)
};
// What the guard makes of its CreateEvent: whether it gave a handle, and the error then.
GuardDecision DecideFromEventCreation(bool created, DWORD error);
// The name an empty event name stands for.
Text DefaultSingleInstanceEventName();

// The first visible top-level window of another process of that executable name (100 ms).
HWND FindRunningCopyWindow(const Text& exeName);
// Another process whose executable name matches (ASCII case folded unless `exact`); 0 when none.
DWORD FindProcessIdByName(const Text& exeName, bool exact = false);
// The first visible top-level window of the process, matched by title and class parts when
// given; nullptr when none within the time-out (-1 or none: a year).
HWND FindProcessWindow(DWORD processId, const Text& titlePart = {}, const Text& classPart = {},
                       std::optional<std::int32_t> timeoutMs = std::nullopt,
                       bool visibleOnly = false);
DWORD GetWindowProcessId(HWND window);
Text GetWindowTitle(HWND window);
Text GetWindowClassName(HWND window);
BOOL IsWindowIconic(HWND window);
BOOL RestoreIconicWindow(HWND window);
// Raises to the top of the z-order; activates unless `makeActive` is 0. 1 on success.
int RaiseWindow(HWND window, int makeActive = 1);

}  // namespace tovik
