# The zip for Windows graders: cpack -G ZIP in the build directory gives
# both programs and the jury's tools (adapters/tools.txt) in bin\, the
# judge front-ends in judge\ (adapters/), the
# README with its pages in docs\, the front-ends' README in adapters\,
# the licence and the manual pages as plain text, these with CR LF line
# ends (crlf.cmake), so that Notepad shows their lines. The texts keep the
# source's places, so that the README's links hold in the unpacked zip.
set(zip_texts)
file(GLOB doc_pages RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
foreach(text README.md LICENSE adapters/README.md ${doc_pages})
  get_filename_component(folder ${text} DIRECTORY)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/zip/${text})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${text} -DOUT=${out}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/crlf.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${text} ${CMAKE_CURRENT_SOURCE_DIR}/crlf.cmake
    VERBATIM)
  list(APPEND zip_texts ${out})
  install(FILES ${out} DESTINATION ./${folder})
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)

find_program(CHECKER_GROFF groff)
if(CHECKER_GROFF)
  set(zip_pages ${CHECKER_NAMES})
  foreach(tool ${CHECKER_TOOLS})
    foreach(checker ${CHECKER_NAMES})
      list(APPEND zip_pages ${checker}-${tool})
    endforeach()
  endforeach()
  foreach(page ${zip_pages})
    set(text ${CMAKE_CURRENT_BINARY_DIR}/${page}.txt)
    add_custom_command(OUTPUT ${text}
      COMMAND ${CHECKER_GROFF} -man -Tutf8 -P-cbou ${PROJECT_BINARY_DIR}/man/${page}.1 > ${text}.lf
      COMMAND ${CMAKE_COMMAND} -DIN=${text}.lf -DOUT=${text} -P ${CMAKE_CURRENT_SOURCE_DIR}/crlf.cmake
      DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1 ${CMAKE_CURRENT_SOURCE_DIR}/crlf.cmake
      VERBATIM)
    list(APPEND zip_texts ${text})
    install(FILES ${text} DESTINATION .)
  endforeach()
else()
  message(WARNING "groff not found: the zip will hold no manual pages")
endif()
add_custom_target(zip_texts ALL DEPENDS ${zip_texts})
# The pages are made in man/, from their templates.
if(TARGET manual_pages)
  add_dependencies(zip_texts manual_pages)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME guestcheckers)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# One zip per processor: windows-x86_64 or windows-i686.
set(CPACK_SYSTEM_NAME windows-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# One commit, one zip: every entry with the release's date
# (cpack_options.cmake), then written again without the owner and the
# access and creation times (windows_zip_normalize.cmake).
set(CPACK_GUESTCHECKERS_RELEASE_EPOCH ${CHECKER_RELEASE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cpack_options.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/windows_zip_normalize.cmake)
include(CPack)

if(CHECKER_TESTS)
  # The judge front-ends are programs for graders too.
  set(checkers)
  set(frontends)
  foreach(checker ${CHECKER_NAMES})
    list(APPEND checkers $<TARGET_FILE:${checker}>)
    foreach(convention ${CHECKER_CONVENTIONS})
      list(APPEND frontends $<TARGET_FILE:${checker}-${convention}>)
    endforeach()
    foreach(tool ${CHECKER_TOOLS})
      list(APPEND frontends $<TARGET_FILE:${checker}-${tool}>)
    endforeach()
  endforeach()
  add_test(NAME windows_images
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/windows_image_test.sh ${CMAKE_OBJDUMP} ${CMAKE_SIZEOF_VOID_P}
      ${checkers} ${frontends})
  add_test(NAME windows_zip
    COMMAND ${CMAKE_COMMAND} -E env "CHECKERS=${CHECKER_NAME_WORDS}"
      sh ${CMAKE_CURRENT_SOURCE_DIR}/windows_zip_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION}
      ${PROJECT_SOURCE_DIR} ${CPACK_SYSTEM_NAME} ${CHECKER_WINE})
  set_tests_properties(windows_zip PROPERTIES RUN_SERIAL TRUE SKIP_RETURN_CODE 77)
endif()
