#!/usr/bin/env bash
# Builds Ruvo for Windows on this Debian machine and runs its tests under Wine: installs the
# cross tools, builds the static Qt (or takes it from the cache, scripts/qt-windows.sh), builds
# the Windows programs and tests in build/windows, and runs the tests with ctest through Wine in
# a Wine prefix of the build's own. Prints each stage's time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh

jobs=${RUVO_JOBS:-$(nproc)}
build=build/windows
# Fonts that show Chinese in the window's captions, in place of the Windows fonts it asks for.
wine_font_replacements=(SimSun "Microsoft YaHei" 微软雅黑 宋体)

build_qt() {
    RUVO_QT_WINDOWS_PREFIX=$(RUVO_JOBS=$jobs scripts/qt-windows.sh | tail -n 1)
    export RUVO_QT_WINDOWS_PREFIX
}

build_ruvo() {
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs"
}

# A Wine prefix of the build's own: started once and kept running (wineserver -p) so that ctest
# does not wait for Wine's services at every test.
setup_wine() {
    export WINEPREFIX=$PWD/$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot -i >/dev/null 2>&1
    wineserver -p
    local font
    for font in "${wine_font_replacements[@]}"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ \
            /d "WenQuanYi Micro Hei" /f >/dev/null
    done
}

run_tests() {
    ctest --preset windows -j "$jobs"
}

stage "Windows cross tools" scripts/install-windows-deps.sh
stage "Qt for Windows" build_qt
stage "build for Windows" build_ruvo
stage "Wine prefix" setup_wine
trap 'wineserver -k || true' EXIT
stage "tests under Wine" run_tests
