# The judge front-ends' tests for Windows, included by CMakeLists.txt once
# it has built the front-ends (the same programs as on Linux, from the same
# seam and endings, for the testlib-style judges that run on Windows). The
# zip holds them in judge\, beside adapters\README.md, this folder's README
# (packaging/windows.cmake). The packages of build/judge/ are the Linux
# judges' (their build is a shell script): not made here.

if(NOT CHECKER_TESTS)
  return()
endif()

# Each convention's invocation, under Wine, as a Windows judge makes it,
# the programs found in their folder (JUDGE_FRONTENDS) by their names, the
# test-only checker that faults on request among them.
set(frontend_targets)
foreach(checker ${CHECKER_NAMES})
  foreach(convention ${CHECKER_CONVENTIONS})
    list(APPEND frontend_targets ${checker}-${convention})
  endforeach()
endforeach()
foreach(convention ${CHECKER_FAULT_CONVENTIONS})
  list(APPEND frontend_targets fault_program-${convention})
endforeach()
add_executable(windows_frontends_test tests/windows_frontends_test.cc)
# shell32: CommandLineToArgvW, which the test cuts command lines by too.
target_link_libraries(windows_frontends_test PRIVATE checker_testing GTest::gtest_main shell32)
list(GET frontend_targets 0 first_frontend)
target_compile_definitions(windows_frontends_test PRIVATE JUDGE_FRONTENDS="$<TARGET_FILE_DIR:${first_frontend}>"
  JUDGE_EXAMPLES="${PROJECT_SOURCE_DIR}/examples" JUDGE_FILES="${CMAKE_CURRENT_SOURCE_DIR}/tests/files")
add_dependencies(windows_frontends_test ${frontend_targets})
gtest_discover_tests(windows_frontends_test DISCOVERY_MODE PRE_TEST)

# The front-ends' Windows services themselves, on kernel32.
add_executable(platform_judge_windows_test tests/platform_judge_windows_test.cc
  ${PROJECT_SOURCE_DIR}/adapters/platform_judge_windows.cc)
target_link_libraries(platform_judge_windows_test PRIVATE checker_testing checker_platform checker_support
  GTest::gtest_main)
gtest_discover_tests(platform_judge_windows_test DISCOVERY_MODE PRE_TEST)

# The explain tools' dot on kernel32, against a stand-in dot on PATH that
# copies what it is fed (Graphviz does not run under Wine here).
if(explain IN_LIST CHECKER_TOOLS)
  add_executable(stand_in_dot tests/stand_in_dot.cc)
  set_target_properties(stand_in_dot PROPERTIES OUTPUT_NAME dot
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/stand_in_dot)
  target_link_libraries(stand_in_dot PRIVATE shell32)
  add_executable(platform_explain_windows_test tests/platform_explain_windows_test.cc
    ${PROJECT_SOURCE_DIR}/adapters/platform_explain_windows.cc)
  target_link_libraries(platform_explain_windows_test PRIVATE checker_testing GTest::gtest_main)
  target_compile_definitions(platform_explain_windows_test PRIVATE
    STAND_IN_DOT="$<TARGET_FILE_DIR:stand_in_dot>")
  add_dependencies(platform_explain_windows_test stand_in_dot)
  gtest_discover_tests(platform_explain_windows_test DISCOVERY_MODE PRE_TEST)
endif()
