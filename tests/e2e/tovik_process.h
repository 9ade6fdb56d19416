// Driving the real Tovik.exe from outside: its own application-data folder per case, starting
// the program, finding its window, talking to it with messages and reading what it wrote.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/bytes.h"
#include "tests/support/files.h"

namespace tovik::e2e {

using test::IsDirectory;
using test::PathExists;
using test::ReadWholeFile;
using test::RemoveTree;
using test::WriteWholeFile;

// Points the user's roaming application-data folder (the registry's shell folders, which is
// where the system looks it up) at a fresh empty folder, and back when it goes. One Wine
// prefix serves every case: a prefix per case would cost a full Wine start-up each time.
class AppDataFolder {
 public:
  AppDataFolder();
  ~AppDataFolder();
  AppDataFolder(const AppDataFolder&) = delete;
  AppDataFolder& operator=(const AppDataFolder&) = delete;

  // Ends in a backslash.
  const Text& path() const { return folder_.path(); }
  // Where the program keeps its data: path() + "halvet\Tovik\".
  Text DataFolder() const { return path() + "halvet\\Tovik\\"; }
  Text SettingsFile() const { return DataFolder() + "pemor.dll"; }

 private:
  test::ScratchFolder folder_{"tovik-e2e-"};
  Text savedUserShellFolder_;
  Text savedShellFolder_;
};

// How a run of Tovik.exe starts.
struct StartOptions {
  // Tovik.exe of this build when empty.
  Text exe;
  // Variables set (or changed) for the program only, on top of this process's environment.
  std::vector<std::pair<Text, Text>> environment;
};

// One run of Tovik.exe at a time. A process still running when the object goes, or starts
// another, is ended by its handle.
class TovikProcess {
 public:
  TovikProcess() = default;
  ~TovikProcess();
  TovikProcess(const TovikProcess&) = delete;
  TovikProcess& operator=(const TovikProcess&) = delete;

  // Tovik.exe of this build, or the program file named.
  bool Start(const Text& exe = {}) { return Start(StartOptions{exe, {}}); }
  bool Start(const StartOptions& options);
  DWORD Id() const { return info_.dwProcessId; }
  // The visible main window of this process, or nullptr when none came within the time.
  HWND WaitForMainWindow(DWORD timeoutMs = 30000);
  // The exit code, or STILL_ACTIVE when it did not end within the time.
  DWORD WaitForExit(DWORD timeoutMs = 15000);
  bool Running() const;
  // Top-level windows of this process that are visible now.
  int VisibleWindowCount() const;

 private:
  // Ends the run still going and lets its handles go.
  void End();

  PROCESS_INFORMATION info_{};
};

// Points the program's update check (TOVIK_API_BASE_URL, inherited by the programs started)
// at an address for as long as it lives; cleared when it goes.
class UpdateServiceAddress {
 public:
  explicit UpdateServiceAddress(const Text& address) {
    SetEnvironmentVariableA("TOVIK_API_BASE_URL", address.c_str());
  }
  ~UpdateServiceAddress() { SetEnvironmentVariableA("TOVIK_API_BASE_URL", nullptr); }
  UpdateServiceAddress(const UpdateServiceAddress&) = delete;
  UpdateServiceAddress& operator=(const UpdateServiceAddress&) = delete;
};

// A click at client coordinates: the pointer is put there (the window tracks where the real
// pointer is) and the press and release travel as messages.
void ClickAt(HWND window, POINT at);

// Top-level windows of the process, front to back, shown or not.
std::vector<HWND> ProcessWindows(DWORD processId);

// A key or character message sent to the window (WM_KEYDOWN / WM_CHAR and the key or
// character), waiting while the program handles it.
void SendKeyMessage(HWND window, UINT message, WPARAM key);
// Clicks into an editor of the main window and types the text at its end, or in its place
// (four backspaces, the most a digit box holds).
void TypeInto(HWND window, POINT at, const std::wstring& text, bool replace);

// The exit code after a WM_CLOSE. The program may be busy for a while (a long title to lay
// out, a sound device to close, a notice to show), so the message waits and the exit has time.
DWORD CloseByMessage(TovikProcess& process, HWND window);

// The main window's close button, its middle in client coordinates: the caption buttons start
// 17 px into the 185-pixel panel at the window's right edge, 14 px down; four 39-pixel faces
// 1 px apart.
inline constexpr POINT kCloseButton = {900 - 185 + 17 + 3 * 40 + 19, 14 + 11};
// Clicks the close button until the program ends; its exit code. The press and release travel
// as messages; the pointer is put on the button too, since the window tracks where the real
// pointer is. Another test moving the pointer in between costs only another click.
DWORD CloseByButton(TovikProcess& process, HWND window);

// Checks `done` every 20 ms until it holds or the time is up; its last answer.
bool PollUntil(const std::function<bool()>& done, DWORD timeoutMs);

// Running processes of the program, this build's or a copy of it (any image named Tovik.exe).
std::vector<DWORD> ProgramProcesses();
// Ends a process and waits until it has.
void EndProcess(DWORD id);

// A file of the build tree, by its Unix path, as a Windows path (Wine's drive Z: is /).
Text BuildFilePath(const char* unixPath);
// Tovik.exe of this build, as a Windows path.
Text TovikExePath();

// Section names of an INI file, in file order.
std::vector<Text> IniSections(const Text& path);
// The "zhi" value of a section; "<missing>" when there is none.
Text IniValue(const Text& path, const char* section);

}  // namespace tovik::e2e
