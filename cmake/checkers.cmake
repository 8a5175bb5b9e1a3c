# The build's helpers and the platform files, for every folder: included
# by the top CMakeLists.txt before any folder is configured, so that no
# folder depends on another's being configured first.

# The platform files of this build, relative to support/platform/. Files
# and the process depend on the system only; faults and the call chain on
# the processor as well, on Linux in a file of their own beside what every
# processor shares (checker_faults_shared).
# Both systems' lists are kept: the single-file sources (singlefile/) hold
# both, whatever system builds them. The judge front-ends' own platform
# file is relative to adapters/.
set(CHECKER_PLATFORM_SOURCES_windows files_windows.cc process_windows.cc standard_handles.cc)
set(CHECKER_PLATFORM_SOURCES_linux files_linux.cc process_linux.cc standard_handles.cc)
set(CHECKER_JUDGE_PLATFORM_SOURCES_windows platform_judge_windows.cc)
set(CHECKER_JUDGE_PLATFORM_SOURCES_linux platform_judge_posix.cc)
if(WIN32)
  set(checker_system windows)
  set(checker_faults_shared "")
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(checker_system linux)
  set(checker_faults_shared faults_linux.cc)
else()
  message(FATAL_ERROR "No platform files for ${CMAKE_SYSTEM_NAME}")
endif()
set(CHECKER_PLATFORM_SOURCES ${CHECKER_PLATFORM_SOURCES_${checker_system}})
set(CHECKER_JUDGE_PLATFORM_SOURCES ${CHECKER_JUDGE_PLATFORM_SOURCES_${checker_system}})

string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" checker_processor)
# The faults files first, the one with the variables (the shared one,
# where there is one) leading: those few variables, written at every
# start, then lie beside the support's rather than beyond the files' and
# the process's buffers, which most runs never touch.
# CHECKER_MACHINES: what `uname -m` says on a Linux machine of that
# processor, which the prebuilt packages' build step checks.
if(checker_processor MATCHES "^(x86_64|amd64)$")
  set(CHECKER_PROCESSOR x86_64)
  set(CHECKER_MACHINES x86_64)
elseif(checker_processor MATCHES "^(aarch64|arm64)$" AND NOT WIN32)
  set(CHECKER_PROCESSOR aarch64)
  set(CHECKER_MACHINES aarch64)
else()
  message(FATAL_ERROR "No faults file for ${CMAKE_SYSTEM_NAME} on ${CMAKE_SYSTEM_PROCESSOR}")
endif()
list(PREPEND CHECKER_PLATFORM_SOURCES ${checker_faults_shared} faults_${checker_system}_${CHECKER_PROCESSOR}.cc)

# What starts the build's programs on this machine, for the tests that
# start them themselves: the emulator of a cross build and its options, as
# words separated by spaces; empty when they run by themselves.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " CHECKER_EMULATOR)

# A program built like a checker: its main routine, the start-up, the
# support and the platform files, linked statically so that the binary can
# be copied from machine to machine. Its sources include its run seam's
# implementation (add_checker: the plain one).
function(add_checker_program name)
  add_executable(${name} ${ARGN} $<TARGET_OBJECTS:checker_startup>)
  target_link_libraries(${name} PRIVATE checker_support checker_platform)
  if(NOT CHECKER_SANITIZE)
    target_link_options(${name} PRIVATE -static)
  endif()
endfunction()

# A checker: such a program, installed.
function(add_checker name)
  add_checker_program(${name} ${ARGN} $<TARGET_OBJECTS:checker_seam_plain_objects>)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# An end-to-end test binary: its tests carry the label end_to_end, and the
# target end_to_end_tests builds every such binary, for a build that runs
# those tests alone (scripts/test_other_build.sh).
function(add_end_to_end_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE checker_testing GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS end_to_end)
  if(NOT TARGET end_to_end_tests)
    add_custom_target(end_to_end_tests)
  endif()
  add_dependencies(end_to_end_tests ${name})
endfunction()

# An end-to-end test binary that runs another program from its build path.
function(add_checker_test name program)
  add_end_to_end_test(${name} ${ARGN})
  target_compile_definitions(${name} PRIVATE CHECKER_PROGRAM="$<TARGET_FILE:${program}>")
  add_dependencies(${name} ${program})
endfunction()

# An end-to-end test binary of both programs.
function(add_programs_test name)
  add_end_to_end_test(${name} ${ARGN})
endfunction()

# A checker's own code, compiled once: its program and the judge
# front-ends built from it link the same objects.
function(add_checker_code name)
  add_library(${name} OBJECT ${ARGN})
  target_link_libraries(${name} PRIVATE checker_flags)
endfunction()
