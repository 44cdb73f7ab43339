#!/usr/bin/env bash
# Sourced by the scripts that run Windows programs under Wine, or run as a command by those
# outside scripts/ (the benchmarks).
#
#   use_wine_prefix BUILD_DIR                                   (sourced)
#   scripts/lib/wine-prefix.sh BUILD_DIR PROGRAM [ARGUMENT...]   (run: PROGRAM in that prefix)
# exports a Wine prefix of the build's own (BUILD_DIR/wine-prefix, made on first use), boots it
# and keeps its server running (wineserver -p): Wine's services, started by the first program
# otherwise, would hold the caller's output open and make it wait. The caller stops the server
# when done (wineserver -k).
use_wine_prefix() {
    mkdir -p "$1"
    WINEPREFIX=$(realpath "$1")/wine-prefix
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot -i </dev/null >/dev/null 2>&1
    # Fails when the prefix's server is running already, which is as good.
    wineserver -p </dev/null >/dev/null 2>&1 || true
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    use_wine_prefix "$1"
    shift
    exec "$@"
fi
