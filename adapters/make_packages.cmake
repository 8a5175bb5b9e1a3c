# Writes the judging systems' packages of one checker, from its built
# front-ends, laid out as adapters/conventions.txt says:
#   cmake -DCHECKER=groupcheck -DPROCESSOR=x86_64 -DMACHINES=x86_64|amd64
#         -DPACKAGES=SYSTEM:LAYOUT:PROGRAM|... -DWRITE_ZIP=.../write_zip.cmake
#         -DOUT=<build>/judge [-DPROBLEM=<example problem> -DVALIDATORS=<its validators' sources>]
#         -P make_packages.cmake
# Each package is named for the processor its programs are for
# (CHECKER-PROCESSOR), which the folder package's build checks
# (package_build.cmake): only the source packages serve every processor.
set(package_name ${CHECKER}-${PROCESSOR})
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
    # SYSTEM/CHECKER-PROCESSOR/: run, the program, and build.
    set(package ${OUT}/${system}/${package_name})
    file(REMOVE_RECURSE ${package})
    file(MAKE_DIRECTORY ${package})
    file(COPY_FILE ${program} ${package}/run)
    file(CHMOD ${package}/run PERMISSIONS ${exec_mode})
    set(BUILD_STEP ${package}/build)
    include(${CMAKE_CURRENT_LIST_DIR}/package_build.cmake)
    set(folder_package ${package})
  elseif(layout STREQUAL "file")
    # SYSTEM/CHECKER-PROCESSOR: the program alone.
    file(MAKE_DIRECTORY ${OUT}/${system})
    file(COPY_FILE ${program} ${OUT}/${system}/${package_name})
    file(CHMOD ${OUT}/${system}/${package_name} PERMISSIONS ${exec_mode})
  else()
    message(FATAL_ERROR "${system}: no package layout ${layout}")
  endif()
endwhile()

# SYSTEM/CHECKER-PROCESSOR.zip: the folder package's two files, flat, with
# one fixed time.
foreach(system ${zips})
  if(NOT folder_package)
    message(FATAL_ERROR "${system}: a zip package needs a folder package to zip")
  endif()
  file(MAKE_DIRECTORY ${OUT}/${system})
  set(ZIP ${OUT}/${system}/${package_name}.zip)
  set(EPOCH 315532800)
  set(FROM ${folder_package})
  set(FILES build run)
  include(${WRITE_ZIP})
endforeach()

# The example problem package, complete with its output validator, in a
# folder named for the processor: the problem's own name stays the
# checker's.
if(PROBLEM AND folder_package)
  get_filename_component(problem_name ${PROBLEM} NAME)
  get_filename_component(folder_root ${folder_package} DIRECTORY)
  set(problems ${folder_root}/problems-${PROCESSOR})
  set(problem ${problems}/${problem_name})
  file(REMOVE_RECURSE ${problem})
  file(MAKE_DIRECTORY ${problems})
  file(COPY ${PROBLEM} DESTINATION ${problems})
  file(COPY ${folder_package}/ DESTINATION ${problem}/output_validators/${CHECKER}
    FILE_PERMISSIONS ${exec_mode})
  # The validators are the build's single-file sources (python3 writes
  # them; without it the build does not configure),
  # VALIDATORS-input-validator.cpp and, where
  # the checker reads a jury's answer, VALIDATORS-answer-validator.cpp.
  if(EXISTS ${VALIDATORS}-input-validator.cpp)
    foreach(kind input answer)
      if(EXISTS ${VALIDATORS}-${kind}-validator.cpp)
        configure_file(${VALIDATORS}-${kind}-validator.cpp ${problem}/${kind}_validators/validate.cpp COPYONLY)
      endif()
    endforeach()
  else()
    message(FATAL_ERROR "${problem_name}: no input validator: ${VALIDATORS}-input-validator.cpp was not written")
  endif()
endif()
