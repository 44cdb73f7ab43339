# Ruvo's Windows build: the mingw-w64 toolchain, and the static Qt built by
# scripts/qt-windows.sh in RUVO_QT_WINDOWS_PREFIX (a cache variable, or the environment's).
# Kept apart from the compiler file, which is part of that Qt's cache key.
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")

if(NOT RUVO_QT_WINDOWS_PREFIX AND DEFINED ENV{RUVO_QT_WINDOWS_PREFIX})
    set(RUVO_QT_WINDOWS_PREFIX "$ENV{RUVO_QT_WINDOWS_PREFIX}")
endif()
if(RUVO_QT_WINDOWS_PREFIX)
    # Qt's packages are searched inside the prefix as in a sysroot; the host tools Qt runs at
    # build time come from QT_HOST_PATH.
    list(APPEND CMAKE_FIND_ROOT_PATH "${RUVO_QT_WINDOWS_PREFIX}")
    list(APPEND CMAKE_PREFIX_PATH "${RUVO_QT_WINDOWS_PREFIX}")
endif()
# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RUVO_QT_WINDOWS_PREFIX)
