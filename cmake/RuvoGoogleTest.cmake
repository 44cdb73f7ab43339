# GoogleTest for the unit tests: Debian's libraries natively. Those are built for the build
# machine, so a cross build (Windows) compiles GoogleTest from Debian's source package for its
# target and names its targets as the package's config does.
set(RUVO_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest's sources, for cross builds")

if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest REQUIRED)
else()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory("${RUVO_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
endif()
include(GoogleTest)
