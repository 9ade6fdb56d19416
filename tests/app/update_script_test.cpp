#include "app/update_script.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/kernel_handle.h"
#include "app/updater.h"
#include "services/encoding.h"
#include "tests/app/planted_command.h"
#include "tests/support/files.h"

namespace tovik::test {
namespace {

UpdateScriptOptions Options(const std::wstring& folder, const std::wstring& name) {
  UpdateScriptOptions options;
  options.folder = folder;
  options.programName = name;
  options.processId = 4242;
  options.version = "9.9";
  options.systemFolder = L"C:\\windows\\system32";
  return options;
}

// The script as the command interpreter reads it: decoded in the code page it reads it in.
std::wstring AsRead(const Text& script, UINT codePage) {
  const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, script.data(),
                                        static_cast<int>(script.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, script.data(),
                      static_cast<int>(script.size()), text.data(), units);
  return text;
}

bool HasLine(const std::wstring& script, const std::wstring& line) {
  return (L"\r\n" + script + L"\r\n").find(L"\r\n" + line + L"\r\n") != std::wstring::npos;
}

TEST(UpdateScriptTest, TheScriptWaitsForTheProcessAndMovesWithAbsoluteQuotedPaths) {
  const struct {
    const wchar_t* folder;
    const wchar_t* name;
    const wchar_t* program;
    const wchar_t* download;
  } cases[] = {
      {L"C:\\Tovik\\", L"timer.exe", L"\"C:\\Tovik\\timer.exe\"",
       L"\"C:\\Tovik\\KORVEXA.exe.tmp\""},
      {L"C:\\Program Files\\My Timer", L"\u5012\u8ba1\u65f6 2.exe",
       L"\"C:\\Program Files\\My Timer\\\u5012\u8ba1\u65f6 2.exe\"",
       L"\"C:\\Program Files\\My Timer\\KORVEXA.exe.tmp\""},
  };
  for (const auto& c : cases) {
    UpdateScriptOptions options = Options(c.folder, c.name);
    options.codePage = 936;
    const Text bytes = BuildUpdateScript(options);
    ASSERT_FALSE(bytes.empty()) << c.name;
    const std::wstring script = AsRead(bytes, 936);
    const std::wstring program = c.program;
    const std::wstring download = c.download;
    std::wstring folder = c.folder;
    if (folder.back() != L'\\') folder += L'\\';
    // The code page first, in ASCII: the console's may be another until it is set.
    EXPECT_EQ(script.rfind(L"@\"C:\\windows\\system32\\chcp.com\" 936 >nul\r\n@echo off\r\n"
                           L"del /f /q \"" + folder + L"5update.pending\" >nul 2>nul\r\n",
                           0),
              0u);
    // Every command the script runs by its full system path; nothing relies on the current
    // folder, where a planted tasklist.exe would be found first.
    EXPECT_TRUE(HasLine(script, L"\"C:\\windows\\system32\\tasklist.exe\" /fi \"PID eq 4242\" "
                                L"/nh 2>nul | \"C:\\windows\\system32\\find.exe\" \" 4242 \" >nul || "
                                L"goto move"));
    EXPECT_TRUE(HasLine(script, L"\"C:\\windows\\system32\\ping.exe\" -n 2 127.0.0.1 >nul"));
    EXPECT_EQ(script.find(L"cd "), std::wstring::npos);
    EXPECT_TRUE(HasLine(script, L"if %rounds% geq 500 goto move"));
    // A download gone before a move is no move done.
    EXPECT_TRUE(HasLine(script, L":retry\r\nif not exist " + download + L" goto keep\r\nmove /y " +
                                    download + L" " + program + L" >nul 2>nul"));
    EXPECT_TRUE(HasLine(script, L"if not exist " + download + L" goto launch"));
    EXPECT_TRUE(HasLine(script, L"if %attempts% geq 10 goto keep"));
    // A refused move leaves the mark with the version, then the old program starts.
    EXPECT_TRUE(HasLine(script, L":keep\r\ndel /f /q " + download + L" >nul 2>nul\r\n>\"" + folder +
                                    L"5update.failed\" echo 9.9\r\n:launch"));
    EXPECT_TRUE(HasLine(script, L"start \"\" " + program));
    EXPECT_TRUE(HasLine(script, L"del /f /q \"" + folder + L"5update.bat\" >nul 2>nul"));
    EXPECT_EQ(script.substr(script.size() - 6), L"\r\nexit");
    EXPECT_EQ(script.find(L"Taskkill"), std::wstring::npos);
    EXPECT_EQ(script.find(L"/im"), std::wstring::npos);
  }
}

TEST(UpdateScriptTest, PathsReadBackTheSameInTheCodePageTheInterpreterReads) {
  const struct {
    const char* system;  // ANSI / OEM
    UINT oem;
    const wchar_t* folder;
  } cases[] = {
      {"Western, 1252/850", 850, L"C:\\Users\\Jos\u00e9\\Desktop\\"},
      {"Western, 1252/850", 850, L"C:\\B\u00fccher\\\u00c6r\u00f8\\"},
      {"Chinese, 936/936", 936, L"C:\\\u7528\u6237\\\u684c\u9762\\"},
  };
  for (const auto& c : cases) {
    UpdateScriptOptions options = Options(c.folder, L"timer.exe");
    options.codePage = c.oem;
    const Text bytes = BuildUpdateScript(options);
    ASSERT_FALSE(bytes.empty()) << c.system;
    const std::wstring script = AsRead(bytes, c.oem);
    const std::wstring folder = c.folder;
    EXPECT_TRUE(HasLine(script, L"move /y \"" + folder + L"KORVEXA.exe.tmp\" \"" + folder +
                                    L"timer.exe\" >nul 2>nul"))
        << c.system;
    EXPECT_TRUE(HasLine(script, L"start \"\" \"" + folder + L"timer.exe\"")) << c.system;
  }
  // Written in the ANSI code page, as before, a Western script would name another folder.
  UpdateScriptOptions western = Options(L"C:\\Users\\Jos\u00e9\\", L"timer.exe");
  western.codePage = 850;
  EXPECT_EQ(BuildUpdateScript(western).find("Jos\xE9"), Text::npos);
  EXPECT_NE(BuildUpdateScript(western).find("Jos\x82"), Text::npos);
}

TEST(UpdateScriptTest, APathTheCodePageCannotWriteIsRefused) {
  const struct {
    UINT codePage;
    const wchar_t* folder;
  } cases[] = {
      {850, L"C:\\\u7528\u6237\\"},   // Hanzi on a Western system
      {850, L"C:\\\u0141\u00f3d\u017a\\"},  // a letter 850 has only as a look-alike
      {936, L"C:\\Jo\u0161ka\\"},   // not in GBK
      {437, L"C:\\Jos\u00e9\\\u00c6\u0141\\"},
  };
  for (const auto& c : cases) {
    UpdateScriptOptions options = Options(c.folder, L"timer.exe");
    options.codePage = c.codePage;
    EXPECT_EQ(BuildUpdateScript(options), "") << c.codePage;
    Text converted;
    EXPECT_FALSE(ToCodePageExactly(c.folder, c.codePage, &converted)) << c.codePage;
  }
  UpdateScriptOptions named = Options(L"C:\\Tovik\\", L"\u5012\u8ba1\u65f6.exe");
  named.codePage = 850;
  EXPECT_EQ(BuildUpdateScript(named), "");
  named.codePage = 936;
  EXPECT_NE(BuildUpdateScript(named), "");
  // The line that sets the code page is read in whatever code page the console has.
  UpdateScriptOptions system = Options(L"C:\\Tovik\\", L"timer.exe");
  system.codePage = 936;
  system.systemFolder = L"C:\\\u7cfb\u7edf\\";
  EXPECT_EQ(BuildUpdateScript(system), "");
}

TEST(UpdateScriptTest, ANameTheInterpreterWouldReadRefusesTheHandOver) {
  for (const wchar_t* bad : {L"a&b.exe", L"a%PATH%.exe", L"a^b.exe", L"a|b.exe", L"a<b.exe",
                             L"a>b.exe", L"a\"b.exe", L"a!b.exe", L"a?b.exe", L"a*.exe",
                             L"a\r\nb.exe"}) {
    EXPECT_EQ(IsScriptSafeText(FromWide(bad, 936), 936), 0);
    EXPECT_EQ(BuildUpdateScript(Options(L"C:\\Tovik\\", bad)), "");
    EXPECT_EQ(BuildUpdateScript(Options(std::wstring(L"C:\\") + bad + L"\\", L"timer.exe")), "");
  }
  // Trail bytes of two-byte characters may equal | or ^ (0x7C, 0x5E); in a two-byte code page
  // they are not characters, in a one-byte code page every byte is one.
  const Text pairs = "C:\\\x81\x7C\x81\x5E\\timer.exe";
  EXPECT_EQ(IsScriptSafeText(pairs, 936), 1);
  EXPECT_EQ(IsScriptSafeText(pairs, 850), 0);
  EXPECT_EQ(IsScriptSafeText(pairs, 1252), 0);
  EXPECT_EQ(BuildUpdateScript(Options(L"C:\\Tovik\\", L"")), "");
  UpdateScriptOptions noProcess = Options(L"C:\\Tovik\\", L"timer.exe");
  noProcess.processId = 0;
  EXPECT_EQ(BuildUpdateScript(noProcess), "");
  // The version is written into the script: only digits and dots.
  for (const char* version : {"", "9.9&calc", "9.9>x", "%v%"}) {
    UpdateScriptOptions options = Options(L"C:\\Tovik\\", L"timer.exe");
    options.version = version;
    EXPECT_EQ(BuildUpdateScript(options), "") << version;
  }
}

Text SystemFile(const char* name) {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return Text(folder) + "\\" + name;
}

// Processes whose image is the path, as ids.
std::vector<DWORD> ProcessesOf(const Text& path) {
  std::vector<DWORD> ids;
  KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    char image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (process && QueryFullProcessImageNameA(process.get(), 0, image, &size) &&
        lstrcmpiA(image, path.c_str()) == 0) {
      ids.push_back(entry.th32ProcessID);
    }
  }
  return ids;
}

template <typename Condition>
bool WaitFor(Condition condition, DWORD limitMs) {
  const ULONGLONG end = GetTickCount64() + limitMs;
  while (GetTickCount64() < end) {
    if (condition()) return true;
    Sleep(50);
  }
  return condition();
}

TEST(UpdateScriptTest, TheScriptReplacesTheProgramStartsTheNewOneAndGoes) {
  ScratchFolder scratch;
  const Text folder = scratch.path() + "my timer\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const Text program = folder + "timer.exe";
  const Text download = folder + "KORVEXA.exe.tmp";
  const Text script = folder + "5update.bat";
  // Old and new program: the same small system program, the new one with bytes appended, so
  // both run and the files tell them apart.
  ASSERT_TRUE(CopyFileA(SystemFile("notepad.exe").c_str(), program.c_str(), FALSE));
  Bytes newProgram = ReadWholeFile(program);
  for (char c : std::string("a newer version")) newProgram.push_back(static_cast<std::uint8_t>(c));
  WriteWholeFile(download, ToText(newProgram));

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION running = {};
  Text commandLine = program;
  commandLine.insert(0, 1, '"');
  commandLine.push_back('"');
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &running));
  KernelHandle runningThread(running.hThread);
  KernelHandle runningProcess(running.hProcess);

  UpdateScriptOptions options = Options(ToWide(folder), L"timer.exe");
  options.systemFolder.clear();
  options.processId = running.dwProcessId;
  options.waitRounds = 60;
  ASSERT_EQ(StartUpdateScript(options), ScriptStart::HandedOver);
  // As the updater does right after starting the script.
  ASSERT_EQ(KillProcess(running.dwProcessId), 1);

  // The script deletes itself last. Until then the program file is left alone: an open
  // handle of ours would refuse the move.
  EXPECT_TRUE(WaitFor([&] { return GetFileAttributesA(script.c_str()) == INVALID_FILE_ATTRIBUTES; },
                      90000));
  EXPECT_TRUE(ReadWholeFile(program) == newProgram);
  EXPECT_EQ(GetFileAttributesA(download.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA((folder + "5update.failed").c_str()), INVALID_FILE_ATTRIBUTES)
      << "a hand-over that went through leaves no mark";
  EXPECT_TRUE(WaitFor([&] { return !ProcessesOf(program).empty(); }, 30000));
  for (DWORD id : ProcessesOf(program)) {
    EXPECT_NE(id, running.dwProcessId);
    KillProcess(id);
  }
  // Gone before the next case: a window of it would stay on the shared screen.
  EXPECT_TRUE(WaitFor([&] { return ProcessesOf(program).empty(); }, 30000));
}

