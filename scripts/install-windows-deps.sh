#!/usr/bin/env bash
# Installs the Debian 12 packages that build Ruvo for Windows and test it under Wine: the
# mingw-w64 cross compiler (the posix thread model, which std::thread needs), Wine, NSIS for the
# installer (with icoutils for its icon and groff for the manual pages as text documents), the
# host Qt tools the cross-built Qt runs at build time, dpkg-dev for `apt-get source` (and the
# autotools that make libsodium's configure script), and the
# font and X server the window's tests show Chinese with; unzip and procps for the installer
# check (the zip's contents, the running program it finds), time for the end-to-end bench rows.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools
    wine wine64
    nsis zip icoutils librsvg2-bin groff
    qt6-base-dev-tools qt6-tools-dev-tools qt6-l10n-tools
    dpkg-dev cmake ninja-build autoconf automake libtool
    fonts-wqy-microhei xvfb xauth imagemagick
    unzip procps time
)
exec "$(dirname "$0")/install-packages.sh" "${packages[@]}"
