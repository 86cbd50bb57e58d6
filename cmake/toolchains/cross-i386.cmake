# Cross build for Debian's i386, run here under qemu-user.
set(cross_triplet i686-linux-gnu)
set(cross_processor i686)
set(cross_qemu qemu-i386)
set(cross_architecture i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
