# The build's helpers and the platform files, for every folder: included
# by the top CMakeLists.txt before any folder is configured, so that no
# folder depends on another's being configured first.

# The platform files of this build, from the one list of systems and
# processors (platforms.txt): CHECKER_SYSTEM and CHECKER_PROCESSOR name the
# target, CHECKER_PLATFORM_SOURCES its platform files and
# CHECKER_JUDGE_PLATFORM_SOURCES the front-ends' own, relative to the
# source folder. CHECKER_SYSTEMS lists every system, and for each system S
# CHECKER_PROCESSORS_S its processors: the single-file sources
# (singlefile/) hold them all, whatever system builds them, from
# CHECKER_PLATFORMS_JSON, the whole list as this reader took it (written
# into the build folder): the list has no other reader.
set(CHECKER_PLATFORM_LIST ${CMAKE_CURRENT_LIST_DIR}/platforms.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CHECKER_PLATFORM_LIST})
file(STRINGS ${CHECKER_PLATFORM_LIST} checker_platform_rows REGEX "^(system|processor|leaf-frames|tools) ")
set(CHECKER_SYSTEMS)
set(checker_systems_json)
set(checker_leaf_frames_json)
set(CHECKER_SYSTEM)
set(CHECKER_PROCESSOR)
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" checker_processor_name)
foreach(row ${checker_platform_rows})
  string(REGEX REPLACE " +" ";" row "${row}")
  list(POP_FRONT row kind name)
  if(kind STREQUAL "system")
    list(POP_FRONT row macro cmake_name)
    list(FIND row ":" colon)
    list(SUBLIST row 0 ${colon} files)
    math(EXPR after "${colon} + 1")
    list(SUBLIST row ${after} -1 judge_files)
    list(APPEND CHECKER_SYSTEMS ${name})
    set(CHECKER_PROCESSORS_${name})
    set(checker_macro_of_${name} ${macro})
    set(checker_files_of_${name} ${files})
    set(checker_judge_files_of_${name} ${judge_files})
    if(CMAKE_SYSTEM_NAME STREQUAL cmake_name)
      set(CHECKER_SYSTEM ${name})
      set(checker_system_files ${files})
      set(CHECKER_JUDGE_PLATFORM_SOURCES ${judge_files})
    endif()
  elseif(kind STREQUAL "tools")
    # The tool's platform files where this system is the target (below).
    list(POP_FRONT row tool)
    set(checker_tool_files_${name}_${tool} ${row})
  elseif(kind STREQUAL "leaf-frames")
    # The option is taken once the target's processor is known, below.
    list(GET row 0 checker_leaf_frames_${name})
    list(APPEND checker_leaf_frames_json "{\"processor\": \"${name}\", \"target\": \"${checker_leaf_frames_${name}}\"}")
  else()
    set(system ${name})
    list(POP_FRONT row name macro)
    list(APPEND CHECKER_PROCESSORS_${system} ${name})
    set(checker_macro_of_${system}_${name} ${macro})
    if(system STREQUAL CHECKER_SYSTEM AND checker_processor_name IN_LIST row)
      set(CHECKER_PROCESSOR ${name})
      set(checker_processor_names ${row})
    endif()
  endif()
endforeach()
# The JSON form: {"systems": [{"name", "macro", "files", "front_end_files",
# "processors": [{"name", "macro"}]}], "leaf_frames": [{"processor",
# "target"}]}, in the list's order.
function(checker_json_strings out)
  set(quoted)
  foreach(item ${ARGN})
    list(APPEND quoted "\"${item}\"")
  endforeach()
  list(JOIN quoted ", " quoted)
  set(${out} "[${quoted}]" PARENT_SCOPE)
endfunction()
foreach(system ${CHECKER_SYSTEMS})
  set(processors)
  foreach(processor ${CHECKER_PROCESSORS_${system}})
    list(APPEND processors "{\"name\": \"${processor}\", \"macro\": \"${checker_macro_of_${system}_${processor}}\"}")
  endforeach()
  list(JOIN processors ", " processors)
  checker_json_strings(files ${checker_files_of_${system}})
  checker_json_strings(judge_files ${checker_judge_files_of_${system}})
  list(APPEND checker_systems_json "{\"name\": \"${system}\", \"macro\": \"${checker_macro_of_${system}}\", \"files\": ${files}, \"front_end_files\": ${judge_files}, \"processors\": [${processors}]}")
endforeach()
list(JOIN checker_systems_json ",\n  " checker_systems_json)
list(JOIN checker_leaf_frames_json ",\n  " checker_leaf_frames_json)
set(CHECKER_PLATFORMS_JSON ${PROJECT_BINARY_DIR}/platforms.json)
file(CONFIGURE OUTPUT ${CHECKER_PLATFORMS_JSON}
  CONTENT "{\"systems\": [\n  ${checker_systems_json}\n],\n\"leaf_frames\": [\n  ${checker_leaf_frames_json}\n]}\n")

if(NOT CHECKER_SYSTEM)
  message(FATAL_ERROR "No platform files for ${CMAKE_SYSTEM_NAME} (cmake/platforms.txt)")
endif()
if(NOT CHECKER_PROCESSOR)
  message(FATAL_ERROR "No faults file for ${CMAKE_SYSTEM_NAME} on ${CMAKE_SYSTEM_PROCESSOR} (cmake/platforms.txt)")
