# Programs that write files during the build (tables, installer texts) run on the build machine
# also when the targets are for Windows, so they are compiled by a custom command with the build
# machine's compiler rather than as targets of this build (which may be a cross build); natively
# that compiler is the build's own.

# ruvo_add_host_program(<output> SOURCES <file>... [INCLUDES <folder>...] [DEPENDS <header>...])
function(ruvo_add_host_program output)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;INCLUDES;DEPENDS")
    if(CMAKE_CROSSCOMPILING)
        find_program(RUVO_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
    else()
        set(RUVO_HOST_CXX "${CMAKE_CXX_COMPILER}")
    endif()
    list(TRANSFORM arg_INCLUDES PREPEND "-I")
    get_filename_component(name "${output}" NAME)
    add_custom_command(OUTPUT "${output}"
        COMMAND "${RUVO_HOST_CXX}" -std=c++20 -O2 ${arg_INCLUDES} -o "${output}" ${arg_SOURCES}
        DEPENDS ${arg_SOURCES} ${arg_DEPENDS}
        COMMENT "Compiling ${name} for the build machine"
        VERBATIM)
endfunction()
