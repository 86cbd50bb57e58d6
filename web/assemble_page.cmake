# Assembles the page in PAGE afresh: the folder is emptied first, so that a
# file renamed or removed in web/ never stays behind to ship. Run by the
# build, with these set by web/CMakeLists.txt:
#   PAGE            the page's folder
#   FILES           the page's own files, by commas
#   XTERM           the terminal's npm package
#   PROGRAMS_DIR    where the programs' modules and WebAssembly were built
#   PROGRAMS        the programs, by commas
#   MANDOC          mandoc, which writes each manual page as an HTML fragment
#   SOURCE_DIR      the project's sources, where the manual pages are
file(REMOVE_RECURSE ${PAGE})
file(MAKE_DIRECTORY ${PAGE})
string(REPLACE "," ";" files ${FILES})
file(COPY ${files} ${XTERM}/lib/xterm.js ${XTERM}/css/xterm.css DESTINATION ${PAGE})
string(REPLACE "," ";" programs ${PROGRAMS})
foreach(program IN LISTS programs)
    file(COPY_FILE ${PROGRAMS_DIR}/${program}.js ${PAGE}/${program}.js)
    file(COPY_FILE ${PROGRAMS_DIR}/${program}.wasm ${PAGE}/${program}.wasm)
    execute_process(COMMAND ${MANDOC} -T html -O fragment ${SOURCE_DIR}/${program}/${program}.1
                    OUTPUT_FILE ${PAGE}/${program}.html COMMAND_ERROR_IS_FATAL ANY)
endforeach()
