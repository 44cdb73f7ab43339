# What every package says of Ruvo. The platform's own file chooses the packages and their
# settings: the Debian package on Linux, the installer and the portable zip on Windows.
set(RUVO_PACKAGE_MAINTAINER "The Ruvo developers <ruvo@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_VENDOR "The Ruvo developers")
set(CPACK_PACKAGE_CONTACT "${RUVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/ruvo/ruvo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "encrypt and decrypt documents with a password")
set(CPACK_PACKAGE_DESCRIPTION
    "Ruvo encrypts and decrypts documents with a password. Drop a document on the
window's encrypt or decrypt page and an encrypted or decrypted copy appears
beside it; the command-line tool ruvo-cli does the same for many documents
and whole folders.

The format is DES with a key of at most 56 bits, kept for exchange with people
who already use it; it does not protect secrets from a determined attacker.")
set(CPACK_STRIP_FILES ON)

if(RUVO_FAMILY_WINDOWS)
    include(RuvoPackagingWindows)
else()
    include(RuvoPackagingDebian)
endif()

include(CPack)
