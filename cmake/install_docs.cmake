# Debian ships manual pages and changelogs gzip-compressed; where gzip is
# missing, a build installs them as they are, as most projects do.
find_program(GZIP gzip)

# install_compressed(FILE DESTINATION [MADE_BY TARGET])
# Installs FILE into DESTINATION, as NAME.gz where gzip is found, NAME being
# FILE's own name. Where FILE is made in this folder by TARGET's command, the
# file's own target waits for TARGET: a command whose output more than one
# target needs is run by make once for each of them, at the same time.
function(install_compressed file destination)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "MADE_BY" "")
    if(NOT GZIP)
        install(FILES ${file} DESTINATION ${destination})
        return()
    endif()
    get_filename_component(name ${file} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
        # -n: no name and no time inside, so that the same file compresses
        # to the same bytes.
        COMMAND ${GZIP} -9nf ${copy}
        DEPENDS ${file}
        COMMENT "Compressing ${name}"
        VERBATIM)
    # A target named after the copy, which a page of the same name in
    # another language does not share.
    file(RELATIVE_PATH target ${PROJECT_BINARY_DIR} ${copy})
    string(MAKE_C_IDENTIFIER "compressed_${target}" target)
    add_custom_target(${target} ALL DEPENDS ${copy}.gz)
    if(arg_MADE_BY)
        add_dependencies(${target} ${arg_MADE_BY})
    endif()
    install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

# On Windows no man reads manual pages: they are rendered in HTML there,
# where mandoc is found.
if(WIN32)
    find_program(MANDOC mandoc)
endif()

# install_manual_page(PAGE DESTINATION [MADE_BY TARGET])
# Installs the manual page PAGE (NAME.1) into DESTINATION: on Windows as
# NAME.html where mandoc is found, elsewhere compressed where gzip is. TARGET
# is as install_compressed's.
function(install_manual_page page destination)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "MADE_BY" "")
    if(NOT (WIN32 AND MANDOC))
        install_compressed(${page} ${destination} ${ARGN})
        return()
    endif()
    get_filename_component(name ${page} NAME_WE)
    set(html ${CMAKE_CURRENT_BINARY_DIR}/${name}.html)
    # Not VERBATIM: the shell sends mandoc's output into the file.
    add_custom_command(OUTPUT ${html}
        COMMAND ${MANDOC} -T html ${page} > ${html}
        DEPENDS ${page}
        COMMENT "Rendering ${name}.1 in HTML")
    file(RELATIVE_PATH target ${PROJECT_BINARY_DIR} ${html})
    string(MAKE_C_IDENTIFIER "html_${target}" target)
    add_custom_target(${target} ALL DEPENDS ${html})
    if(arg_MADE_BY)
        add_dependencies(${target} ${arg_MADE_BY})
    endif()
    install(FILES ${html} DESTINATION ${destination})
endfunction()
