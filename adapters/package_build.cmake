# Writes the build step of a prebuilt Kattis or DOMjudge package, which
# refuses a machine of another processor (package_build.sh):
#   cmake -DCHECKER=groupcheck -DPROCESSOR=x86_64 -DMACHINES=x86_64|amd64
#         -DBUILD_STEP=<package>/build -P package_build.cmake
# MACHINES: the names `uname -m` gives on a machine that runs the
# processor's programs, joined by |. Included by make_packages.cmake with
# the same variables set.
string(REPLACE "|" ";" MACHINES "${MACHINES}")
list(JOIN MACHINES " | " MACHINE_NAMES)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_build.sh ${BUILD_STEP} @ONLY)
file(CHMOD ${BUILD_STEP} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)
