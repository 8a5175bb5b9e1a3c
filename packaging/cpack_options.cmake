# Read by cpack for each package it makes. Without SOURCE_DATE_EPOCH from
# the caller, every file in the package carries the release's date, so two
# builds of one commit give the same package bytes. A zip holds local
# times: in UTC, whatever the machine's time zone.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GUESTCHECKERS_RELEASE_EPOCH}")
endif()
set(ENV{TZ} UTC0)
