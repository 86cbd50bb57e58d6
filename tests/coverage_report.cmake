# Reports, per file of the programs' code, the lines and then the branches
# that the suite took, and fails below every one of either. Run by ctest
# once every other test has run, with these set by tests/CMakeLists.txt:
#   GCOVR        the gcovr program
#   SOURCE_DIR   the project's sources, to which the files are named
#   BINARY_DIR   the build, where the counts are
#   FOLDERS      the folders of the programs' code, separated by commas
# The edges that the compiler adds for exceptions are not the code's own,
# and are left out.
string(REPLACE "," ";" filters ${FOLDERS})
list(TRANSFORM filters PREPEND "--filter=${SOURCE_DIR}/")
list(TRANSFORM filters APPEND "/")
set(counts ${BINARY_DIR}/coverage.json)
execute_process(COMMAND ${GCOVR} --root ${SOURCE_DIR} --object-directory ${BINARY_DIR} ${filters}
                        --exclude-throw-branches --json ${counts}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GCOVR} --root ${SOURCE_DIR} --add-tracefile ${counts}
                OUTPUT_VARIABLE lines COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GCOVR} --root ${SOURCE_DIR} --add-tracefile ${counts} --branches
                        --print-summary --fail-under-line 100 --fail-under-branch 100
                OUTPUT_VARIABLE branches ERROR_VARIABLE shortfall RESULT_VARIABLE status)
# Kept as coverage.txt in the build, where it can be read after a run that
# passed too.
file(WRITE ${BINARY_DIR}/coverage.txt "${lines}${branches}${shortfall}")
message("${lines}${branches}${shortfall}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "not every line and branch of the programs' code was taken")
endif()
