# Sourced by the scripts that run Windows programs under Wine.
#
#   use_wine_prefix BUILD_DIR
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
