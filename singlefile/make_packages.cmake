# Writes the source packages of one checker, from its single-file
# validator source:
#   cmake -DCHECKER=groupcheck -DSOURCE=.../groupcheck-validator.cpp
#         -DBUILD_SCRIPT=.../domjudge_build_head.sh -DNORMALIZE_ZIP=.../normalize_zip.py
#         -DOUT=<build>/judge -P make_packages.cmake
set(exec_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Kattis: a folder holding the one source, which problemtools compiles
# with its own C++ line.
set(kattis ${OUT}/kattis-source/${CHECKER})
file(REMOVE_RECURSE ${kattis})
file(MAKE_DIRECTORY ${kattis})
file(COPY_FILE ${SOURCE} ${kattis}/${CHECKER}.cpp)

# DOMjudge: the build alone, holding the source it compiles on the
# judgehost, zipped beside the prebuilt zip with one fixed time.
set(stage ${OUT}/domjudge/${CHECKER}-source)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(READ ${BUILD_SCRIPT} head)
file(READ ${SOURCE} source)
file(WRITE ${stage}/build "${head}${source}GUESTCHECKERS_SOURCE\n")
file(CHMOD ${stage}/build PERMISSIONS ${exec_mode})
set(zip ${OUT}/domjudge/${CHECKER}-source.zip)
file(REMOVE ${zip})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
    "--mtime=1980-01-01 00:00:00 UTC" build
  WORKING_DIRECTORY ${stage}
  RESULT_VARIABLE zipped)
file(REMOVE_RECURSE ${stage})
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "cannot write ${zip}")
endif()
find_program(python3 NAMES python3)
if(python3)
  execute_process(COMMAND ${python3} ${NORMALIZE_ZIP} ${zip} 315532800 RESULT_VARIABLE normalized)
  if(NOT normalized EQUAL 0)
    message(FATAL_ERROR "cannot write ${zip} with fixed times")
  endif()
endif()
