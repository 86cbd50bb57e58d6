# Cross build for Debian's s390x, run here under qemu-user.
set(cross_triplet s390x-linux-gnu)
set(cross_processor s390x)
set(cross_qemu qemu-s390x)
set(cross_architecture s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
