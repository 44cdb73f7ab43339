# The Linux installation: Debian's documents and manual pages, compressed; the shell completion;
# the desktop entry, its icons and the AppStream metadata.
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

    set(icons_dir ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
    install(FILES "${svg}" DESTINATION ${icons_dir}/scalable/apps)
    set(pngs)
    foreach(size IN ITEMS 16 32 48 64 128 256)
        set(png "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${RUVO_APP_ID}.png")
        ruvo_render_icon(${size} "${png}")
        list(APPEND pngs "${png}")
        install(FILES "${png}" DESTINATION ${icons_dir}/${size}x${size}/apps)
    endforeach()
    add_custom_target(ruvo_icons ALL DEPENDS ${pngs})
endif()
