# WebAssembly, built by emscripten: Debian's, or any other em++ on PATH.
# What the programs are linked for, node or a web page, the folder that
# needs them says (tests/, web/).
find_program(EMXX em++ REQUIRED)
get_filename_component(emscripten_root ${EMXX} REALPATH)
get_filename_component(emscripten_root ${emscripten_root} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR node)
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
