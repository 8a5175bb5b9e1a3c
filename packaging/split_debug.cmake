# Run by cpack on the staged files before it packs them: each program of
# the package guestcheckers (the checkers and their judge front-ends) is
# stripped, and its debug information goes to guestcheckers-dbg as /usr/lib/debug/.build-id/XX/YYYY.debug, where
# addr2line and gdb look for it by the program's build ID. Stripping keeps
# every address, so a report of the installed program resolves there.
# The tarball keeps the programs whole.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
# The build's own binutils, which know its processor.
set(readelf "${CPACK_GUESTCHECKERS_READELF}")
set(objcopy "${CPACK_GUESTCHECKERS_OBJCOPY}")
# The judge front-ends are the checkers built once more, and go the same way.
file(GLOB programs "${staged}/checkers${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*"
  "${staged}/checkers${CPACK_PACKAGING_INSTALL_PREFIX}/libexec/guestcheckers/*")
if(NOT programs)
  message(FATAL_ERROR "no programs staged in ${staged}/checkers")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${readelf}" -n "${program}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${program} has no build ID")
  endif()
  set(debug_dir "${staged}/debug/usr/lib/debug/.build-id/${CMAKE_MATCH_1}")
  set(debug_file "${debug_dir}/${CMAKE_MATCH_2}.debug")
  file(MAKE_DIRECTORY "${debug_dir}")
  execute_process(COMMAND "${objcopy}" --only-keep-debug "${program}" "${debug_file}" COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD "${debug_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND "${objcopy}" --strip-all --remove-section=.comment "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
