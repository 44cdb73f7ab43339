#!/usr/bin/env bash
# Installs the Debian 12 packages Ruvo needs to build, run and test; skips what is present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    fonts-wqy-microhei qt6ct
    xvfb xauth x11-utils xdotool imagemagick
    libsimpleini-dev libsodium-dev python3-nacl unicode-data bzip2
    libsecret-1-dev gnome-keyring dbus
    clang libclang-rt-14-dev
    strace util-linux e2fsprogs locales
    libacl1-dev libblkid-dev acl exfat-fuse exfatprogs ntfs-3g
    time python3
    dpkg-dev fakeroot file desktop-file-utils appstream lintian librsvg2-bin man-db
    shared-mime-info libglib2.0-bin
)

exec "$(dirname "$0")/install-packages.sh" "${packages[@]}"
