# Writes the judging systems' packages of one checker, from its built
# front-ends:
#   cmake -DCHECKER=groupcheck -DPROCESSOR=x86_64 "-DMACHINES=x86_64"
#         -DVALIDATOR=... -DCMS=... -DEXITCODE=... -DEJUDGE=...
#         -DNORMALIZE_ZIP=.../normalize_zip.py -DOUT=<build>/judge
#         -P make_packages.cmake
# Each package is named for the processor its programs are for
# (<checker>-<processor>), which its build step, where it has one,
# checks: only the source packages serve every processor.
set(package ${CHECKER}-${PROCESSOR})
set(exec_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Kattis problem package: output_validators/<name>/ as it stands.
set(kattis ${OUT}/kattis/${package})
file(REMOVE_RECURSE ${kattis})
file(MAKE_DIRECTORY ${kattis})
file(COPY_FILE ${VALIDATOR} ${kattis}/run)
file(CHMOD ${kattis}/run PERMISSIONS ${exec_mode})
set(BUILD_STEP ${kattis}/build)
include(${CMAKE_CURRENT_LIST_DIR}/package_build.cmake)

# DOMjudge: the same two files, zipped flat. The zip that cmake writes
# holds each file's access and creation time and its owner too, so it is
# written again with one fixed time and nothing else (normalize_zip.py):
# the zip then stays the same from build to build.
set(zip ${OUT}/domjudge/${package}.zip)
file(MAKE_DIRECTORY ${OUT}/domjudge)
file(REMOVE ${zip})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
    "--mtime=1980-01-01 00:00:00 UTC" build run
  WORKING_DIRECTORY ${kattis}
  RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "cannot write ${zip}")
endif()
find_program(python3 NAMES python3)
if(python3)
  execute_process(
    COMMAND ${python3} ${NORMALIZE_ZIP} ${zip} 315532800
    RESULT_VARIABLE normalized)
  if(NOT normalized EQUAL 0)
    message(FATAL_ERROR "cannot write ${zip} with fixed times")
  endif()
else()
  message(WARNING "python3 not found: ${zip} holds this build's times and owner")
endif()

# CMS: the one file to upload as "checker".
file(MAKE_DIRECTORY ${OUT}/cms ${OUT}/exitcode ${OUT}/ejudge)
file(COPY_FILE ${CMS} ${OUT}/cms/${package})
file(CHMOD ${OUT}/cms/${package} PERMISSIONS ${exec_mode})

# The 0/1/2/3 convention: one file too.
file(COPY_FILE ${EXITCODE} ${OUT}/exitcode/${package})
file(CHMOD ${OUT}/exitcode/${package} PERMISSIONS ${exec_mode})

# ejudge: the program its check_cmd names.
file(COPY_FILE ${EJUDGE} ${OUT}/ejudge/${package})
file(CHMOD ${OUT}/ejudge/${package} PERMISSIONS ${exec_mode})

# The example problem package, complete with its output validator, in a
# folder named for the processor: the problem's own name stays the
# checker's.
if(PROBLEM)
  get_filename_component(problem_name ${PROBLEM} NAME)
  set(problems ${OUT}/kattis/problems-${PROCESSOR})
  set(problem ${problems}/${problem_name})
  file(REMOVE_RECURSE ${problem})
  file(MAKE_DIRECTORY ${problems})
  file(COPY ${PROBLEM} DESTINATION ${problems})
  file(COPY ${kattis}/ DESTINATION ${problem}/output_validators/${CHECKER}
    FILE_PERMISSIONS ${exec_mode})
endif()
