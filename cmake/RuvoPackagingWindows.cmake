# The Windows packages: a 64-bit NSIS installer of Ruvo's own (data/windows/installer) and a
# portable zip of the same folder, both in build/windows/package as Ruvo-<version>-win64.exe and
# .zip. The installer's script says what it does; the zip alone carries the portable marker, so a
# Ruvo run from it keeps its settings beside itself.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Ruvo)
set(CPACK_PACKAGE_FILE_NAME "Ruvo-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Ruvo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Ruvo)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_VERBATIM_VARIABLES ON)

# CPack takes the installer's script from the first folder of its module path that has one.
set(CPACK_MODULE_PATH "${PROJECT_SOURCE_DIR}/data/windows/installer" ${CMAKE_MODULE_PATH})
set(CPACK_NSIS_MUI_ICON "${RUVO_WINDOWS_ICON}")
set(CPACK_NSIS_MUI_UNIICON "${RUVO_WINDOWS_ICON}")
set(CPACK_NSIS_URL_INFO_ABOUT "${CPACK_PACKAGE_HOMEPAGE_URL}")
# The names of the shortcut and Explorer's entries and the installer's questions (data/windows.cmake).
set(CPACK_RUVO_INSTALLER_WORDS "${RUVO_INSTALLER_WORDS}")
# The script holds Chinese names, written in UTF-8.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -INPUTCHARSET UTF8)

# The zip's portable marker, added only when the zip is packed.
set(CPACK_RUVO_PORTABLE_FOLDER "${PROJECT_SOURCE_DIR}/data/windows/portable")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/data/windows/portable/package-config.cmake")
