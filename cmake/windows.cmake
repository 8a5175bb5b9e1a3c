# Cross build for 64-bit Windows with Debian's MinGW-w64:
#   cmake -S . -B build-windows --toolchain cmake/windows.cmake
# The posix thread model: the win32 one of GCC 12 has no std::mutex, which
# GoogleTest needs.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CHECKER_MINGW x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Tests and gtest_discover_tests run the programs through Wine.
find_program(CHECKER_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT CHECKER_WINE)
  find_program(CHECKER_WINE NAMES wine64 wine)
endif()
if(CHECKER_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CHECKER_WINE})
endif()
