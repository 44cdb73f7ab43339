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

# The label of the cases that run several threads; the tsan test preset runs exactly these.
set(RUVO_THREADS_LABEL threads)

# ruvo_add_test(<name> SOURCES <file>... LIBRARIES <target>... [THREADS <gtest filter>]
#               [SYSTEMS <family>...])
#
# SOURCES are chosen as ruvo_system_sources chooses them: a file named for a family
# (`drop_posix_test.cpp`) is built on that family's systems only. SYSTEMS names the families
# (RuvoPlatform) whose systems the test is built for, where it needs more than they all have
# (POSIX processes, users and permission bits, OpenSSL); without it, every system.
#
# THREADS names the cases that start threads of their own or through the code they test, as a
# gtest filter ("*" for all of them); they carry the label above. Cases that fork a child stay
# out of it, as ThreadSanitizer does not follow a fork.
function(ruvo_add_test name)
    cmake_parse_arguments(ARG "" "THREADS" "SOURCES;LIBRARIES;SYSTEMS" ${ARGN})
    if(ARG_SYSTEMS)
        set(runs_here FALSE)
        foreach(family IN LISTS ARG_SYSTEMS)
            if(NOT family IN_LIST RUVO_FAMILIES)
                message(FATAL_ERROR "${name}: ${family} is not a system family (${RUVO_FAMILIES})")
            endif()
            if(family IN_LIST RUVO_SYSTEM_FAMILIES)
                set(runs_here TRUE)
            endif()
        endforeach()
        if(NOT runs_here)
            message(STATUS "Only for ${ARG_SYSTEMS}: ${name}")
            return()
        endif()
    endif()
    ruvo_select_system_sources(sources ${ARG_SOURCES})
    add_executable(${name} ${sources})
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
