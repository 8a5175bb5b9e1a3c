# The one zip writer: a zip whose bytes follow from the files' names,
# modes and contents alone, so that one commit gives one zip. Included,
# with
#   ZIP        the zip to write;
#   EPOCH      the time every entry gets (seconds since 1970);
#   FROM       (optional) the folder whose FILES the zip is made of; without
#              it ZIP is one already made (by cpack), written again.
# The zip that cmake (or cpack) writes holds each file's access and
# creation time and its owner too: normalize_zip.py writes it again with
# the one time and nothing else.
if(FROM)
  file(REMOVE ${ZIP})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=1980-01-01 00:00:00 UTC" ${FILES}
    WORKING_DIRECTORY ${FROM}
    RESULT_VARIABLE zipped)
  if(NOT zipped EQUAL 0)
    message(FATAL_ERROR "cannot write ${ZIP}")
  endif()
endif()
find_program(python3 NAMES python3)
if(NOT python3)
  message(WARNING "python3 not found: ${ZIP} holds the times and the owner of this build's files")
  return()
endif()
execute_process(
  COMMAND ${python3} ${CMAKE_CURRENT_LIST_DIR}/normalize_zip.py ${ZIP} ${EPOCH}
  RESULT_VARIABLE normalized)
if(NOT normalized EQUAL 0)
  message(FATAL_ERROR "cannot write ${ZIP} with fixed times")
endif()
