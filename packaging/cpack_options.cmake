# Read by cpack for each package it makes. Without SOURCE_DATE_EPOCH from
# the caller, every file in the package carries the release's date, so two
# builds of one commit give the same package bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GUESTCHECKERS_RELEASE_EPOCH}")
endif()
