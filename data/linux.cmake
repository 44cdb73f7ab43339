# The Linux installation: Debian's documents and manual pages, compressed; the shell completion;
# the desktop entry, its icons and the AppStream metadata; the encrypted copies' type and the
# file managers' menus.
find_program(GZIP_PROGRAM gzip REQUIRED)
# Debian installs manual pages and changelogs compressed, without a name or time stamp inside.
function(ruvo_gzip source output)
    add_custom_command(OUTPUT "${output}"
        COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh "${GZIP_PROGRAM}" "${source}" "${output}"
        DEPENDS "${source}"
        VERBATIM)
endfunction()

set(gzipped "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz")
ruvo_gzip("${changelog}" "${gzipped}")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz" debian/copyright ../docs/security.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Chinese pages go in a folder of their own, where man finds them for a Chinese locale.
foreach(page IN LISTS manual_pages)
    foreach(folder IN LISTS manual_page_languages)
        ruvo_configure_manual_page(${page} "${folder}" built)
        ruvo_gzip("${built}" "${built}.gz")
        list(APPEND gzipped "${built}.gz")
        install(FILES "${built}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder}man1)
    endforeach()
endforeach()
add_custom_target(ruvo_gzipped_documents ALL DEPENDS ${gzipped})

if(RUVO_BUILD_CLI)
    install(FILES completion/ruvo-cli
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
endif()

if(RUVO_BUILD_APP)
    install(FILES ${RUVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
    install(FILES ${RUVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)


    # Ruvo's encrypted copies are a type of their own, with an icon of their own, and "Open with"
    # decrypts them through an entry of their own that no menu lists: the menu entry starts the
    # window as it always has. dpkg's triggers of shared-mime-info, desktop-file-utils and the
    # icon cache refresh their databases when these come and go.
    install(FILES mime/${RUVO_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages)
    install(FILES ${RUVO_APP_ID}.Decrypt.desktop
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)

    # The file managers' context menus: each names its own format and folder.
    foreach(operation IN ITEMS encrypt decrypt)
        set(base file-managers/${RUVO_APP_ID}.${operation})
        install(FILES ${base}.dolphin.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/kio/servicemenus
                RENAME ${RUVO_APP_ID}.${operation}.desktop)
        install(FILES ${base}.nemo_action DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/nemo/actions)
        install(FILES ${base}.caja.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/file-manager/actions
                RENAME ${RUVO_APP_ID}.${operation}.desktop)
    endforeach()

    # The program's icon and the encrypted copies', each in the sizes asked for.
    set(icons_dir ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
    set(pngs)
    foreach(icon IN ITEMS "apps/${RUVO_APP_ID}" "mimetypes/application-x-ruvo-encrypted")
        cmake_path(GET icon PARENT_PATH context)
        cmake_path(GET icon FILENAME name)
        set(drawing "${CMAKE_CURRENT_SOURCE_DIR}/icons/${name}.svg")
        install(FILES "${drawing}" DESTINATION ${icons_dir}/scalable/${context})
        foreach(size IN ITEMS 16 32 48 64 128 256)
            set(png "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${context}/${name}.png")
            ruvo_render_icon(${size} "${png}" "${drawing}")
            list(APPEND pngs "${png}")
            install(FILES "${png}" DESTINATION ${icons_dir}/${size}x${size}/${context})
        endforeach()
    endforeach()
    add_custom_target(ruvo_icons ALL DEPENDS ${pngs})
endif()
