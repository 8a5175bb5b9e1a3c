# The zip for Windows graders: cpack -G ZIP in the build directory gives
# both programs, the README and the manual pages as plain text.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)

find_program(CHECKER_GROFF groff)
if(CHECKER_GROFF)
  foreach(page groupcheck partitioncheck)
    set(text ${CMAKE_CURRENT_BINARY_DIR}/${page}.txt)
    add_custom_command(OUTPUT ${text}
      COMMAND ${CHECKER_GROFF} -man -Tutf8 -P-cbou ${PROJECT_BINARY_DIR}/man/${page}.1 > ${text}
      DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1
      VERBATIM)
    list(APPEND manual_texts ${text})
  endforeach()
  add_custom_target(manual_texts ALL DEPENDS ${manual_texts})
  # The pages are made in man/, from their templates.
  add_dependencies(manual_texts manual_pages)
  install(FILES ${manual_texts} DESTINATION .)
else()
  message(WARNING "groff not found: the zip will hold no manual pages")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME guestcheckers)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)

if(CHECKER_TESTS)
  add_test(NAME windows_images
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/windows_image_test.sh ${CMAKE_OBJDUMP}
      $<TARGET_FILE:groupcheck> $<TARGET_FILE:partitioncheck>)
  add_test(NAME windows_zip
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/windows_zip_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(windows_zip PROPERTIES RUN_SERIAL TRUE)
endif()
