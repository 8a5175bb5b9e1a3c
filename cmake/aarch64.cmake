# Cross build for Linux on 64-bit ARM with Debian's cross compiler:
#   cmake -S . -B build-aarch64 --toolchain cmake/aarch64.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CHECKER_CROSS aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${CHECKER_CROSS}-gcc)
set(CMAKE_CXX_COMPILER ${CHECKER_CROSS}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${CHECKER_CROSS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program static, the tests too: the emulator then needs no ARM
# libraries on this machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Tests and gtest_discover_tests run the programs through qemu's user mode,
# unless this machine runs them itself.
if(NOT CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  find_program(CHECKER_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
  if(CHECKER_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CHECKER_QEMU})
  endif()
endif()
