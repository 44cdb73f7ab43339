# The tables of Unicode's compatibility composed form and of the characters a password may hold
# are written at build time from the Unicode Character Database of the build machine (Debian's
# unicode-data) by platform/tools/unicode_table_generator.cpp, which runs on the build machine.
include(RuvoHostProgram)

set(RUVO_UNICODE_DATA_DIR "/usr/share/unicode" CACHE PATH "The Unicode Character Database")

function(ruvo_generate_unicode_tables target)
    foreach(file IN ITEMS UnicodeData.txt CompositionExclusions.txt)
        if(NOT EXISTS "${RUVO_UNICODE_DATA_DIR}/${file}")
            message(FATAL_ERROR "${RUVO_UNICODE_DATA_DIR}/${file} is missing: install unicode-data")
        endif()
    endforeach()
    set(generator "${CMAKE_CURRENT_BINARY_DIR}/unicode_table_generator")
    ruvo_add_host_program("${generator}"
        SOURCES "${PROJECT_SOURCE_DIR}/platform/tools/unicode_table_generator.cpp")
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/generated")
    set(tables "${folder}/unicode_tables.inc")
    add_custom_command(OUTPUT "${tables}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND "${generator}" "${RUVO_UNICODE_DATA_DIR}/UnicodeData.txt"
                "${RUVO_UNICODE_DATA_DIR}/CompositionExclusions.txt" "${tables}"
        DEPENDS "${generator}" "${RUVO_UNICODE_DATA_DIR}/UnicodeData.txt"
        COMMENT "Writing the Unicode tables from the character database"
        VERBATIM)
    target_sources(${target} PRIVATE "${tables}")
    target_include_directories(${target} PRIVATE "${folder}")
endfunction()

# The database's own normalisation test cases, unpacked beside the tests that read them; sets
# RUVO_NORMALIZATION_TEST to its path.
function(ruvo_unpack_normalization_test target)
    set(packed "${RUVO_UNICODE_DATA_DIR}/NormalizationTest.txt.bz2")
    set(unpacked "${CMAKE_CURRENT_BINARY_DIR}/NormalizationTest.txt")
    add_custom_command(OUTPUT "${unpacked}"
        COMMAND bzip2 -dc "${packed}" > "${unpacked}"
        DEPENDS "${packed}"
        COMMENT "Unpacking the Unicode normalisation test cases")
    add_custom_target(${target}_normalization_cases DEPENDS "${unpacked}")
    add_dependencies(${target} ${target}_normalization_cases)
    target_compile_definitions(${target} PRIVATE RUVO_NORMALIZATION_TEST="${unpacked}")
endfunction()
