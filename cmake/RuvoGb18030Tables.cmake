# The GB18030 converter's tables are written at build time from the build machine's iconv by
# platform/tools/gb18030_table_generator.cpp, which runs on the build machine (RuvoHostProgram).
include(RuvoHostProgram)

function(ruvo_generate_gb18030_tables target)
    set(generator "${CMAKE_CURRENT_BINARY_DIR}/gb18030_table_generator")
    ruvo_add_host_program("${generator}"
        SOURCES "${PROJECT_SOURCE_DIR}/platform/tools/gb18030_table_generator.cpp")
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/generated")
    set(tables "${folder}/gb18030_tables.inc")
    add_custom_command(OUTPUT "${tables}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND "${generator}" "${tables}"
        DEPENDS "${generator}"
        COMMENT "Writing the GB18030 tables from iconv"
        VERBATIM)
    target_sources(${target} PRIVATE "${tables}")
    target_include_directories(${target} PRIVATE "${folder}")
endfunction()
