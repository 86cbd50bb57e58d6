# Cross build for Debian's arm64, run here under qemu-user.
set(cross_triplet aarch64-linux-gnu)
set(cross_processor aarch64)
set(cross_qemu qemu-aarch64)
set(cross_architecture arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
