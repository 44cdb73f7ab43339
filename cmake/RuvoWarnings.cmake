# Warnings shared by every Ruvo target.
add_library(ruvo_warnings INTERFACE)
target_compile_options(ruvo_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion>)

# Adds a GoogleTest executable and registers its cases with CTest.
function(ruvo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main ruvo_warnings)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
