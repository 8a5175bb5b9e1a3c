# Cross build for 32-bit Windows with Debian's MinGW-w64:
#   cmake -S . -B build-windows-i686 --toolchain cmake/windows-i686.cmake
# The posix thread model, as for 64-bit Windows (cmake/windows.cmake).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CHECKER_MINGW i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Tests and gtest_discover_tests run the programs through 32-bit Wine.
find_program(CHECKER_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(CHECKER_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CHECKER_WINE})
endif()