TEST(UpdateScriptTest, WhenTheMoveFailsTheOldProgramStartsAgain) {
  const struct {
    const char* name;
    bool held;      // the program file held open without delete sharing: every move fails
    bool removed;   // the download gone before the move, as a virus scanner takes it
  } cases[] = {{"program file held", true, false}, {"download removed", false, true}};
  for (const auto& c : cases) {
    ScratchFolder scratch;
    const Text folder = scratch.path();
    const Text program = folder + "timer.exe";
    const Text download = folder + "KORVEXA.exe.tmp";
    ASSERT_TRUE(CopyFileA(SystemFile("notepad.exe").c_str(), program.c_str(), FALSE)) << c.name;
    const Bytes oldProgram = ReadWholeFile(program);
    WriteWholeFile(download, ToText(oldProgram) + "a newer version");
    if (c.removed) {
      ASSERT_TRUE(DeleteFileA(download.c_str())) << c.name;
    }
    KernelHandle held(c.held ? CreateFileA(program.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                           nullptr, OPEN_EXISTING, 0, nullptr)
                             : INVALID_HANDLE_VALUE);
    ASSERT_EQ(static_cast<bool>(held), c.held) << c.name;
    UpdateScriptOptions options = Options(ToWide(folder), L"timer.exe");
    options.systemFolder.clear();
    options.processId = 0x7FFFFFF0;  // no such process
    options.moveAttempts = 2;
    ASSERT_EQ(StartUpdateScript(options), ScriptStart::HandedOver) << c.name;
    EXPECT_TRUE(WaitFor([&] { return GetFileAttributesA((folder + "5update.bat").c_str()) ==
                                     INVALID_FILE_ATTRIBUTES; },
                        90000))
        << c.name;
    held.reset();
    EXPECT_TRUE(ReadWholeFile(program) == oldProgram) << c.name;
    EXPECT_EQ(GetFileAttributesA(download.c_str()), INVALID_FILE_ATTRIBUTES) << c.name;
    // The mark tells the old program's next start which version could not be installed.
    EXPECT_EQ(ToText(ReadWholeFile(folder + "5update.failed")), "9.9\r\n") << c.name;
    EXPECT_TRUE(WaitFor([&] { return !ProcessesOf(program).empty(); }, 30000)) << c.name;
    for (DWORD id : ProcessesOf(program)) KillProcess(id);
    EXPECT_TRUE(WaitFor([&] { return ProcessesOf(program).empty(); }, 30000)) << c.name;
  }
}

