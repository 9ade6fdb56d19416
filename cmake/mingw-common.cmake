# Shared by both target toolchains: the posix-thread MinGW compilers with a static runtime, so the
# executables import system DLLs only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER   ${TOVIK_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOVIK_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOVIK_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOVIK_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
