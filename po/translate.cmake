# Run by the build: po4a (PO4A) with CONFIG, on the source tree SOURCE,
# without changing any PO file (--no-update), into a folder of its own, where
# po4a writes no translation of a master whose texts are not all translated,
# none fuzzy: that fails the build here, naming the files to mend. Then each
# manual page of LANGUAGES for PROGRAMS goes to OUTPUT/LANGUAGE/PROGRAM.1,
# with the blanks that po4a leaves at the ends of some lines taken off, so
# that mandoc -T lint finds nothing; and README.LANGUAGE.md, which is kept in
# the source tree, must be the one that po4a made, blank lines aside. Each page is renamed into
# place whole, so that a build stopped half-way never leaves half a page that
# looks up to date.
string(RANDOM LENGTH 12 tag)
set(scratch "${OUTPUT}/po4a.${tag}")
file(MAKE_DIRECTORY "${scratch}")
execute_process(COMMAND "${PO4A}" --no-update --force --srcdir "${SOURCE}" --destdir "${scratch}" "${CONFIG}"
                WORKING_DIRECTORY "${scratch}"
                OUTPUT_VARIABLE said ERROR_VARIABLE said
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE_RECURSE "${scratch}")
    message(FATAL_ERROR "po4a failed on ${CONFIG}:\n${said}")
endif()

set(stale)
foreach(language IN LISTS LANGUAGES)
    set(po "${SOURCE}/po/${language}.po")
    foreach(program IN LISTS PROGRAMS)
        if(NOT EXISTS "${scratch}/po/${language}/${program}.1")
            list(APPEND stale "${po} does not translate all of ${SOURCE}/${program}/${program}.1, or holds fuzzy entries")
        endif()
    endforeach()
    set(readme "${SOURCE}/README.${language}.md")
    if(NOT EXISTS "${scratch}/README.${language}.md")
        list(APPEND stale "${po} does not translate all of ${SOURCE}/README.md, or holds fuzzy entries")
    else()
        file(READ "${scratch}/README.${language}.md" made)
        if(EXISTS "${readme}")
            file(READ "${readme}" kept)
        else()
            set(kept "")
        endif()
        # Line for line, blank lines and blanks at line ends aside, so that
        # another version of po4a, which may space a list otherwise, agrees.
        foreach(text IN ITEMS made kept)
            string(REGEX REPLACE "[ \t]+\n" "\n" ${text} "${${text}}")
            string(REGEX REPLACE "\n\n+" "\n" ${text} "${${text}}")
        endforeach()
        if(NOT made STREQUAL kept)
            list(APPEND stale "${readme} is not what po4a makes of README.md and ${po}")
        endif()
    endif()
endforeach()
if(stale)
    file(REMOVE_RECURSE "${scratch}")
    list(JOIN stale "\n  " stale)
    message(FATAL_ERROR "A translation is out of date:\n  ${stale}\n"
                        "Bring it up to date with po4a (HACKING.md, Translations), and translate what is new.")
endif()

foreach(language IN LISTS LANGUAGES)
    file(MAKE_DIRECTORY "${OUTPUT}/${language}")
    foreach(program IN LISTS PROGRAMS)
        set(draft "${scratch}/po/${language}/${program}.1")
        file(READ "${draft}" text)
        string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
        file(WRITE "${draft}" "${text}")
        file(RENAME "${draft}" "${OUTPUT}/${language}/${program}.1")
    endforeach()
endforeach()
file(REMOVE_RECURSE "${scratch}")