TEST(UpdateScriptTest, AScriptThatDoesNotRunLeavesTheMarkOfItsVersionAndNothingToRun) {
  const struct {
    const char* name;
    bool interpreterThere;  // else its path names no file: it cannot be started
    const char* version;
    const char* mark;  // what the mark holds; null: no mark
  } cases[] = {
      {"the interpreter ends without running it", true, "9.9", "9.9\r\n"},
      {"the interpreter cannot be started", false, "2.10.3", "2.10.3\r\n"},
      // Refused before anything runs; a mark of this would be no version.
      {"a version with a command in it", true, "9.9&calc", nullptr},
      {"no version", true, "", nullptr},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    const Text folder = scratch.path();
    const Text program = folder + "timer.exe";
    const Text download = folder + "KORVEXA.exe.tmp";
    const Text mark = folder + "5update.failed";
    const Text interpreter = folder + "refusing.exe";
    WriteWholeFile(program, "old");
    WriteWholeFile(download, "new");
    if (c.interpreterThere) {
      ASSERT_TRUE(CopyFileA(PlantedCommand().c_str(), interpreter.c_str(), FALSE)) << c.name;
    }
    UpdateScriptOptions options = Options(ToWide(folder), L"timer.exe");
    options.systemFolder.clear();
    options.processId = CurrentProcessId();
    options.version = c.version;
    options.interpreter = ToWide(interpreter);
    EXPECT_EQ(StartUpdateScript(options), ScriptStart::DidNotRun) << c.name;
    EXPECT_EQ(ToText(ReadWholeFile(program)), "old") << c.name;
    if (!c.mark) {
      EXPECT_FALSE(PathExists(mark)) << c.name;
      EXPECT_FALSE(PathExists(interpreter + ".ran")) << c.name << ": nothing was started";
      EXPECT_EQ(TakeFailedUpdateMark(ToWide(program)), "") << c.name;
      continue;
    }
    EXPECT_EQ(PathExists(interpreter + ".ran"), c.interpreterThere) << c.name;
    for (const Text& left : {download, folder + "5update.bat", folder + "5update.pending"}) {
      EXPECT_FALSE(PathExists(left)) << c.name << ": " << left;
    }
    // The mark a refused move leaves, read back as the next start reads it.
    EXPECT_EQ(ToText(ReadWholeFile(mark)), c.mark) << c.name;
    EXPECT_EQ(TakeFailedUpdateMark(ToWide(program)), c.version) << c.name;
  }
}

