# Removes the counts of earlier runs under BINARY_DIR (a -D of the command),
# so that a report counts one run of the suite.
file(GLOB_RECURSE counts "${BINARY_DIR}/*.gcda")
if(counts)
    file(REMOVE ${counts})
endif()
