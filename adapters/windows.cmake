# The judge front-ends for Windows, included by CMakeLists.txt: the same
# programs as on Linux, from the same seam and endings, for the
# testlib-style judges that run on Windows. The zip holds them in judge\,
# beside adapters.md, this folder's README (packaging/windows.cmake). The
# packages of build/judge/ are the Linux judges' (their build is a shell
# script): not made here.

# The front-ends' library, add_frontend and the endings' and layouts'
# code are every platform's (CMakeLists.txt, before it includes this).

set(CHECKER_FRONTEND_DIR judge)
# The usage names adapters.md where the zip has it: one folder above judge\.
target_compile_definitions(judge_frontend PRIVATE JUDGE_DOCUMENT="adapters.md" JUDGE_LEVELS_TO_PREFIX=1)

set(frontend_programs)
foreach(checker ${CHECKER_NAMES})
  foreach(convention ${CHECKER_CONVENTIONS})
    set(name ${checker}-${convention})
    add_frontend(${name} ${checker}_code ${convention} ${checker})
    install(TARGETS ${name} RUNTIME DESTINATION ${CHECKER_FRONTEND_DIR})
    string(TOUPPER "${checker}_${convention}" macro)
    list(APPEND frontend_programs ${macro}="$<TARGET_FILE:${name}>")
  endforeach()
endforeach()

if(CHECKER_TESTS)
  # Each convention's invocation, under Wine, as a Windows judge makes it;
  # the test-only checker that faults on request behind three of them.
  foreach(convention validator exitcode ejudge)
    add_frontend(fault_program-${convention} fault_program_code ${convention} groupcheck)
    string(TOUPPER "${convention}" macro)
    list(APPEND frontend_programs FAULT_${macro}="$<TARGET_FILE:fault_program-${convention}>")
  endforeach()
  add_executable(windows_frontends_test tests/windows_frontends_test.cc)
  # shell32: CommandLineToArgvW, which the test cuts command lines by too.
  target_link_libraries(windows_frontends_test PRIVATE checker_testing GTest::gtest_main shell32)
  target_compile_definitions(windows_frontends_test PRIVATE ${frontend_programs}
    JUDGE_EXAMPLES="${PROJECT_SOURCE_DIR}/examples" JUDGE_FILES="${CMAKE_CURRENT_SOURCE_DIR}/tests/files")
  foreach(checker ${CHECKER_NAMES})
    foreach(convention ${CHECKER_CONVENTIONS})
      add_dependencies(windows_frontends_test ${checker}-${convention})
    endforeach()
  endforeach()
  add_dependencies(windows_frontends_test fault_program-validator fault_program-exitcode fault_program-ejudge)
  gtest_discover_tests(windows_frontends_test DISCOVERY_MODE PRE_TEST)
endif()
