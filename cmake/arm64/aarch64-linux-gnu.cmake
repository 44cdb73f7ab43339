# Cross-compiles for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, for scripts/arm64.sh:
# the lowest layers and their tests, run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(RUVO_ARM64_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${RUVO_ARM64_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${RUVO_ARM64_TRIPLET}-g++)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${RUVO_ARM64_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Tests, and the listing of their cases, run through qemu with the target's C library.
find_program(RUVO_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(RUVO_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RUVO_QEMU_AARCH64} -L /usr/${RUVO_ARM64_TRIPLET})
endif()
