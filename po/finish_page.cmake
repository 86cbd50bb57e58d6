# Run by the build after po4a-translate: po4a writes no page where a text of
# the master is not translated, or only fuzzily, which fails the build here,
# naming the file to mend; and it leaves blanks at the ends of some lines,
# which are taken off, so that mandoc -T lint finds nothing.
if(NOT EXISTS "${PAGE}")
    message(FATAL_ERROR "${PO} does not translate all of ${MASTER}, or holds fuzzy entries: "
                        "update it (HACKING.md, Translations) and translate what is new")
endif()
file(READ "${PAGE}" text)
string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
file(WRITE "${PAGE}" "${text}")
