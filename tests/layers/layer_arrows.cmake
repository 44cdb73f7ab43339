# Keeps the layers' arrows: every #include "ruvo/…" in a layer's sources names a header of the
# layer itself or of a layer its arrows reach, every other #include "…" names a file of the
# layer itself (beside the source, or in a folder of the layer's own; files a build makes are
# named below), and only the front ends include Qt. Run by ctest as
#   cmake -DRUVO_SOURCE_DIR=<the tree> -P layer_arrows.cmake
# A header belongs to the layer whose include/ folder holds it.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../tree_faults.cmake")

# The arrows of docs/architecture.md, one per line: a layer and a layer it uses. A layer may
# include what its arrows reach, one arrow after the other. testing/ is the tests' support
# library, not a layer: every layer's tests may use it, and nothing else may.
set(arrows
    "cipher -> base"
    "platform -> base"
    "documents -> cipher"
    "documents -> platform"
    "password -> platform"
    "wording -> documents"
    "wording -> password"
    "language -> wording"
    "cli -> language"
    "app -> language"
    "testing -> password"
)
# Every layer, and the front ends among them: the only ones whose sources may include Qt.
set(layers base cipher platform documents password wording language cli app testing)
set(qt_layers language cli app)
list(JOIN qt_layers ", " qt_layer_names)

if(NOT RUVO_SOURCE_DIR)
    message(FATAL_ERROR "RUVO_SOURCE_DIR is not set")
endif()

# reach_<layer>: the layers it may include, itself among them.
foreach(layer IN LISTS layers)
    set(reach_${layer} ${layer})
endforeach()
set(grown TRUE)
while(grown)
    set(grown FALSE)
    foreach(arrow IN LISTS arrows)
        string(REGEX MATCH "^([a-z]+) -> ([a-z]+)$" matched "${arrow}")
        set(from ${CMAKE_MATCH_1})
        set(to ${CMAKE_MATCH_2})
        if(NOT matched OR NOT from IN_LIST layers OR NOT to IN_LIST layers)
            message(FATAL_ERROR "not an arrow between two layers: ${arrow}")
        endif()
        foreach(reached IN LISTS reach_${to})
            if(NOT reached IN_LIST reach_${from})
                list(APPEND reach_${from} ${reached})
                set(grown TRUE)
            endif()
        endforeach()
    endforeach()
endwhile()

set(faults "")

# A folder with headers of its own is a layer, and needs its arrows here.
file(GLOB include_folders LIST_DIRECTORIES true "${RUVO_SOURCE_DIR}/*/include")
foreach(folder IN LISTS include_folders)
    get_filename_component(parent "${folder}" DIRECTORY)
    get_filename_component(layer "${parent}" NAME)
    if(NOT layer IN_LIST layers)
        list(APPEND faults "${layer}/ has headers but no arrows in tests/layers/layer_arrows.cmake")
    endif()
endforeach()

# The layer whose include/ folder (its own or a part's, as platform/settings) holds `header`.
function(owner_of header out)
    foreach(layer IN LISTS layers)
        file(GLOB found "${RUVO_SOURCE_DIR}/${layer}/include/${header}"
            "${RUVO_SOURCE_DIR}/${layer}/*/include/${header}")
        if(found)
            set(${out} ${layer} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# What a build makes and sources include by a bare name: Qt's user-interface headers and the
# tables generated from glibc's iconv and Unicode's data.
set(made_files "^ui_[a-z_]+\\.h$" "^gb18030_tables\\.inc$" "^unicode_tables\\.inc$")

# Whether `name` of a bare #include "name" in `source` is a file of `layer`: beside the source,
# or below one of the layer's folders (as "posix/posix_file.h" below platform/src). A test may
# also use the helpers a layer it reaches keeps for tests in its testing/ folder.
function(is_layer_file layer source name out)
    get_filename_component(folder "${RUVO_SOURCE_DIR}/${source}" DIRECTORY)
    set(${out} TRUE PARENT_SCOPE)
    if(EXISTS "${folder}/${name}")
        return()
    endif()
    foreach(file IN LISTS files_${layer})
        if(file MATCHES "(^|/)${name}$")
            return()
        endif()
    endforeach()
    foreach(pattern IN LISTS made_files)
        if(name MATCHES "${pattern}")
            return()
        endif()
    endforeach()
    if(source MATCHES "/tests/")
        foreach(reached IN LISTS reach_${layer})
            if(EXISTS "${RUVO_SOURCE_DIR}/${reached}/testing/${name}")
                return()
            endif()
        endforeach()
    endif()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS layers)
    file(GLOB_RECURSE sources RELATIVE "${RUVO_SOURCE_DIR}"
        "${RUVO_SOURCE_DIR}/${layer}/*.h" "${RUVO_SOURCE_DIR}/${layer}/*.cpp")
    set(files_${layer} ${sources})
    foreach(source IN LISTS sources)
        # A layer's tests may also use the tests' support library.
        set(allowed ${reach_${layer}})
        if(source MATCHES "/tests/")
            list(APPEND allowed testing)
        endif()
        file(STRINGS "${RUVO_SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(line MATCHES "#[ \t]*include[ \t]*<Q" AND NOT layer IN_LIST qt_layers)
                list(APPEND faults "${source}: ${line}: only ${qt_layer_names} include Qt")
            endif()
            if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
                continue()
            endif()
            set(named ${CMAKE_MATCH_1})
            if(NOT named MATCHES "^ruvo/")
                is_layer_file(${layer} "${source}" "${named}" own)
                if(NOT own)
                    list(APPEND faults "${source}: \"${named}\" is no file of ${layer}'s own")
                endif()
                continue()
            endif()
            set(header "${named}")
            owner_of(${header} owner)
            if(NOT owner)
                list(APPEND faults "${source}: ${header} is in no layer's include/ folder")
            elseif(NOT owner IN_LIST allowed)
                list(APPEND faults "${source}: ${header} is ${owner}'s, which ${layer} may not use")
            endif()
        endforeach()
    endforeach()
endforeach()

ruvo_report_tree_faults("${faults}" "includes against the layers' arrows")
