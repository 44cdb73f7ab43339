# Cross-compiles for 64-bit Windows with Debian's mingw-w64 GCC. The posix thread model is the
# one whose libstdc++ has std::thread, std::mutex and std::future, which the cipher's workers
# and the document flows use. The static Qt in scripts/qt-windows.sh is built with this file too.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RUVO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RUVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RUVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RUVO_MINGW_TRIPLET}-windres)

# Libraries and headers come from the mingw sysroot (and the prefixes a caller adds); programs
# run at build time come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${RUVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The programs carry the C and C++ runtimes inside, so a test or the installed program needs no
# DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and generated programs run through Wine.
find_program(RUVO_WINE NAMES wine)
if(RUVO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RUVO_WINE})
endif()
