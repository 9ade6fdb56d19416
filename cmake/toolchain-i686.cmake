# The release target. These machines cannot run 32-bit code, so it has no test emulator.
set(TOVIK_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
