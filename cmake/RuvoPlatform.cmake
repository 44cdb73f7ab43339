# The system a build is for, and the one way every target takes its system's own files.
#
# A system belongs to families, most particular first: Linux is `linux` and `posix`, Windows is
# `windows`. A source file belongs to a family when its name ends in `_<family>.cpp` (or
# `_<family>_test.cpp`, or `.h`) or when it lies in a folder named after the family; every other
# file is neutral and built everywhere.
#
#   RUVO_SYSTEM            linux or windows
#   RUVO_SYSTEM_FAMILIES   the system's families, most particular first
#   RUVO_FAMILY_<FAMILY>   TRUE for each of them (RUVO_FAMILY_POSIX, RUVO_FAMILY_LINUX,
#                          RUVO_FAMILY_WINDOWS), for what is not a source file (libraries to
#                          link, tests run by a script)
#
# ruvo_system_sources(<target> <source>...) adds the sources of the system's families, and
# ruvo_add_test(... SYSTEMS <family>...) (RuvoTesting) builds a test only where it runs.

set(RUVO_FAMILIES posix linux windows)
if(WIN32)
    set(RUVO_SYSTEM windows)
    set(RUVO_SYSTEM_FAMILIES windows)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(RUVO_SYSTEM linux)
    set(RUVO_SYSTEM_FAMILIES linux posix)
else()
    message(FATAL_ERROR "Ruvo is built for Linux and Windows, not for ${CMAKE_SYSTEM_NAME}")
endif()
foreach(family IN LISTS RUVO_FAMILIES)
    string(TOUPPER "${family}" upper)
    if(family IN_LIST RUVO_SYSTEM_FAMILIES)
        set(RUVO_FAMILY_${upper} TRUE)
    else()
        set(RUVO_FAMILY_${upper} FALSE)
    endif()
endforeach()

# ruvo_source_family(<source> <out>): the family a source file belongs to, or "" when it is
# neutral.
function(ruvo_source_family source out)
    set(found "")
    foreach(family IN LISTS RUVO_FAMILIES)
        if(source MATCHES "(^|/)${family}/" OR source MATCHES "_${family}(_test)?\\.(cpp|h)$")
            if(found AND NOT found STREQUAL family)
                message(FATAL_ERROR "${source} is named for both ${found} and ${family}")
            endif()
            set(found ${family})
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# ruvo_select_system_sources(<out> <source>...): of the `source`s, the neutral ones and those of this
# system's families. A source without an extension is a concept every system has a file of its
# own for: `src/atomic_file` is `src/<family>/atomic_file_<family>.cpp` or
# `src/atomic_file_<family>.cpp` for exactly one of the system's families, and a concept that
# a system lacks, or has twice, stops the configuration.
function(ruvo_select_system_sources out)
    set(selected)
    foreach(source IN LISTS ARGN)
        get_filename_component(extension "${source}" LAST_EXT)
        if(extension)
            ruvo_source_family("${source}" family)
            if(NOT family OR family IN_LIST RUVO_SYSTEM_FAMILIES)
                list(APPEND selected "${source}")
            endif()
            continue()
        endif()
        get_filename_component(folder "${source}" DIRECTORY)
        get_filename_component(concept "${source}" NAME)
        if(folder)
            string(APPEND folder "/")
        endif()
        set(own)
        foreach(family IN LISTS RUVO_SYSTEM_FAMILIES)
            foreach(candidate IN ITEMS "${folder}${family}/${concept}_${family}.cpp"
                    "${folder}${concept}_${family}.cpp")
                if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${candidate}")
                    list(APPEND own "${candidate}")
                endif()
            endforeach()
        endforeach()
        list(LENGTH own count)
        if(NOT count EQUAL 1)
            message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${source}: ${RUVO_SYSTEM} needs one "
                "file of this concept for its families (${RUVO_SYSTEM_FAMILIES}), found: ${own}")
        endif()
        list(APPEND selected ${own})
    endforeach()
    set(${out} ${selected} PARENT_SCOPE)
endfunction()

# ruvo_system_sources(<target> <source>...): adds the sources above to the target, privately.
function(ruvo_system_sources target)
    ruvo_select_system_sources(selected ${ARGN})
    target_sources(${target} PRIVATE ${selected})
endfunction()
