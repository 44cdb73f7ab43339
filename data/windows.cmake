# The Windows installation, packed by the installer and the portable zip
# (cmake/RuvoPackagingWindows.cmake): the programs at the top of the folder, the icon, the names
# of the Start-menu shortcut and of Explorer's entries, and the documents in doc\.
include(RuvoHostProgram)

# The icon holds the sizes Explorer, the Start menu and the task bar ask for; the 256-pixel one
# is kept as PNG inside, the form Windows reads at that size.
find_program(ICOTOOL_PROGRAM icotool REQUIRED)
set(icon_pngs)
foreach(size IN ITEMS 16 24 32 48)
    set(png "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}.png")
    ruvo_render_icon(${size} "${png}")
    list(APPEND icon_pngs "${png}")
endforeach()
set(large_png "${CMAKE_CURRENT_BINARY_DIR}/icons/256.png")
ruvo_render_icon(256 "${large_png}")
set(icon "${CMAKE_CURRENT_BINARY_DIR}/icons/ruvo.ico")
add_custom_command(OUTPUT "${icon}"
    COMMAND "${ICOTOOL_PROGRAM}" --create --output "${icon}" ${icon_pngs} --raw "${large_png}"
    DEPENDS ${icon_pngs} "${large_png}"
    VERBATIM)
add_custom_target(ruvo_windows_icon ALL DEPENDS "${icon}")
set(RUVO_WINDOWS_ICON "${icon}" PARENT_SCOPE)

if(RUVO_BUILD_APP)
    set(resources "${CMAKE_CURRENT_BINARY_DIR}/ruvo.rc")
    configure_file(windows/ruvo.rc.in "${resources}" @ONLY)
    target_sources(ruvo PRIVATE "${resources}")
    set_source_files_properties("${resources}" TARGET_DIRECTORY ruvo
        PROPERTIES OBJECT_DEPENDS "${icon}")
    add_dependencies(ruvo ruvo_windows_icon)
endif()

# The installer's names for its shortcut and Explorer's entries, from the wording table and the
# English catalogue.
set(words_generator "${CMAKE_CURRENT_BINARY_DIR}/installer_words_generator")
ruvo_add_host_program("${words_generator}"
    SOURCES "${PROJECT_SOURCE_DIR}/wording/tools/installer_words_generator.cpp"
            "${PROJECT_SOURCE_DIR}/wording/src/text.cpp"
    INCLUDES "${PROJECT_SOURCE_DIR}/wording/include" "${PROJECT_SOURCE_DIR}/base/include"
    DEPENDS "${PROJECT_SOURCE_DIR}/wording/include/ruvo/wording/text.h")
set(words "${CMAKE_CURRENT_BINARY_DIR}/installer_words.nsh")
set(catalogue "${PROJECT_SOURCE_DIR}/translations/ruvo_en.ts")
add_custom_command(OUTPUT "${words}"
    COMMAND "${words_generator}" "${catalogue}" "${words}"
    DEPENDS "${words_generator}" "${catalogue}"
    COMMENT "Writing the installer's names"
    VERBATIM)
add_custom_target(ruvo_installer_words ALL DEPENDS "${words}")
set(RUVO_INSTALLER_WORDS "${words}" PARENT_SCOPE)

# The manual pages as text Notepad shows: Windows has no man.
find_program(GROFF_PROGRAM groff REQUIRED)
set(page_texts)
foreach(page IN LISTS manual_pages)
    foreach(folder IN LISTS manual_page_languages)
        ruvo_configure_manual_page(${page} "${folder}" built)
        string(REPLACE "/" "" language "${folder}")
        if(language)
            set(text "${CMAKE_CURRENT_BINARY_DIR}/doc/${page}.${language}.txt")
        else()
            set(text "${CMAKE_CURRENT_BINARY_DIR}/doc/${page}.txt")
        endif()
        add_custom_command(OUTPUT "${text}"
            COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/windows/manual-page-text.sh"
                "${GROFF_PROGRAM}" "${built}" "${text}"
            DEPENDS "${built}" windows/manual-page-text.sh
            VERBATIM)
        list(APPEND page_texts "${text}")
    endforeach()
endforeach()
add_custom_target(ruvo_manual_page_texts ALL DEPENDS ${page_texts})

install(FILES ${page_texts} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ../docs/security.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME security.txt)
install(FILES ../LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME LICENSE.txt)
