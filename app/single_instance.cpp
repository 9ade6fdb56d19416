/*
 * Keeps one copy of the program running by creating a named event, and reacts when another copy
 * already holds it. EnsureSingleInstance reads the result of CreateEventA through
 * DecideFromEventCreation. A later copy drops its handle, may show a message box and may raise the
 * running copy's window, then exits. To find that window, it takes a process snapshot to get the
 * other process by executable name, then walks the top-level windows to find one owned by that
 * process.
 */
#include "app/single_instance.h"

#include <tlhelp32.h>

#include <cstdlib>
#include <cstring>

#include "app/kernel_handle.h"
#include "services/hashing.h"
#include "services/message_pump.h"

namespace tovik {
namespace {

constexpr char kDefaultMessage[] = "对不起,该进程已打开!";
constexpr char kMessageTitle[] = "友情提醒:";
constexpr std::int32_t kForever = 31536000;

// Only the bytes A to Z are changed, so multibyte bytes in a GBK name pass through unchanged.
Text AsciiLower(Text text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Returns the text after the last backslash of this module's path, or the whole path when it has
// none.
Text OwnExeName() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const char* slash = strrchr(path, '\\');
  return slash ? slash + 1 : path;
}

}  // namespace

Text DefaultSingleInstanceEventName() { return Md5Hex(ToBytes("你懒得输入，我就写死，略略")); }

void EnsureSingleInstance(Text& eventName, const SingleInstanceOptions& options) {
  if (eventName.empty()) eventName = DefaultSingleInstanceEventName();
  // Creating the event is the check: of copies started at the same moment exactly one creates
  // it. The first copy keeps its handle for the whole run, so the event lives as long as it.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, eventName.c_str());
  // GetLastError is read right after CreateEventA, before any other call can overwrite it.
  const GuardDecision decision = DecideFromEventCreation(event != nullptr, GetLastError());
  if (decision != GuardDecision::AnotherCopy) return;
  // A later copy closes its handle, so the event is held only by the copy that keeps running.
  if (event) CloseHandle(event);
  if (options.showMessage) {
    const Text text = options.messageText.empty() ? kDefaultMessage : options.messageText;
    MessageBoxA(nullptr, text.c_str(), kMessageTitle, options.messageStyle);
  }
  if (options.bringToFront) {
    // FindProcessIdByName skips this process's own id, so a process with the same executable name
    // is another copy.
    if (HWND running = FindRunningCopyWindow(OwnExeName())) {
      if (IsWindowIconic(running)) RestoreIconicWindow(running);
      RaiseWindow(running);
    }
  }
  // std::exit runs the atexit routines that were registered before the program ends.
  std::exit(0);
}

// With a handle, ERROR_ALREADY_EXISTS means another copy and any other error means this is the
// first copy. Without a handle, ERROR_ACCESS_DENIED means another copy, and anything else lets the
// program run unguarded.
GuardDecision DecideFromEventCreation(bool created, DWORD error) {
  if (created) {
    return error == ERROR_ALREADY_EXISTS ? GuardDecision::AnotherCopy : GuardDecision::FirstCopy;
  }
  return error == ERROR_ACCESS_DENIED ? GuardDecision::AnotherCopy : GuardDecision::Unguarded;
}

HWND FindRunningCopyWindow(const Text& exeName) {
  const DWORD id = FindProcessIdByName(exeName);
  // The search gives up after 100 ms and returns nullptr when no other process matched.
  return id ? FindProcessWindow(id, {}, {}, 100, false) : nullptr;
}

DWORD FindProcessIdByName(const Text& exeName, bool exact) {
  // KernelHandle closes the snapshot on every return path.
  KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  const DWORD self = GetCurrentProcessId();
  const Text wanted = exact ? exeName : AsciiLower(exeName);
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == self) continue;
    const Text name = exact ? Text(entry.szExeFile) : AsciiLower(entry.szExeFile);
    if (name == wanted) return entry.th32ProcessID;
  }
  return 0;
}

HWND FindProcessWindow(DWORD processId, const Text& titlePart, const Text& classPart,
                       std::optional<std::int32_t> timeoutMs, bool visibleOnly) {
  // A time-out that is absent or -1 becomes kForever; any other value is used as milliseconds.
  const std::int32_t timeout = !timeoutMs || *timeoutMs == -1 ? kForever : *timeoutMs;
  const ULONGLONG start = GetTickCount64();
  HWND previous = nullptr;
  for (;;) {
    if (GetTickCount64() - start >= static_cast<ULONGLONG>(timeout)) return nullptr;
    HWND window = FindWindowExA(nullptr, previous, nullptr, nullptr);
    previous = window;  // after the last window the walk starts again at the first
    if (window && IsWindow(window)) {
      const bool visible = IsWindowVisible(window) != FALSE;
      if (visibleOnly && !visible) continue;
      if (visible && GetWindowProcessId(window) == processId) {
        const bool titleOk = titlePart.empty() ||
                             GetWindowTitle(window).find(titlePart) != Text::npos;
        const bool classOk = classPart.empty() ||
                             GetWindowClassName(window).find(classPart) != Text::npos;
        // The first visible window of the process decides the result: if it fails the title or
        // class test, the function returns nullptr and does not look at later windows.
        return titleOk && classOk ? window : nullptr;
      }
    }
    // Pumping between steps keeps this thread's own windows responsive while the walk runs.
    PumpPendingMessages();
  }
}

DWORD GetWindowProcessId(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

Text GetWindowTitle(HWND window) {
  const int length = GetWindowTextLengthA(window);
  Text buffer(static_cast<size_t>(length) + 1, '\0');
  // The buffer has room for the terminator, and resize cuts it to the count actually copied (0 on
  // failure).
  const int copied = GetWindowTextA(window, buffer.data(), length + 1);
  buffer.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return buffer;
}

Text GetWindowClassName(HWND window) {
  char buffer[51] = {};
  // Class names are read up to 50 characters; the zeroed 51st byte keeps the buffer terminated.
  const int length = GetClassNameA(window, buffer, 50);
  return Text(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

BOOL IsWindowIconic(HWND window) { return IsIconic(window); }
BOOL RestoreIconicWindow(HWND window) { return OpenIcon(window); }

int RaiseWindow(HWND window, int makeActive) {
  UINT flags = SWP_NOMOVE | SWP_NOSIZE;
  // SWP_NOMOVE and SWP_NOSIZE change only the z-order; SWP_NOACTIVATE is added when makeActive is
  // 0.
  if (makeActive == 0) flags |= SWP_NOACTIVATE;
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, flags) ? 1 : 0;
}

}  // namespace tovik
