# The Debian package: what `cmake --install` puts under /usr, with dependencies found by
# dpkg-shlibdeps in the programs themselves.
set(RUVO_PACKAGE_MAINTAINER "The Ruvo developers <ruvo@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruvo)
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
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RUVO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are Chinese; without a CJK font they show as boxes. Qt's own texts (the
# edit boxes' menus) follow the window's language only with Qt's translations installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
