# libsodium, the one library behind the strong format: Debian's libsodium-dev on Linux, and on
# Windows the static build of scripts/sodium-windows.sh, whose prefix the Windows toolchain file
# puts on the search path. The same search finds either.
find_path(RUVO_SODIUM_INCLUDE_DIR sodium.h REQUIRED)
find_library(RUVO_SODIUM_LIBRARY NAMES sodium libsodium REQUIRED)

add_library(ruvo_sodium INTERFACE IMPORTED)
add_library(ruvo::sodium ALIAS ruvo_sodium)
target_include_directories(ruvo_sodium INTERFACE "${RUVO_SODIUM_INCLUDE_DIR}")
target_link_libraries(ruvo_sodium INTERFACE "${RUVO_SODIUM_LIBRARY}")
if(WIN32)
    # The static library's declarations carry no dllimport.
    target_compile_definitions(ruvo_sodium INTERFACE SODIUM_STATIC=1)
endif()
