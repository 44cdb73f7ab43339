#!/usr/bin/env bash
# Builds Ruvo for Windows on this Debian machine and runs its tests under Wine: installs the
# cross tools, builds the static Qt (or takes it from the cache, scripts/qt-windows.sh), sets up
# a Wine prefix of the build's own, builds in build/windows and runs the tests with ctest
# through Wine. Prints each stage's time.
#
# So far: the core libraries and the tests in RUVO_WINDOWS_TESTS (cmake/RuvoTesting.cmake); the
# window and ruvo-cli are still to join.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stage.sh
source scripts/wine-prefix.sh

jobs=${RUVO_JOBS:-$(nproc)}
build=build/windows
# Fonts that show Chinese in the window's captions, in place of the Windows fonts it asks for.
wine_font_replacements=(SimSun "Microsoft YaHei" 微软雅黑 宋体)

build_qt() {
    RUVO_JOBS=$jobs scripts/qt-windows.sh
    RUVO_QT_WINDOWS_PREFIX=$(scripts/qt-windows.sh --print-prefix)
    export RUVO_QT_WINDOWS_PREFIX
}

build_ruvo() {
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs"
}

# The build's own Wine prefix, with fonts that show the window's Chinese captions.
setup_wine() {
    use_wine_prefix "$build"
    local font
    for font in "${wine_font_replacements[@]}"; do
        # Wine reads the font names from the arguments in the locale's encoding.
        LANG=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ \
            /d "WenQuanYi Micro Hei" /f </dev/null >/dev/null 2>&1
    done
}

stage "Windows cross tools" scripts/install-windows-deps.sh
stage "Qt for Windows" build_qt
stage "Wine prefix" setup_wine
trap 'wineserver -k || true' EXIT
stage "build for Windows" build_ruvo
stage "tests under Wine" ctest --preset windows -j "$jobs"
