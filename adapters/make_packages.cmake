# Writes the judging systems' packages of one checker, from its built
# front-ends:
#   cmake -DCHECKER=groupcheck -DVALIDATOR=... -DCMS=... -DEXITCODE=...
#         -DEJUDGE=... -DBUILD_SCRIPT=... -DOUT=<build>/judge -P make_packages.cmake
set(exec_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Kattis problem package: output_validators/<name>/ as it stands.
set(kattis ${OUT}/kattis/${CHECKER})
file(REMOVE_RECURSE ${kattis})
file(MAKE_DIRECTORY ${kattis})
file(COPY_FILE ${VALIDATOR} ${kattis}/run)
file(COPY_FILE ${BUILD_SCRIPT} ${kattis}/build)
file(CHMOD ${kattis}/run ${kattis}/build PERMISSIONS ${exec_mode})

# DOMjudge: the same two files, zipped flat; the fixed time stamp keeps the
# zip the same from build to build.
file(MAKE_DIRECTORY ${OUT}/domjudge)
file(REMOVE ${OUT}/domjudge/${CHECKER}.zip)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/domjudge/${CHECKER}.zip --format=zip
    "--mtime=1970-01-01 00:00:00 UTC" build run
  WORKING_DIRECTORY ${kattis}
  RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "cannot write ${OUT}/domjudge/${CHECKER}.zip")
endif()

# CMS: the one file to upload as "checker".
file(MAKE_DIRECTORY ${OUT}/cms ${OUT}/exitcode ${OUT}/ejudge)
file(COPY_FILE ${CMS} ${OUT}/cms/${CHECKER})
file(CHMOD ${OUT}/cms/${CHECKER} PERMISSIONS ${exec_mode})

# The 0/1/2/3 convention: one file too.
file(COPY_FILE ${EXITCODE} ${OUT}/exitcode/${CHECKER})
file(CHMOD ${OUT}/exitcode/${CHECKER} PERMISSIONS ${exec_mode})

# ejudge: the program its check_cmd names.
file(COPY_FILE ${EJUDGE} ${OUT}/ejudge/${CHECKER})
file(CHMOD ${OUT}/ejudge/${CHECKER} PERMISSIONS ${exec_mode})

# The example problem package, complete with its output validator.
if(PROBLEM)
  get_filename_component(problem_name ${PROBLEM} NAME)
  set(problem ${OUT}/kattis/problems/${problem_name})
  file(REMOVE_RECURSE ${problem})
  file(MAKE_DIRECTORY ${OUT}/kattis/problems)
  file(COPY ${PROBLEM} DESTINATION ${OUT}/kattis/problems)
  file(COPY ${kattis}/ DESTINATION ${problem}/output_validators/${CHECKER}
    FILE_PERMISSIONS ${exec_mode})
endif()
