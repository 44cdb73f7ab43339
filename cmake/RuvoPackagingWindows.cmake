# The Windows packages: a 64-bit NSIS installer and a portable zip of the same folder, both in
# build/windows/package as Ruvo-<version>-win64.exe and .zip. The installer shows the licence,
# installs for the user or, run as an administrator, for every user (the registry hive follows:
# NSIS's SHCTX), makes the Start-menu shortcut, the uninstall entry and Explorer's two entries for
# a file, and its uninstaller removes all of them.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Ruvo)
set(CPACK_PACKAGE_FILE_NAME "Ruvo-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Ruvo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Ruvo)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# The NSIS code below reaches makensis as written here.
set(CPACK_VERBATIM_VARIABLES ON)

set(CPACK_NSIS_PACKAGE_NAME Ruvo)
set(CPACK_NSIS_DISPLAY_NAME "Ruvo ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON "${RUVO_WINDOWS_ICON}")
set(CPACK_NSIS_MUI_UNIICON "${RUVO_WINDOWS_ICON}")
set(CPACK_NSIS_INSTALLED_ICON_NAME ruvo.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "${CPACK_PACKAGE_HOMEPAGE_URL}")
set(CPACK_NSIS_CONTACT "${CPACK_PACKAGE_CONTACT}")
# No "run Ruvo" on the last page: started by the installer, the window would run as the
# administrator, and Windows lets no drop from the user's Explorer reach such a window.
# An older version is removed before a newer one goes in, silently under /S.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The script holds Chinese names, written in UTF-8.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -INPUTCHARSET UTF8)

# The 64-bit Unicode installer; the names of the shortcut and of Explorer's entries
# (data/windows.cmake), in the window's language: English where the installer speaks English,
# Chinese otherwise, as the window does.
string(CONCAT CPACK_NSIS_DEFINES "  Target amd64-unicode\n  !include \"${RUVO_INSTALLER_WORDS}\"\n"
    "  !define RUVO_VENDOR \"${CPACK_PACKAGE_VENDOR}\"\n"
    [=[
  ; English (United States), the installer's English; ${LANG_ENGLISH} is defined only once the
  ; installer's languages are loaded, after this point.
  !define RUVO_LANG_ENGLISH 1033
  Var RuvoStartMenuEntry
  Var RuvoExplorerEncrypt
  Var RuvoExplorerDecrypt
  Function RuvoChooseWords
    StrCpy $RuvoStartMenuEntry "${RUVO_START_MENU_ENTRY_ZH}"
    StrCpy $RuvoExplorerEncrypt "${RUVO_EXPLORER_ENCRYPT_ZH}"
    StrCpy $RuvoExplorerDecrypt "${RUVO_EXPLORER_DECRYPT_ZH}"
    StrCmp $LANGUAGE ${RUVO_LANG_ENGLISH} 0 chosen
      StrCpy $RuvoStartMenuEntry "${RUVO_START_MENU_ENTRY_EN}"
      StrCpy $RuvoExplorerEncrypt "${RUVO_EXPLORER_ENCRYPT_EN}"
      StrCpy $RuvoExplorerDecrypt "${RUVO_EXPLORER_DECRYPT_EN}"
    chosen:
  FunctionEnd
  ; An entry in Explorer's menu for every file, which opens the window on the file.
  !define RUVO_FILE_VERBS "Software\Classes\*\shell"
  !macro RuvoExplorerEntry verb caption option
    WriteRegStr SHCTX "${RUVO_FILE_VERBS}\${verb}" "" "${caption}"
    WriteRegStr SHCTX "${RUVO_FILE_VERBS}\${verb}" "Icon" "$INSTDIR\ruvo.exe"
    WriteRegStr SHCTX "${RUVO_FILE_VERBS}\${verb}\command" "" '"$INSTDIR\ruvo.exe" ${option} "%1"'
  !macroend
]=])

set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS [=[Call RuvoChooseWords]=])
set(CPACK_NSIS_CREATE_ICONS_EXTRA [=[
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\$RuvoStartMenuEntry.lnk" "$INSTDIR\ruvo.exe"
]=])
# The uninstaller may speak another language than the installer did, so it removes both names.
# This is also the uninstaller's last step: the registry keys that held only Ruvo's go too (the
# vendor's, where the installer's Start-menu page keeps its folder, and the one of Explorer's
# verbs for every file when no other program has one there; /ifempty keeps a key with values).
set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[
  Delete "$SMPROGRAMS\$MUI_TEMP\${RUVO_START_MENU_ENTRY_ZH}.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\${RUVO_START_MENU_ENTRY_EN}.lnk"
  DeleteRegKey /ifempty SHCTX "${RUVO_FILE_VERBS}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\*"
  DeleteRegKey /ifempty SHCTX "Software\${RUVO_VENDOR}"
]=])
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  !insertmacro RuvoExplorerEntry Ruvo.Encrypt $RuvoExplorerEncrypt --encrypt
  !insertmacro RuvoExplorerEntry Ruvo.Decrypt $RuvoExplorerDecrypt --decrypt
]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  DeleteRegKey SHCTX "${RUVO_FILE_VERBS}\Ruvo.Encrypt"
  DeleteRegKey SHCTX "${RUVO_FILE_VERBS}\Ruvo.Decrypt"
]=])
