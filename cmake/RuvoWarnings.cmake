# Warnings shared by every Ruvo target.
add_library(ruvo_warnings INTERFACE)
target_compile_options(ruvo_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>)
