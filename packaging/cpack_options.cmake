# Read by cpack for each package it makes. Without SOURCE_DATE_EPOCH from
# the caller, every file in the package carries the release's date, so two
# builds of one commit give the same package bytes. A zip holds local
# times: in UTC, whatever the machine's time zone.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GUESTCHECKERS_RELEASE_EPOCH}")
endif()
set(ENV{TZ} UTC0)

# cpack -G TGZ: one tarball of what the package guestcheckers installs, the
# programs with their debug information (the report's addresses resolve
# against them as they stand), under guestcheckers-VERSION-linux-PROCESSOR/.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
  set(CPACK_COMPONENTS_ALL checkers)
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_SYSTEM_NAME "linux-${CPACK_GUESTCHECKERS_PROCESSOR}")
  set(CPACK_PACKAGE_FILE_NAME "guestcheckers-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
