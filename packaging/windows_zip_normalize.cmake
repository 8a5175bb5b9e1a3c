# Run by cpack on the Windows zip it made: written again with the one time
# of the release and nothing else (write_zip.cmake).
foreach(ZIP IN LISTS CPACK_PACKAGE_FILES)
  set(EPOCH $ENV{SOURCE_DATE_EPOCH})
  include(${CMAKE_CURRENT_LIST_DIR}/write_zip.cmake)
endforeach()