endif()
# CHECKER_MACHINES: what `uname -m` may say on a Linux machine that runs
# the processor's programs, which the prebuilt packages' build step
# checks: the processor's names, and for 32-bit x86 a 64-bit kernel's too,
# which runs them.
set(CHECKER_MACHINES ${checker_processor_names})
if(CHECKER_PROCESSOR STREQUAL "i386")
  list(APPEND CHECKER_MACHINES x86_64)
endif()
# CHECKER_LEAF_FRAMES_OPTION: the compile option that keeps the frame
# record of routines that call none, where the processor needs one.
set(CHECKER_LEAF_FRAMES_OPTION)
if(checker_leaf_frames_${CHECKER_PROCESSOR})
  set(CHECKER_LEAF_FRAMES_OPTION -m${checker_leaf_frames_${CHECKER_PROCESSOR}})
endif()
set(CHECKER_PLATFORM_SOURCES)
foreach(file ${checker_system_files})
  string(REPLACE "PROCESSOR" "${CHECKER_PROCESSOR}" file "${file}")
  list(APPEND CHECKER_PLATFORM_SOURCES ${PROJECT_SOURCE_DIR}/${file})
endforeach()
list(TRANSFORM CHECKER_JUDGE_PLATFORM_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)

# The two checkers; CHECKER_NAME_WORDS, the same separated by spaces, for
# the scripts that take them.
set(CHECKER_NAMES groupcheck partitioncheck)
list(JOIN CHECKER_NAMES " " CHECKER_NAME_WORDS)

# The judging conventions, from their one list (adapters/conventions.txt):
# CHECKER_CONVENTIONS names them, CHECKER_FAULT_CONVENTIONS those whose
# invocation can name a fault, CHECKER_JUDGE_SYSTEMS every judging system
# that runs one, and for each system S CHECKER_CONVENTION_OF_S its
# convention and CHECKER_LAYOUT_OF_S its package's layout (folder, zip or
# file).
set(CHECKER_CONVENTION_LIST ${PROJECT_SOURCE_DIR}/adapters/conventions.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CHECKER_CONVENTION_LIST})
file(STRINGS ${CHECKER_CONVENTION_LIST} checker_convention_rows REGEX "^[a-z]")
set(CHECKER_CONVENTIONS)
set(CHECKER_FAULT_CONVENTIONS)
set(CHECKER_JUDGE_SYSTEMS)
foreach(row ${checker_convention_rows})
  string(REGEX REPLACE " +" ";" row "${row}")
  list(POP_FRONT row convention faults)
  list(APPEND CHECKER_CONVENTIONS ${convention})
  if(faults STREQUAL "yes")
    list(APPEND CHECKER_FAULT_CONVENTIONS ${convention})
  endif()
  foreach(system_layout ${row})
    string(REPLACE ":" ";" system_layout ${system_layout})
    list(GET system_layout 0 system)
    list(GET system_layout 1 layout)
    list(APPEND CHECKER_JUDGE_SYSTEMS ${system})
    set(CHECKER_CONVENTION_OF_${system} ${convention})
    set(CHECKER_LAYOUT_OF_${system} ${layout})
  endforeach()
endforeach()

# The jury's tools, from their one list (adapters/tools.txt): CHECKER_TOOLS
# names those that have platform files for this system, and for each tool T
# CHECKER_TOOL_SOURCES_T its units (CHECKER for the checker's name) and
# CHECKER_TOOL_PLATFORM_SOURCES_T its platform files.
set(CHECKER_TOOL_LIST ${PROJECT_SOURCE_DIR}/adapters/tools.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CHECKER_TOOL_LIST})
file(STRINGS ${CHECKER_TOOL_LIST} checker_tool_rows REGEX "^[a-z]")
set(CHECKER_TOOLS)
foreach(row ${checker_tool_rows})
  string(REGEX REPLACE " +" ";" row "${row}")
  list(POP_FRONT row tool)
  if(DEFINED checker_tool_files_${CHECKER_SYSTEM}_${tool})
    list(APPEND CHECKER_TOOLS ${tool})
    set(CHECKER_TOOL_SOURCES_${tool} ${row})
    set(CHECKER_TOOL_PLATFORM_SOURCES_${tool} ${checker_tool_files_${CHECKER_SYSTEM}_${tool}})
    list(TRANSFORM CHECKER_TOOL_PLATFORM_SOURCES_${tool} PREPEND ${PROJECT_SOURCE_DIR}/)
  endif()
endforeach()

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
  # Code and read-only data in one ELF segment, not three: a start then maps
  # fewer regions and faults in fewer pages (the kernel fills a fault's
  # neighbours only within one mapping), and the count no longer moves
  # with every change of the code's size, whose end decided where the data
  # after it began.
  if(NOT WIN32 AND NOT CHECKER_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,-z,noseparate-code)
  endif()
endfunction()

# A checker: such a program, installed.
function(add_checker name)
  add_checker_program(${name} ${ARGN} $<TARGET_OBJECTS:checker_seam_plain_objects>)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# An end-to-end test binary, which finds the programs by the paths
# checker_testing carries: its tests carry the label end_to_end, and the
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

# A checker's own code, compiled once: its program and the judge
# front-ends built from it link the same objects.
function(add_checker_code name)
  add_library(${name} OBJECT ${ARGN})
  target_link_libraries(${name} PRIVATE checker_flags)
endfunction()
