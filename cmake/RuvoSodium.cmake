# libsodium, the one library behind the strong format: Debian's libsodium-dev natively, and in a
# cross build (Windows, the ARM check) the static library scripts/sodium-cross.sh built for the
# target, whose prefix it prints (RUVO_SODIUM_CROSS_PREFIX, from the environment or the cache).
set(RUVO_SODIUM_CROSS_PREFIX "$ENV{RUVO_SODIUM_CROSS_PREFIX}"
    CACHE PATH "A static libsodium for the cross build's target (scripts/sodium-cross.sh)")
set(ruvo_sodium_search)
if(CMAKE_CROSSCOMPILING)
    if(NOT RUVO_SODIUM_CROSS_PREFIX)
        message(FATAL_ERROR "A cross build needs RUVO_SODIUM_CROSS_PREFIX: the prefix that "
            "scripts/sodium-cross.sh prints for the target")
    endif()
    set(ruvo_sodium_search NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
find_path(RUVO_SODIUM_INCLUDE_DIR sodium.h
    PATHS "${RUVO_SODIUM_CROSS_PREFIX}/include" ${ruvo_sodium_search} REQUIRED)
find_library(RUVO_SODIUM_LIBRARY NAMES sodium libsodium
    PATHS "${RUVO_SODIUM_CROSS_PREFIX}/lib" ${ruvo_sodium_search} REQUIRED)

add_library(ruvo_sodium INTERFACE IMPORTED)
add_library(ruvo::sodium ALIAS ruvo_sodium)
target_include_directories(ruvo_sodium INTERFACE "${RUVO_SODIUM_INCLUDE_DIR}")
target_link_libraries(ruvo_sodium INTERFACE "${RUVO_SODIUM_LIBRARY}")
if(RUVO_FAMILY_WINDOWS)
    # The static library's declarations carry no dllimport.
    target_compile_definitions(ruvo_sodium INTERFACE SODIUM_STATIC=1)
endif()
