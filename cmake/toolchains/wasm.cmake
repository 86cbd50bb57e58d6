# WebAssembly, built by emscripten (Debian's, or any other em++ on PATH), and
# run here under node: the programs read and write node's own standard input
# and output (NODERAWFS), load at once (node 18 and later cannot fetch the
# module from a file path), and exit with main's status.
find_program(EMXX em++ REQUIRED)
get_filename_component(emscripten_root ${EMXX} REALPATH)
get_filename_component(emscripten_root ${emscripten_root} DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR node)
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1")
