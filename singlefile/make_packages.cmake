# Writes the source packages of one checker, from its single-file
# validator source:
#   cmake -DCHECKER=groupcheck -DSOURCE=.../groupcheck-validator.cpp
#         -DBUILD_SCRIPT=.../domjudge_build_head.sh -DWRITE_ZIP=.../write_zip.cmake
#         -DOUT=<build>/judge -P make_packages.cmake
set(exec_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Kattis: a folder holding the one source, which problemtools compiles
# with its own C++ line.
set(kattis ${OUT}/kattis-source/${CHECKER})
file(REMOVE_RECURSE ${kattis})
file(MAKE_DIRECTORY ${kattis})
file(COPY_FILE ${SOURCE} ${kattis}/${CHECKER}.cpp)

# DOMjudge: the build alone, holding the source it compiles on the
# judgehost, zipped beside the prebuilt zip with one fixed time.
set(stage ${OUT}/domjudge/${CHECKER}-source)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(READ ${BUILD_SCRIPT} head)
file(READ ${SOURCE} source)
file(WRITE ${stage}/build "${head}${source}GUESTCHECKERS_SOURCE\n")
file(CHMOD ${stage}/build PERMISSIONS ${exec_mode})
set(ZIP ${OUT}/domjudge/${CHECKER}-source.zip)
set(EPOCH 315532800)
set(FROM ${stage})
set(FILES build)
include(${WRITE_ZIP})
file(REMOVE_RECURSE ${stage})
