# The catalogues in translations/ are read from the sources of every target that holds texts to
# translate (tr(), QT_TRANSLATE_NOOP, RUVO_TRANSLATE_NOOP, Designer forms). Such a target says
# so once its sources are listed, and a file added to it later is read without being named
# again; language/, which makes the catalogues, comes after every target that does.

# ruvo_add_catalogue_sources(<target>)
function(ruvo_add_catalogue_sources target)
    # A target declared after the catalogues were made would be left out of them in silence.
    if(TARGET ruvo_language)
        message(FATAL_ERROR "${target} declares its texts after language/ made the catalogues; "
            "add its directory before language/")
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    # lupdate reads C++ and forms; resource lists would hand it pictures.
    list(FILTER sources INCLUDE REGEX "\\.(cpp|h|ui)$")
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}")
        set_property(GLOBAL APPEND PROPERTY RUVO_CATALOGUE_SOURCES "${source}")
    endforeach()
endfunction()
