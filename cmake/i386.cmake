# Build for Linux on 32-bit x86 with the installed g++ and its -m32
# multilib (g++-NN-multilib), run natively by an x86-64 kernel:
#   cmake -S . -B build-i386 --toolchain cmake/i386.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# The installed GoogleTest is x86-64's: the tests build their own from its
# sources (package googletest).
set(CMAKE_DISABLE_FIND_PACKAGE_GTest TRUE)
# What a judgehost's g++ is given to build for this processor (the
# single-file sources' tests).
set(CHECKER_JUDGE_CXX_FLAGS -m32)
