#include "app/update_script.h"

#include <string>

#include "app/file_helpers.h"
#include "app/kernel_handle.h"
#include "services/file_bytes.h"

namespace tovik {
namespace {

bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

Text Quoted(const Text& text) { return "\"" + text + "\""; }

// One second of waiting that needs no console input (a hidden script has none).
constexpr char kOneSecond[] = "ping -n 2 127.0.0.1 >nul";

}  // namespace

int IsScriptSafeText(const Text& text) {
  // ? and * too: a wildcard would let move pick other files, and GetModuleFileNameA writes ?
  // for characters the code page lacks.
  static const char kSpecial[] = "%^&|<>\"!?*";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (IsGbkLeadByte(byte) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) return 0;
    for (const char* c = kSpecial; *c; ++c) {
      if (byte == static_cast<unsigned char>(*c)) return 0;
    }
  }
  return 1;
}

Text BuildUpdateScript(const UpdateScriptOptions& o) {
  if (o.folder.empty() || o.programName.empty() || o.processId == 0) return {};
  for (const Text* part : {&o.folder, &o.programName, &o.downloadName, &o.scriptName}) {
    if (!IsScriptSafeText(*part)) return {};
  }
  const Text folder = WithTrailingBackslash(o.folder);
  const Text program = Quoted(folder + o.programName);
  const Text download = Quoted(folder + o.downloadName);
  const Text pid = std::to_string(o.processId);
  const Text lines[] = {
      "@echo off",
      "setlocal",
      "cd /d " + Quoted(folder),
      "set /a rounds=0",
      ":wait",
      "tasklist /fi \"PID eq " + pid + "\" /nh 2>nul | find \" " + pid + " \" >nul || goto move",
      "set /a rounds+=1",
      "if %rounds% geq " + std::to_string(o.waitRounds) + " goto move",
      kOneSecond,
      "goto wait",
      ":move",
      "set /a attempts=0",
      ":retry",
      // Some command interpreters report a refused move as done: the download still being
      // there is what says it failed.
      "move /y " + download + " " + program + " >nul 2>nul",
      "if not exist " + download + " goto launch",
      "set /a attempts+=1",
      "if %attempts% geq " + std::to_string(o.moveAttempts) + " goto keep",
      kOneSecond,
      "goto retry",
      ":keep",
      "del /f /q " + download + " >nul 2>nul",
      ":launch",
      "start \"\" " + program,
      "del /f /q " + Quoted(folder + o.scriptName) + " >nul 2>nul",
      "exit",
  };
  Text script;
  for (const Text& line : lines) {
    if (!script.empty()) script += "\r\n";
    script += line;
  }
  return script;
}

bool StartUpdateScript(const UpdateScriptOptions& options) {
  const Text script = BuildUpdateScript(options);
  if (script.empty()) return false;
  const Text path = WithTrailingBackslash(options.folder) + options.scriptName;
  if (!WriteFileBytes(path, ToBytes(script))) return false;
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  const Text interpreter = Text(system) + "\\cmd.exe";
  // /c with the whole quoted path in one more pair of quotes: cmd strips the outer pair.
  Text commandLine = "\"" + interpreter + "\" /d /c \"" + Quoted(path) + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, options.folder.c_str(), &startup, &process)) {
    DeleteFileA(path.c_str());
    return false;
  }
  KernelHandle thread(process.hThread);
  KernelHandle handle(process.hProcess);
  return true;
}

int KillProcess(DWORD processId) {
  if (processId == 0) processId = CurrentProcessId();
  KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
  if (!process) return 0;
  return TerminateProcess(process.get(), 0) ? 1 : 0;
}

DWORD CurrentProcessId() { return GetCurrentProcessId(); }

}  // namespace tovik
