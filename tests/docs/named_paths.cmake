# Every path a page of the documentation names from the top of the tree (app/src/main.cpp,
# platform/src/posix/) exists, so that the map matches the land. Run by ctest as
#   cmake -DRUVO_SOURCE_DIR=<the tree> -DRUVO_PAGES=<page>;... -P named_paths.cmake
# A path counts when its first part is a folder at the top of the tree; names relative to
# another folder (src/folder, ruvo/bytes.h) are examples, and are left alone.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../tree_faults.cmake")

if(NOT RUVO_SOURCE_DIR OR NOT RUVO_PAGES)
    message(FATAL_ERROR "RUVO_SOURCE_DIR and RUVO_PAGES must be set")
endif()

file(GLOB top_entries RELATIVE "${RUVO_SOURCE_DIR}" LIST_DIRECTORIES true "${RUVO_SOURCE_DIR}/*")
set(top_folders)
foreach(entry IN LISTS top_entries)
    if(IS_DIRECTORY "${RUVO_SOURCE_DIR}/${entry}" AND NOT entry STREQUAL "build")
        list(APPEND top_folders "${entry}")
    endif()
endforeach()

set(faults)
foreach(page IN LISTS RUVO_PAGES)
    file(READ "${RUVO_SOURCE_DIR}/${page}" text)
    string(REGEX MATCHALL "[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)+/?" named "${text}")
    list(REMOVE_DUPLICATES named)
    set(checked 0)
    foreach(path IN LISTS named)
        string(REGEX MATCH "^[^/]+" first "${path}")
        if(NOT first IN_LIST top_folders)
            continue()
        endif()
        math(EXPR checked "${checked} + 1")
        # A sentence may end on a path.
        string(REGEX REPLACE "\\.$" "" path "${path}")
        if(NOT EXISTS "${RUVO_SOURCE_DIR}/${path}")
            list(APPEND faults "${page} names ${path}, which is not in the tree")
        endif()
    endforeach()
    if(checked EQUAL 0)
        list(APPEND faults "${page} names no path of the tree: is it the page meant?")
    endif()
endforeach()

ruvo_report_tree_faults("${faults}" "paths named in the documentation are missing")
