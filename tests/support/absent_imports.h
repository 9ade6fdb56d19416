// Functions delay-imported from where they cannot be loaded (tests/CMakeLists.txt makes their
// libraries): a call reaches the delay-load failure hook, as a system without a DLL the
// program needs would.
#pragma once

#include <windows.h>

// From tovik_absent.dll, which no system has.
extern "C" int WINAPI TovikAbsentFunction(int value);
// From kernel32.dll, which does not export it.
extern "C" int WINAPI TovikNoSuchFunction(int value);
