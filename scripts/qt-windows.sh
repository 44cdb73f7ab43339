#!/usr/bin/env bash
# Builds the static Qt that the Windows programs link: Debian's own qt6-base source, fetched with
# `apt-get source` through a private apt set-up (the machine's apt configuration is left as it
# is), patched with scripts/qt-windows/*.patch and cross-compiled with mingw-w64. The host tools
# (moc, rcc, uic) are Debian's, which is why the source is the version of qt6-base-dev-tools.
#
# The result goes to a cache outside the clone, one folder per Qt version and set of patches
# and build options, so later runs (and other clones) on the machine reuse it:
#   ${RUVO_WINDOWS_CACHE:-~/.cache/ruvo-windows}/qt-<version>-<key>
# A folder is used only once its build finished (the stamp file); an interrupted build goes on
# where it stopped. Prints the prefix on its last line.
#
# Usage: scripts/qt-windows.sh [--print-prefix]   (RUVO_JOBS sets the parallel jobs)
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/.."
source_dir=$PWD

toolchain=$source_dir/cmake/windows/mingw-w64-x86_64.cmake
patch_dir=$source_dir/scripts/qt-windows
cache_root=${RUVO_WINDOWS_CACHE:-$HOME/.cache/ruvo-windows}
jobs=${RUVO_JOBS:-$(nproc)}
complete_stamp=.ruvo-complete

# Only the modules the window, the command-line tool and their tests use. Wintab's headers are
# not in Debian's source (removed as non-free), hence no tablet events; the window needs none.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_gui=ON
    -DFEATURE_widgets=ON
    -DFEATURE_concurrent=ON
    -DFEATURE_testlib=ON
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_androiddeployqt=OFF
)

host_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev-tools
}

# The cache key: what decides the built Qt besides its version.
build_key() {
    {
        printf '%s\n' "${qt_options[@]}"
        cat "$toolchain" "$patch_dir"/*.patch
    } | sha256sum | cut -c1-12
}

source scripts/lib/stage.sh
source scripts/lib/debian-source.sh

fetch_source() {
    fetch_debian_source "$work" qt6-base "$version" >/dev/null
}

apply_patches() {
    [ -f "$work/patched.stamp" ] && return 0
    local tree
    tree=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
    local patch
    for patch in "$patch_dir"/*.patch; do
        echo "applying $(basename "$patch")"
        patch -d "$tree" -p1 --forward --batch <"$patch"
    done
    touch "$work/patched.stamp"
}

configure_qt() {
    local tree
    tree=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
    cmake -G Ninja -S "$tree" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${qt_options[@]}"
}

build_qt() {
    cmake --build "$work/build" -j "$jobs"
}

install_qt() {
    rm -rf "$prefix"
    cmake --install "$work/build"
    # The toolchain the Qt was built with goes with it: the Windows build of Ruvo chains it.
    touch "$prefix/$complete_stamp"
}

version=$(host_version)
key=$(build_key)
prefix=$cache_root/qt-${version}-${key}
work=$cache_root/work-${version}-${key}

if [ "${1:-}" = --print-prefix ]; then
    echo "$prefix"
    exit 0
fi

if [ -f "$prefix/$complete_stamp" ]; then
    echo "Static Qt for Windows is in the cache."
else
    total_start=$SECONDS
    mkdir -p "$work"
    stage "fetch qt6-base $version" fetch_source
    stage "patch" apply_patches
    stage "configure" configure_qt
    stage "build ($jobs jobs)" build_qt
    stage "install" install_qt
    rm -rf "$work"
    echo "== Qt for Windows built in $((SECONDS - total_start)) s"
fi
echo "$prefix"
