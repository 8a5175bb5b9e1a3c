# Writes the judging systems' packages of one checker, from its built
# front-ends, laid out as adapters/conventions.txt says:
#   cmake -DCHECKER=groupcheck -DPACKAGES=SYSTEM:LAYOUT:PROGRAM|...
#         -DBUILD_SCRIPT=... -DWRITE_ZIP=.../write_zip.cmake
#         -DOUT=<build>/judge [-DPROBLEM=<example problem>] -P make_packages.cmake
set(exec_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A zip package holds the folder package's two files: each folder package
# is written first.
set(folders)
set(zips)
string(REPLACE "|" ";" PACKAGES "${PACKAGES}")
foreach(package ${PACKAGES})
  string(REPLACE ":" ";" package ${package})
  list(POP_FRONT package system layout)
  list(JOIN package ":" program)  # a Windows path keeps its drive's colon
  if(layout STREQUAL "zip")
    list(APPEND zips ${system})
  else()
    list(APPEND folders ${system} ${layout} ${program})
  endif()
endforeach()

set(folder_package "")
while(folders)
  list(POP_FRONT folders system layout program)
  if(layout STREQUAL "folder")
    # SYSTEM/CHECKER/: run, the program, and build.
    set(package ${OUT}/${system}/${CHECKER})
    file(REMOVE_RECURSE ${package})
    file(MAKE_DIRECTORY ${package})
    file(COPY_FILE ${program} ${package}/run)
    file(COPY_FILE ${BUILD_SCRIPT} ${package}/build)
    file(CHMOD ${package}/run ${package}/build PERMISSIONS ${exec_mode})
    set(folder_package ${package})
  elseif(layout STREQUAL "file")
    # SYSTEM/CHECKER: the program alone.
    file(MAKE_DIRECTORY ${OUT}/${system})
    file(COPY_FILE ${program} ${OUT}/${system}/${CHECKER})
    file(CHMOD ${OUT}/${system}/${CHECKER} PERMISSIONS ${exec_mode})
  else()
    message(FATAL_ERROR "${system}: no package layout ${layout}")
  endif()
endwhile()

# SYSTEM/CHECKER.zip: the folder package's two files, flat, with one fixed time.
foreach(system ${zips})
  if(NOT folder_package)
    message(FATAL_ERROR "${system}: a zip package needs a folder package to zip")
  endif()
  file(MAKE_DIRECTORY ${OUT}/${system})
  set(ZIP ${OUT}/${system}/${CHECKER}.zip)
  set(EPOCH 315532800)
  set(FROM ${folder_package})
  set(FILES build run)
  include(${WRITE_ZIP})
endforeach()

# The example problem package, complete with its output validator.
if(PROBLEM AND folder_package)
  get_filename_component(problem_name ${PROBLEM} NAME)
  get_filename_component(folder_root ${folder_package} DIRECTORY)
  set(problem ${folder_root}/problems/${problem_name})
  file(REMOVE_RECURSE ${problem})
  file(MAKE_DIRECTORY ${folder_root}/problems)
  file(COPY ${PROBLEM} DESTINATION ${folder_root}/problems)
  file(COPY ${folder_package}/ DESTINATION ${problem}/output_validators/${CHECKER}
    FILE_PERMISSIONS ${exec_mode})
  # partitioncheck's jury's answers are checked by the same program,
  # called as an answer validator: the input's name, the answer on
  # standard input.
  if(CHECKER STREQUAL "partitioncheck")
    file(COPY ${problem}/input_validators/validate.cpp DESTINATION ${problem}/answer_validators)
  endif()
endif()
