# What the Debian cross targets share; each target's file sets, before it
# includes this one:
#   cross_triplet    the GNU triplet of Debian's cross compiler, g++-<triplet>
#   cross_processor  CMAKE_SYSTEM_PROCESSOR of the target
#   cross_qemu       the qemu-user program that runs the target's programs here
#   cross_architecture  the target's name among Debian's architectures, which
#                    its package carries
# qemu finds the target's libraries in /usr/<triplet>, where the cross
# compiler's libraries are.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_qemu} -L /usr/${cross_triplet})

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
