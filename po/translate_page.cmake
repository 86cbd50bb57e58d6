# Run by the build: PAGE, the translation of MASTER by PO, made by
# po4a-translate (PO4A_TRANSLATE), which writes no page where a text of the
# master is not translated, or only fuzzily: that fails the build here,
# naming the file to mend. The blanks that po4a leaves at the ends of some
# lines are taken off, so that mandoc -T lint finds nothing. The page is
# written under a name of its own and then renamed, at once, so that two
# builds of it at the same time (make runs the rule once for each target
# that needs the page) never see each other's half.
string(RANDOM LENGTH 12 tag)
set(draft "${PAGE}.${tag}")
execute_process(COMMAND "${PO4A_TRANSLATE}" --format man --master-charset UTF-8 --localized-charset UTF-8
                        --keep 100 --master "${MASTER}" --po "${PO}" --localized "${draft}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${draft}")
    file(REMOVE "${draft}")
    message(FATAL_ERROR "${PO} does not translate all of ${MASTER}, or holds fuzzy entries: "
                        "update it (HACKING.md, Translations) and translate what is new")
endif()
file(READ "${draft}" text)
string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
file(WRITE "${draft}" "${text}")
file(RENAME "${draft}" "${PAGE}")
