#include "app/update_script.h"

#include <atomic>
#include <string>

#include "app/file_helpers.h"
#include "app/kernel_handle.h"
#include "app/pumping_waits.h"
#include "services/file_bytes.h"

namespace tovik {
namespace {

UINT ScriptCodePage(UINT codePage) { return codePage ? codePage : GetOEMCP(); }

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

Text Quoted(const Text& text) { return "\"" + text + "\""; }

bool IsAscii(const Text& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsVersionText(const Text& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if ((c < '0' || c > '9') && c != '.') return false;
  }
  return true;
}

// The part in the script's code page, refused when it cannot be written there or holds a
// character the interpreter would read.
bool ScriptPart(const std::wstring& part, UINT codePage, Text* out) {
  return !part.empty() && ToCodePageExactly(part, codePage, out) &&
         IsScriptSafeText(*out, codePage);
}

}  // namespace

int IsScriptSafeText(const Text& text, UINT codePage) {
  codePage = ScriptCodePage(codePage);
  // ? and * too: a wildcard would let move pick other files, and a path converted with
  // replacements holds ? for the characters the code page lacks.
  static const char kSpecial[] = "%^&|<>\"!?*";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsDBCSLeadByteEx(codePage, byte) && i + 1 < text.size()) {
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

bool ToCodePageExactly(const std::wstring& text, UINT codePage, Text* out) {
  codePage = ScriptCodePage(codePage);
  out->clear();
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  // UTF-8 takes neither flag; it has every character, and a lone surrogate is an error.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* const usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int size =
      WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, usedDefaultOut);
  if (size <= 0 || usedDefault) return false;
  Text converted(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(codePage, flags, text.data(), length, converted.data(), size, nullptr,
                          usedDefaultOut) != size ||
      usedDefault) {
    return false;
  }
  // Read back as the interpreter will: anything but the same text is refused.
  const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, converted.data(), size,
                                        nullptr, 0);
  std::wstring back(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  if (units <= 0 || MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, converted.data(), size,
                                        back.data(), units) != units ||
      back != text) {
    return false;
  }
  *out = std::move(converted);
  return true;
}

Text BuildUpdateScript(const UpdateScriptOptions& o) {
  if (o.processId == 0 || !IsVersionText(o.version)) return {};
  const UINT codePage = ScriptCodePage(o.codePage);
  const std::wstring systemFolder =
      WithTrailingBackslash(o.systemFolder.empty() ? SystemFolder() : o.systemFolder);
  Text folder, name, downloadName, scriptName, markName, handshakeName, system;
  if (!ScriptPart(WithTrailingBackslash(o.folder), codePage, &folder) ||
      !ScriptPart(o.programName, codePage, &name) ||
      !ScriptPart(o.downloadName, codePage, &downloadName) ||
      !ScriptPart(o.scriptName, codePage, &scriptName) ||
      !ScriptPart(o.markName, codePage, &markName) ||
      !ScriptPart(o.handshakeName, codePage, &handshakeName) ||
      !ScriptPart(systemFolder, codePage, &system) ||
      // The line that sets the code page is read before it is set: ASCII reads the same in all.
      !IsAscii(system)) {
    return {};
  }
  const Text program = Quoted(folder + name);
  const Text download = Quoted(folder + downloadName);
  const Text tasklist = Quoted(system + "tasklist.exe");
  const Text find = Quoted(system + "find.exe");
  const Text oneSecond = Quoted(system + "ping.exe") + " -n 2 127.0.0.1 >nul";
  const Text pid = std::to_string(o.processId);
  const Text lines[] = {
      "@" + Quoted(system + "chcp.com") + " " + std::to_string(codePage) + " >nul",
      "@echo off",
      // The program waits for this before it ends: the script runs.
      "del /f /q " + Quoted(folder + handshakeName) + " >nul 2>nul",
      "setlocal",
      "set /a rounds=0",
      ":wait",
      tasklist + " /fi \"PID eq " + pid + "\" /nh 2>nul | " + find + " \" " + pid +
          " \" >nul || goto move",
      "set /a rounds+=1",
      "if %rounds% geq " + std::to_string(o.waitRounds) + " goto move",
      oneSecond,
      "goto wait",
      ":move",
      "set /a attempts=0",
      ":retry",
      // A download gone before the move (a virus scanner took it) is no move done.
      "if not exist " + download + " goto keep",
      // Some command interpreters report a refused move as done: the download still being
      // there is what says it failed.
      "move /y " + download + " " + program + " >nul 2>nul",
      "if not exist " + download + " goto launch",
      "set /a attempts+=1",
      "if %attempts% geq " + std::to_string(o.moveAttempts) + " goto keep",
      oneSecond,
      "goto retry",
      ":keep",
      "del /f /q " + download + " >nul 2>nul",
      // The redirection first: a digit right before > would name a handle.
      ">" + Quoted(folder + markName) + " echo " + o.version,
      ":launch",
      "start \"\" " + program,
      "del /f /q " + Quoted(folder + scriptName) + " >nul 2>nul",
      "exit",
  };
  Text script;
  for (const Text& line : lines) {
    if (!script.empty()) script += "\r\n";
    script += line;
  }
  return script;
}

