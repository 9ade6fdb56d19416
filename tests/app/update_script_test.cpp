#include "app/update_script.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <vector>

#include "app/kernel_handle.h"
#include "tests/support/files.h"

namespace tovik::test {
namespace {

std::vector<std::string> Lines(const Text& script) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = script.find("\r\n", start);
    lines.push_back(script.substr(start, end - start));
    if (end == Text::npos) return lines;
    start = end + 2;
  }
}

bool HasLine(const Text& script, const std::string& line) {
  for (const std::string& l : Lines(script)) {
    if (l == line) return true;
  }
  return false;
}

UpdateScriptOptions Options(const Text& folder, const Text& name) {
  UpdateScriptOptions options;
  options.folder = folder;
  options.programName = name;
  options.processId = 4242;
  return options;
}

TEST(UpdateScriptTest, TheScriptWaitsForTheProcessAndMovesWithAbsoluteQuotedPaths) {
  const struct {
    const char* folder;
    const char* name;
    const char* program;
    const char* download;
  } cases[] = {
      {"C:\\Tovik\\", "timer.exe", "\"C:\\Tovik\\timer.exe\"", "\"C:\\Tovik\\KORVEXA.exe.tmp\""},
      {"C:\\Program Files\\My Timer", "倒计时 2.exe", "\"C:\\Program Files\\My Timer\\倒计时 2.exe\"",
       "\"C:\\Program Files\\My Timer\\KORVEXA.exe.tmp\""},
  };
  for (const auto& c : cases) {
    const Text script = BuildUpdateScript(Options(c.folder, c.name));
    ASSERT_FALSE(script.empty()) << c.name;
    const Text folder = Text(c.folder) + (Text(c.folder).back() == '\\' ? "" : "\\");
    EXPECT_EQ(Lines(script).front(), "@echo off");
    EXPECT_TRUE(HasLine(script, "cd /d \"" + folder + "\"")) << script;
    EXPECT_TRUE(HasLine(script,
                        "tasklist /fi \"PID eq 4242\" /nh 2>nul | find \" 4242 \" >nul || goto move"))
        << script;
    EXPECT_TRUE(HasLine(script, "if %rounds% geq 500 goto move")) << script;
    EXPECT_TRUE(HasLine(script, std::string("move /y ") + c.download + " " + c.program +
                                    " >nul 2>nul"))
        << script;
    EXPECT_TRUE(HasLine(script, std::string("if not exist ") + c.download + " goto launch"))
        << script;
    EXPECT_TRUE(HasLine(script, "if %attempts% geq 10 goto keep")) << script;
    EXPECT_TRUE(HasLine(script, std::string("start \"\" ") + c.program)) << script;
    EXPECT_TRUE(HasLine(script, "del /f /q \"" + folder + "5update.bat\" >nul 2>nul")) << script;
    EXPECT_EQ(Lines(script).back(), "exit");
    EXPECT_EQ(script.find("Taskkill"), Text::npos);
    EXPECT_EQ(script.find("/im"), Text::npos);
    EXPECT_NE(script.back(), '\n');
  }
}

TEST(UpdateScriptTest, ANameTheInterpreterWouldReadRefusesTheHandOver) {
  for (const char* bad : {"a&b.exe", "a%PATH%.exe", "a^b.exe", "a|b.exe", "a<b.exe", "a>b.exe",
                          "a\"b.exe", "a!b.exe", "a?b.exe", "a*.exe", "a\r\nb.exe"}) {
    EXPECT_EQ(IsScriptSafeText(bad), 0) << bad;
    EXPECT_EQ(BuildUpdateScript(Options("C:\\Tovik\\", bad)), "") << bad;
    EXPECT_EQ(BuildUpdateScript(Options(Text("C:\\") + bad + "\\", "timer.exe")), "") << bad;
  }
  // Trail bytes of two-byte characters may equal | or ^ (0x7C, 0x5E); they are not characters.
  EXPECT_EQ(IsScriptSafeText("C:\\\x81\x7C\x81\x5E\\timer.exe"), 1);
  EXPECT_EQ(BuildUpdateScript(Options("C:\\Tovik\\", "")), "");
  UpdateScriptOptions noProcess = Options("C:\\Tovik\\", "timer.exe");
  noProcess.processId = 0;
  EXPECT_EQ(BuildUpdateScript(noProcess), "");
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

  UpdateScriptOptions options = Options(folder, "timer.exe");
  options.processId = running.dwProcessId;
  options.waitRounds = 60;
  ASSERT_TRUE(StartUpdateScript(options));
  // As the updater does right after starting the script.
  ASSERT_EQ(KillProcess(running.dwProcessId), 1);

  // The script deletes itself last. Until then the program file is left alone: an open
  // handle of ours would refuse the move.
  EXPECT_TRUE(WaitFor([&] { return GetFileAttributesA(script.c_str()) == INVALID_FILE_ATTRIBUTES; },
                      90000));
  EXPECT_TRUE(ReadWholeFile(program) == newProgram);
  EXPECT_EQ(GetFileAttributesA(download.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(WaitFor([&] { return !ProcessesOf(program).empty(); }, 30000));
  for (DWORD id : ProcessesOf(program)) {
    EXPECT_NE(id, running.dwProcessId);
    KillProcess(id);
  }
}

TEST(UpdateScriptTest, WhenTheMoveFailsTheOldProgramStartsAgain) {
  ScratchFolder scratch;
  const Text folder = scratch.path();
  const Text program = folder + "timer.exe";
  const Text download = folder + "KORVEXA.exe.tmp";
  ASSERT_TRUE(CopyFileA(SystemFile("notepad.exe").c_str(), program.c_str(), FALSE));
  const Bytes oldProgram = ReadWholeFile(program);
  WriteWholeFile(download, ToText(oldProgram) + "a newer version");
  // Held open without delete sharing, the program file cannot be replaced: every move fails.
  KernelHandle held(CreateFileA(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  UpdateScriptOptions options = Options(folder, "timer.exe");
  options.processId = 0x7FFFFFF0;  // no such process
  options.moveAttempts = 2;
  ASSERT_TRUE(StartUpdateScript(options));
  EXPECT_TRUE(WaitFor([&] { return GetFileAttributesA((folder + "5update.bat").c_str()) ==
                                   INVALID_FILE_ATTRIBUTES; },
                      90000));
  held.reset();
  EXPECT_TRUE(ReadWholeFile(program) == oldProgram);
  EXPECT_EQ(GetFileAttributesA(download.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(WaitFor([&] { return !ProcessesOf(program).empty(); }, 30000));
  for (DWORD id : ProcessesOf(program)) KillProcess(id);
}

}  // namespace
}  // namespace tovik::test
