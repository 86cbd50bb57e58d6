# Cross build for Debian's armhf, run here under qemu-user.
set(cross_triplet arm-linux-gnueabihf)
set(cross_processor armv7l)
set(cross_qemu qemu-arm)
set(cross_architecture armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