namespace {

bool PathGone(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
         GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Waits, processing messages, until the script removed the hand-shake file. Each look decides
// in this order: the file gone is a hand-over whatever came with it, then a cancel, then an
// interpreter that ended or a time that ran out.
ScriptStart WaitForHandshake(HANDLE interpreter, const std::wstring& handshake, DWORD timeoutMs,
                             const std::atomic<bool>* cancel) {
  constexpr DWORD kLookEveryMs = 50;
  const ULONGLONG start = GetTickCount64();
  bool ended = false;
  for (;;) {
    if (PathGone(handshake)) return ScriptStart::HandedOver;
    if (cancel && cancel->load()) return ScriptStart::Cancelled;
    // Ended: whatever it did is done.
    if (ended) return ScriptStart::DidNotRun;
    const ULONGLONG waited = GetTickCount64() - start;
    if (waited >= timeoutMs) return ScriptStart::DidNotRun;
    const DWORD left = static_cast<DWORD>(timeoutMs - waited);
    ended = WaitPumpingMessages(interpreter, left < kLookEveryMs ? left : kLookEveryMs) != 0;
  }
}

// The mark in the form the script's echo leaves it.
void LeaveFailedMark(const std::wstring& path, const Text& version) {
  const Bytes bytes = ToBytes(version + "\r\n");
  KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file) WriteAllBytes(file.get(), bytes.data(), bytes.size());
}

}  // namespace

ScriptStart StartUpdateScript(const UpdateScriptOptions& options) {
  const Text script = BuildUpdateScript(options);
  if (script.empty()) return ScriptStart::DidNotRun;
  const std::wstring folder = WithTrailingBackslash(options.folder);
  const std::wstring path = folder + options.scriptName;
  const std::wstring handshake = folder + options.handshakeName;
  const std::wstring download = folder + options.downloadName;
  // Nothing of a hand-over that does not run may be left for a later start to run.
  const auto removeHandOver = [&] {
    DeleteFileW(path.c_str());
    DeleteFileW(handshake.c_str());
    DeleteFileW(download.c_str());
  };
  // The mark keeps the next start from fetching the same version again only to wait for a
  // script that cannot run. The script was built, so the version is digits and dots.
  const auto giveUp = [&] {
    removeHandOver();
    LeaveFailedMark(folder + options.markName, options.version);
    return ScriptStart::DidNotRun;
  };
  const Bytes bytes = ToBytes(script);
  {
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || !WriteAllBytes(file.get(), bytes.data(), bytes.size())) {
      file.reset();
      return giveUp();
    }
    KernelHandle mark(CreateFileW(handshake.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!mark) {
      file.reset();
      return giveUp();
    }
  }
  const std::wstring system = SystemFolder();
  const std::wstring interpreter = options.interpreter.empty()
                                       ? WithTrailingBackslash(system) + L"cmd.exe"
                                       : options.interpreter;
  // /c with the whole quoted path in one more pair of quotes: cmd strips the outer pair.
  std::wstring commandLine = L"\"" + interpreter + L"\" /d /c \"\"" + path + L"\"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process = {};
  // The system folder as its current folder: nothing the interpreter looks up by a bare name
  // can come from the program's folder.
  if (!CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, system.c_str(), &startup, &process)) {
    return giveUp();
  }
  KernelHandle thread(process.hThread);
  KernelHandle handle(process.hProcess);
  // A policy or a rule may let the interpreter start and then refuse the script: the program
  // must not end before the script shows it runs.
  const ScriptStart outcome =
      WaitForHandshake(handle.get(), handshake, options.handshakeTimeoutMs, options.cancel);
  if (outcome == ScriptStart::HandedOver) return outcome;
  // Late is as good as never: it must not start moving files after this.
  TerminateProcess(handle.get(), 1);
  WaitPumpingMessages(handle.get(), 5000);
  if (outcome == ScriptStart::Cancelled) {
    // The user's choice, as a cancelled download: the next start may offer the version again.
    removeHandOver();
    return outcome;
  }
  return giveUp();
}

int KillProcess(DWORD processId) {
  if (processId == 0) processId = CurrentProcessId();
  KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
  if (!process) return 0;
  return TerminateProcess(process.get(), 0) ? 1 : 0;
}

DWORD CurrentProcessId() { return GetCurrentProcessId(); }

}  // namespace tovik
