# The tests' one way in: a GoogleTest program whose cases are registered with CTest one by one.

# GoogleTest: Debian's libraries natively. Those are built for the build machine, so a cross
# build (Windows) compiles GoogleTest from Debian's source package for its target; the source
# names its targets GTest::gtest and GTest::gtest_main, as the package's config does.
set(RUVO_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest's sources, for cross builds")
if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest REQUIRED)
else()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory("${RUVO_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
endif()
include(GoogleTest)

# The tests that build and pass on Windows (under Wine) so far. The others use POSIX files,
# processes or OpenSSL, and are left out of a Windows build, each with a line saying so, until
# they are split.
set(RUVO_WINDOWS_TESTS ruvo_cipher_tests ruvo_strong_tests ruvo_platform_text_tests
    ruvo_platform_file_tests ruvo_documents_tests ruvo_password_rules_tests
    ruvo_platform_settings_windows_tests ruvo_core_words_test ruvo_cli_tests
    ruvo_base_tests ruvo_wording_tests ruvo_language_tests ruvo_app_tests ruvo_secret_keeper_tests)

# The label of the cases that run several threads; the tsan test preset runs exactly these.
set(RUVO_THREADS_LABEL threads)

# ruvo_add_test(<name> SOURCES <file>... LIBRARIES <target>... [THREADS <gtest filter>])
#
# THREADS names the cases that start threads of their own or through the code they test, as a
# gtest filter ("*" for all of them); they carry the label above. Cases that fork a child stay
# out of it, as ThreadSanitizer does not follow a fork.
function(ruvo_add_test name)
    if(WIN32 AND NOT name IN_LIST RUVO_WINDOWS_TESTS)
        message(STATUS "Not built for Windows yet: ${name}")
        return()
    endif()
    cmake_parse_arguments(ARG "" "THREADS" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main ruvo_warnings)
    if(NOT ARG_THREADS)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
        return()
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_THREADS}"
        TEST_LIST ${name}_THREADED_TESTS PROPERTIES LABELS ${RUVO_THREADS_LABEL})
    if(NOT ARG_THREADS STREQUAL "*")
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_THREADS}")
    endif()
endfunction()
