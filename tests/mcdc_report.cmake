# Merges the counts that every program and suite left in profiles/, then
# reports per file of the programs' code its regions, lines, branches and
# MC/DC conditions (each condition of a decision shown, by two runs that
# differ in it alone, to decide the outcome), and fails below every
# condition. Run by ctest once every other test has run, with these set by
# tests/CMakeLists.txt:
#   LLVM_PROFDATA, LLVM_COV   the tools, of the compiler's version
#   SOURCE_DIR                the project's sources
#   BINARY_DIR                the build, where the counts are
#   FOLDERS                   the folders of the programs' code, by commas
#   OBJECTS                   the programs and suites that ran, by commas
file(GLOB profiles ${BINARY_DIR}/profiles/*.profraw)
if(NOT profiles)
    message(FATAL_ERROR "no counts in ${BINARY_DIR}/profiles: did the suite run?")
endif()
set(merged ${BINARY_DIR}/mcdc.profdata)
execute_process(COMMAND ${LLVM_PROFDATA} merge --sparse --output=${merged} ${profiles}
                COMMAND_ERROR_IS_FATAL ANY)
# The first executable comes alone, the others each after --object.
string(REPLACE "," ";" objects ${OBJECTS})
list(POP_FRONT objects first)
list(TRANSFORM objects PREPEND "--object=")
string(REPLACE "," ";" folders ${FOLDERS})
list(TRANSFORM folders PREPEND "${SOURCE_DIR}/")
execute_process(COMMAND ${LLVM_COV} report --show-mcdc-summary --instr-profile=${merged}
                        ${first} ${objects} ${folders}
                OUTPUT_VARIABLE report COMMAND_ERROR_IS_FATAL ANY)
# Kept as mcdc.txt in the build, where it can be read after a run that
# passed too.
file(WRITE ${BINARY_DIR}/mcdc.txt "${report}")
message("${report}")
# The last three columns of the TOTAL row: conditions, missed, cover.
if(NOT report MATCHES "\nTOTAL[^\n]* ([0-9]+) +([0-9]+) +([0-9.]+%|-)[ \n]*$")
    message(FATAL_ERROR "llvm-cov's report has no MC/DC total")
endif()
if(CMAKE_MATCH_1 EQUAL 0 OR NOT CMAKE_MATCH_2 EQUAL 0)
    message(FATAL_ERROR "${CMAKE_MATCH_2} of ${CMAKE_MATCH_1} conditions of the programs' code "
                        "were not shown to decide on their own")
endif()
