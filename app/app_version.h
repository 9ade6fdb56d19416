// The program's own version, in one place: the version resource (version.rc) and the running
// program (appVersion) both take it from here, so the file an update is compared with and the
// number the program compares never tell two stories. Plain macros: the resource compiler
// reads this file too.
#pragma once

#define TOVIK_VERSION_MAJOR 2
#define TOVIK_VERSION_MINOR 3

#define TOVIK_VERSION_STRINGIZE2(x) #x
#define TOVIK_VERSION_STRINGIZE(x) TOVIK_VERSION_STRINGIZE2(x)
// "2.3"
#define TOVIK_VERSION_TEXT \
  TOVIK_VERSION_STRINGIZE(TOVIK_VERSION_MAJOR) "." TOVIK_VERSION_STRINGIZE(TOVIK_VERSION_MINOR)
