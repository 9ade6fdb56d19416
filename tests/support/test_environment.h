// What every test relies on about the machine it runs on.
#pragma once

#include <string>

namespace tovik::test {

// Why this machine cannot run the tests, or empty. The ANSI code page must be 936 (under 1252
// GBK texts still round-trip as raw bytes, so text tests could pass falsely) and the CJK UI
// fonts must be mapped to an installed face. When the environment names the screen width
// (TOVIK_TEST_SCREEN_WIDTH), Wine must report it: waits a little for a desktop still starting.
std::string MachineProblem();

// Now and then, under heavy load, Wine starts a process whose window system never comes up:
// every user32 and GDI call fails with an NT status for the whole run (the screen's width reads
// as 0xC000000D). That is Wine failing to start the process, not the machine's set-up nor a
// test's failure: the test executable then prints kWineStartFailed and exits with
// kWineStartFailedExit, and tools/wine-run.sh starts it again.
bool WindowSystemMissing();
inline constexpr char kWineStartFailed[] = "[wine-start-failed]";
inline constexpr int kWineStartFailedExit = 75;

// Value of an environment variable, empty when unset.
std::string EnvironmentValue(const char* name);

// For the helpers that use the one shared display (the real pointer and keyboard, pixels read
// off the screen): fails the running test unless ctest runs it alone, which it tells through
// TOVIK_TEST_DISPLAY_ALONE (tests/CMakeLists.txt sets it on the DISPLAY lists only). Once per
// test; `helper` names the helper in the failure.
void ExpectDisplayAlone(const char* helper);

}  // namespace tovik::test
