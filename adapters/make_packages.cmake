# Writes the judging systems' packages of one checker, from its built
# front-ends:
#   cmake -DCHECKER=groupcheck -DVALIDATOR=... -DCMS=... -DEXITCODE=...
#         -DEJUDGE=... -DBUILD_SCRIPT=... -DNORMALIZE_ZIP=.../normalize_zip.py
#         -DOUT=<build>/judge -P make_packages.cmake
set(exec_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Kattis problem package: output_validators/<name>/ as it stands.
set(kattis ${OUT}/kattis/${CHECKER})
file(REMOVE_RECURSE ${kattis})
file(MAKE_DIRECTORY ${kattis})
file(COPY_FILE ${VALIDATOR} ${kattis}/run)
file(COPY_FILE ${BUILD_SCRIPT} ${kattis}/build)
file(CHMOD ${kattis}/run ${kattis}/build PERMISSIONS ${exec_mode})

# DOMjudge: the same two files, zipped flat. The zip that cmake writes
# holds each file's access and creation time and its owner too, so it is
# written again with one fixed time and nothing else (normalize_zip.py):
# the zip then stays the same from build to build.
set(zip ${OUT}/domjudge/${CHECKER}.zip)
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
  # partitioncheck's jury's answers are checked by the same program,
  # called as an answer validator: the input's name, the answer on
  # standard input.
  if(CHECKER STREQUAL "partitioncheck")
    file(COPY ${problem}/input_validators/validate.cpp DESTINATION ${problem}/answer_validators)
  endif()
endif()