TEST(UpdateScriptTest, ACancelDuringTheHandShakeEndsTheInterpreterUnlessTheScriptAlreadyRuns) {
  const struct {
    const char* name;
    bool scriptRan;  // the hand-shake file went before the cancel came
    ScriptStart result;
  } cases[] = {
      {"cancelled while the script has not shown that it runs", false, ScriptStart::Cancelled},
      {"cancelled after the script showed that it runs", true, ScriptStart::HandedOver},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    const Text folder = scratch.path();
    const Text download = folder + "KORVEXA.exe.tmp";
    const Text script = folder + "5update.bat";
    const Text handshake = folder + "5update.pending";
    WriteWholeFile(folder + "timer.exe", "old");
    WriteWholeFile(download, "new");
    LingeringCommand interpreter(folder + "lingering.exe");
    ASSERT_TRUE(interpreter.planted()) << c.name;
    std::atomic<bool> cancel{false};
    UpdateScriptOptions options = Options(ToWide(folder), L"timer.exe");
    options.systemFolder.clear();
    options.processId = CurrentProcessId();
    options.interpreter = ToWide(interpreter.path());
    options.handshakeTimeoutMs = 60000;  // only the cancel or the file's going ends the wait
    options.cancel = &cancel;
    std::thread canceller([&] {
      // The interpreter runs: the wait is on.
      interpreter.WaitForProcess(60000);
      if (c.scriptRan) DeleteFileA(handshake.c_str());
      cancel = true;
    });
    const ULONGLONG start = GetTickCount64();
    const ScriptStart result = StartUpdateScript(options);
    const ULONGLONG took = GetTickCount64() - start;
    canceller.join();
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_LT(took, options.handshakeTimeoutMs / 2) << c.name;
    const HANDLE process = interpreter.WaitForProcess(0);
    ASSERT_NE(process, nullptr) << c.name;
    EXPECT_FALSE(PathExists(folder + "5update.failed")) << c.name << ": no mark either way";
    EXPECT_FALSE(PathExists(handshake)) << c.name;
    if (c.scriptRan) {
      // The hand-over stands: the running script is left to do its work.
      EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << c.name;
      EXPECT_TRUE(PathExists(script)) << c.name;
      EXPECT_TRUE(PathExists(download)) << c.name;
    } else {
      EXPECT_EQ(WaitForSingleObject(process, 30000), WAIT_OBJECT_0) << c.name << ": not ended";
      EXPECT_FALSE(PathExists(script)) << c.name;
      EXPECT_FALSE(PathExists(download)) << c.name;
    }
  }
}

}  // namespace
}  // namespace tovik::test
