# The GB18030 converter's tables are written at build time from the build machine's iconv by
# platform/tools/gb18030_table_generator.cpp. The generator must run on the build machine also
# when the targets are for Windows, so it is compiled by a custom command with the build
# machine's compiler rather than as a target of this build (which may be a cross build); natively
# that compiler is the build's own.
function(ruvo_generate_gb18030_tables target)
    if(CMAKE_CROSSCOMPILING)
        find_program(RUVO_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
    else()
        set(RUVO_HOST_CXX "${CMAKE_CXX_COMPILER}")
    endif()
    set(source "${PROJECT_SOURCE_DIR}/platform/tools/gb18030_table_generator.cpp")
    set(generator "${CMAKE_CURRENT_BINARY_DIR}/gb18030_table_generator")
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/generated")
    set(tables "${folder}/gb18030_tables.inc")
    add_custom_command(OUTPUT "${generator}"
        COMMAND "${RUVO_HOST_CXX}" -std=c++20 -O2 -o "${generator}" "${source}"
        DEPENDS "${source}"
        COMMENT "Compiling the GB18030 table generator for the build machine"
        VERBATIM)
    add_custom_command(OUTPUT "${tables}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND "${generator}" "${tables}"
        DEPENDS "${generator}"
        COMMENT "Writing the GB18030 tables from iconv"
        VERBATIM)
    target_sources(${target} PRIVATE "${tables}")
    target_include_directories(${target} PRIVATE "${folder}")
endfunction()
