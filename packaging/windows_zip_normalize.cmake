# Run by cpack on the Windows zip it made: the zip holds each file's
# access and creation time and its owner as well, so it is written again
# with the one time of the release and nothing else (normalize_zip.py).
find_program(python3 NAMES python3)
if(NOT python3)
  message(WARNING "python3 not found: the zip holds the owner of the files who packed it")
  return()
endif()
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND ${python3} ${CPACK_GUESTCHECKERS_NORMALIZE_ZIP} ${zip} $ENV{SOURCE_DATE_EPOCH}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
