# Read by cpack once per package: the zip gets the folder's marker file beside ruvo.exe, the
# installer does not (an installed Ruvo keeps its settings in the user's profile).
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_INSTALLED_DIRECTORIES "${CPACK_RUVO_PORTABLE_FOLDER}/files;.")
endif()
