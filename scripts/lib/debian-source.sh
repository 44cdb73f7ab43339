#!/usr/bin/env bash
# Sourced by the Windows build scripts, or run as a command by those outside scripts/ (the
# benchmarks): fetches a Debian source package with `apt-get source`
# through a private apt set-up (its own source list, lists and caches in a work folder), so the
# machine's apt configuration is neither read for sources nor changed.
#
#   fetch_debian_source WORK_DIR PACKAGE VERSION      (sourced)
#   scripts/lib/debian-source.sh WORK_DIR PACKAGE VERSION   (run)
# unpacks PACKAGE=VERSION under WORK_DIR/src once (a stamp file marks it done) and prints the
# unpacked tree's path.

# The suites of Debian 12, whose binary packages the machine has, so their versions are found.
debian_source_lists() {
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main"
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main"
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main"
}

fetch_debian_source() {
    local work=$1 package=$2 version=$3
    local apt_dir=$work/apt
    if [ ! -f "$work/source.stamp" ]; then
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
        debian_source_lists >"$apt_dir/sources.list"
        local private_apt=(
            -o "Dir::Etc::SourceList=$apt_dir/sources.list"
            -o Dir::Etc::SourceParts=/dev/null
            -o "Dir::State::Lists=$apt_dir/lists"
            -o "Dir::Cache=$apt_dir/cache"
            -o APT::Sandbox::User=root
        )
        apt-get "${private_apt[@]}" update -q >&2
        rm -rf "$work/src"
        mkdir -p "$work/src"
        (cd "$work/src" && apt-get "${private_apt[@]}" source -q "$package=$version") >&2
        touch "$work/source.stamp"
    fi
    find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    fetch_debian_source "$@"
fi
