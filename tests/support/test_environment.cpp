/*
 * Checks the machine before the tests run and reads the environment for them. MachineProblem
 * checks the ANSI code page first, then the Wine font replacements in the current user's registry,
 * then waits for the screen width the environment asks for. It returns the first problem found as
 * text. ExpectDisplayAlone asks gtest for the running test so that it reports once per test.
 */
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

namespace tovik::test {
namespace {

std::wstring FontReplacement(const wchar_t* face) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Fonts\\Replacements", 0, KEY_READ,
                    &key) != ERROR_SUCCESS) {
    return {};
  }
  wchar_t value[128] = {};
  // One wide character is held back and the buffer starts zeroed, so a value stored without a
  // terminator still ends in one.
  DWORD size = sizeof value - sizeof(wchar_t);
  DWORD type = 0;
  const LONG status =
      RegQueryValueExW(key, face, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_SZ ? std::wstring(value) : std::wstring();
}

// A process started while the desktop process is still registering the display sees Wine's
// default monitor; the real size arrives within moments, so wait for it rather than fail.
std::string ScreenProblem() {
  const std::string wanted = EnvironmentValue("TOVIK_TEST_SCREEN_WIDTH");
  if (wanted.empty()) return {};
  const int width = std::atoi(wanted.c_str());
  const ULONGLONG deadline = GetTickCount64() + 20000;
  // Polled every 50 ms for up to 20 seconds. After that it gives up and names the width it last
  // saw.
  while (GetSystemMetrics(SM_CXSCREEN) != width) {
    if (GetTickCount64() > deadline) {
      return "the screen is " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) +
             " pixels wide, not " + wanted;
    }
    Sleep(50);
  }
  return {};
}

}  // namespace

bool WindowSystemMissing() { return GetSystemMetrics(SM_CXSCREEN) < 0; }

std::string MachineProblem() {
  if (GetACP() != 936) return "the ANSI code page is " + std::to_string(GetACP()) + ", not 936";
  for (const wchar_t* face : {L"\u5fae\u8f6f\u96c5\u9ed1", L"\u5b8b\u4f53", L"Microsoft YaHei"}) {
    if (FontReplacement(face) != L"WenQuanYi Micro Hei") {
      return "the CJK UI fonts are not mapped to WenQuanYi Micro Hei in this Wine prefix";
    }
  }
  return ScreenProblem();
}

std::string EnvironmentValue(const char* name) {
  char buffer[1024];
  const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
  // A value of 1024 characters or more makes the call return the size it needs, which is not below
  // the buffer size, so such a value reads as empty, like an unset variable.
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

void ExpectDisplayAlone(const char* helper) {
  if (EnvironmentValue("TOVIK_TEST_DISPLAY_ALONE") == "1") return;
  static const testing::TestInfo* reported = nullptr;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // Remembers the last test it reported, so repeated calls within one test add a single failure.
  // Outside a test, current_test_info is null and every call fails.
  if (test && test == reported) return;
  reported = test;
  ADD_FAILURE() << helper << " uses the shared display, which other test processes use at the "
                   "same time: name this test in a DISPLAY list of tests/CMakeLists.txt, so "
                   "that it runs alone";
}

}  // namespace tovik::test
