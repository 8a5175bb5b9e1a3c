# What both Windows toolchain files (windows.cmake, windows-i686.cmake)
# share: Debian's MinGW-w64 of the target CHECKER_MINGW, which the file
# including this one sets.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${CHECKER_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CHECKER_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${CHECKER_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${CHECKER_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
