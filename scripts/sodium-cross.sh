#!/usr/bin/env bash
# Builds a static libsodium for a cross build: Debian's own libsodium source (the version of the
# machine's libsodium-dev), fetched with `apt-get source` through a private apt set-up and
# cross-compiled for HOST into the same cache as the Windows build's static Qt:
#   ${RUVO_WINDOWS_CACHE:-~/.cache/ruvo-windows}/sodium-<host>-<version>-<key>
# A folder is used only once its build finished (the stamp file). Prints the prefix on its last
# line. About a minute and a half on two cores.
#
# Usage: scripts/sodium-cross.sh HOST [--print-prefix]   (RUVO_JOBS sets the parallel jobs)
#   HOST: x86_64-w64-mingw32 (the Windows build) or aarch64-linux-gnu (scripts/arm64.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

cache_root=${RUVO_WINDOWS_CACHE:-$HOME/.cache/ruvo-windows}
jobs=${RUVO_JOBS:-$(nproc)}
complete_stamp=.ruvo-complete
host=${1:?usage: scripts/sodium-cross.sh HOST [--print-prefix]}
shift

case $host in
    # The posix thread model's compiler, as the Windows build's. libsodium leaves out its AVX2
    # and AVX-512 code unless the compiler may emit XSAVE, which its processor checks need; the
    # code itself is still chosen at run time.
    x86_64-w64-mingw32) compiler=$host-gcc-posix cflags="-O2 -mxsave" ;;
    aarch64-linux-gnu) compiler=$host-gcc cflags="-O2" ;;
    *) echo "scripts/sodium-cross.sh: no settings for $host" >&2; exit 2 ;;
esac
configure_options=(
    --host="$host" --disable-shared --enable-static --disable-dependency-tracking
    CC="$compiler" CFLAGS="$cflags"
)

host_version() {
    dpkg-query -W -f='${Version}' libsodium-dev
}

build_key() {
    printf '%s\n' "${configure_options[@]}" | sha256sum | cut -c1-12
}

source scripts/lib/stage.sh
source scripts/lib/debian-source.sh

fetch_source() {
    fetch_debian_source "$work" libsodium "$version" >/dev/null
}

build_sodium() {
    local tree
    tree=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'libsodium-*')
    # Debian's source carries configure.ac, not the script made from it.
    [ -x "$tree/configure" ] || (cd "$tree" && autoreconf -fi >/dev/null 2>&1)
    rm -rf "$work/build"
    mkdir -p "$work/build"
    (cd "$work/build" && "$tree/configure" --prefix="$prefix" "${configure_options[@]}" >/dev/null &&
        make -j "$jobs" >/dev/null)
}

install_sodium() {
    rm -rf "$prefix"
    make -C "$work/build" install >/dev/null
    touch "$prefix/$complete_stamp"
}

version=$(host_version)
key=$(build_key)
prefix=$cache_root/sodium-${host}-${version}-${key}
work=$cache_root/sodium-work-${host}-${version}-${key}

if [ "${1:-}" = --print-prefix ]; then
    echo "$prefix"
    exit 0
fi

if [ -f "$prefix/$complete_stamp" ]; then
    echo "Static libsodium for $host is in the cache."
else
    total_start=$SECONDS
    mkdir -p "$work"
    stage "fetch libsodium $version" fetch_source
    stage "configure and build ($jobs jobs)" build_sodium
    stage "install" install_sodium
    rm -rf "$work"
    echo "== libsodium for $host built in $((SECONDS - total_start)) s"
fi
echo "$prefix"
