/*
 * Tests what happens when a delay-loaded import cannot be resolved. Inside an
 * EndThreadOnDelayLoadFailure scope, the scope's callback gets the DLL and function names, and the
 * thread ends with the system error code as its exit code. Outside any scope, the function given
 * to SetDelayLoadFailureReport is called. Each call runs on a thread of its own, so ending that
 * thread leaves the test running. DelayLoadFailureText builds the message naming what failed.
 */
#include "services/delay_load_failure.h"

#include <gtest/gtest.h>

#include <functional>

#include "services/encoding.h"
#include "tests/support/absent_imports.h"

namespace tovik::test {
namespace {

// The parameter is the address of the std::function that OnItsOwnThread holds for the length of
// its wait.
DWORD WINAPI RunBody(LPVOID parameter) {
  (*static_cast<std::function<void()>*>(parameter))();
  return 0;
}

// Runs the body on a thread of its own; the thread's exit code.
DWORD OnItsOwnThread(std::function<void()> body) {
  const HANDLE thread = CreateThread(nullptr, 0, &RunBody, &body, 0, nullptr);
  EXPECT_NE(thread, nullptr);
  // With no thread, 0 comes back, which no case expects.
  if (!thread) return 0;
  EXPECT_EQ(WaitForSingleObject(thread, 60000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return code;
}

bool Names(const std::wstring& text, const char* part) {
  // The part is widened with ToWide before the search.
  return text.find(ToWide(part)) != std::wstring::npos;
}

TEST(DelayLoadFailureTest, AWorkerInAScopeEndsNamingWhatCouldNotBeLoaded) {
  const struct {
    const char* name;
    int(WINAPI* call)(int);
    const char* dll;
    const char* function;
    DWORD exitCode;
  } cases[] = {
      {"a DLL no system has", &TovikAbsentFunction, "tovik_absent.dll", "", ERROR_MOD_NOT_FOUND},
      {"a function kernel32 lacks", &TovikNoSuchFunction, "kernel32.dll", "TovikNoSuchFunction",
       ERROR_PROC_NOT_FOUND},
  };
  for (const auto& c : cases) {
    DelayLoadFailure seen;
    bool returned = false;
    const DWORD code = OnItsOwnThread([&] {
      // The callback copies the failure out before the thread ends, so "returned" staying false
      // shows that the call never came back.
      const EndThreadOnDelayLoadFailure scope([&](const DelayLoadFailure& f) { seen = f; });
      c.call(1);
      returned = true;
    });
    EXPECT_EQ(code, c.exitCode) << c.name;
    EXPECT_FALSE(returned) << c.name << ": the call cannot go on";
    // CharLowerA lowers seen.dll in place, so the name compares whatever case the loader reports.
    EXPECT_EQ(CharLowerA(seen.dll.data()), Text(c.dll)) << c.name;
    EXPECT_EQ(seen.function, c.function) << c.name;
    const std::wstring text = DelayLoadFailureText(seen);
    EXPECT_TRUE(Names(text, c.dll)) << c.name;
    EXPECT_TRUE(Names(text, c.function)) << c.name;
  }
}

// These are globals because the report is a plain function pointer and cannot capture.
DelayLoadFailure g_reported;
constexpr DWORD kReportedExitCode = 0x4242;

void RecordAndEndThread(const DelayLoadFailure& failure) {
  g_reported = failure;
  // Ending the thread here keeps it from going back into the failed call.
  ExitThread(kReportedExitCode);
}

TEST(DelayLoadFailureTest, OutsideAScopeTheReportSaysWhichDll) {
  // The default report shows a message box and ends the process; this one lets the test go on.
  SetDelayLoadFailureReport(&RecordAndEndThread);
  g_reported = {};
  bool returned = false;
  const DWORD code = OnItsOwnThread([&] {
    TovikAbsentFunction(1);
    returned = true;
  });
  // The report is cleared before the expectations run, so a failed check leaves no test report in
  // place.
  SetDelayLoadFailureReport(nullptr);
  EXPECT_EQ(code, kReportedExitCode);
  EXPECT_FALSE(returned);
  EXPECT_EQ(CharLowerA(g_reported.dll.data()), Text("tovik_absent.dll"));
  EXPECT_EQ(g_reported.function, "");
  // The DLL name stands between the message's two fixed parts.
  EXPECT_EQ(DelayLoadFailureText(g_reported),
            L"\u65e0\u6cd5\u52a0\u8f7d\u7cfb\u7edf\u6587\u4ef6 tovik_absent.dll\uff0c"
            L"\u7a0b\u5e8f\u65e0\u6cd5\u7ee7\u7eed\u8fd0\u884c\u3002");
}

}  // namespace
}  // namespace tovik::test
