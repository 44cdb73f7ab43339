#!/usr/bin/env bash
# Builds Ruvo for Windows on this Debian machine and checks it under Wine: installs the cross
# tools, builds the static Qt and libsodium (or takes them from the cache, scripts/qt-windows.sh
# and scripts/sodium-cross.sh), sets up a Wine
# prefix of the build's own and an X server of its own for the window, builds in build/windows,
# runs the tests with ctest through Wine, exchanges documents between the Windows and the Linux
# ruvo-cli (scripts/windows-round-trip.sh), packs the installer and the portable zip into
# build/windows/package and checks the installer (scripts/windows-installer-check.sh). Prints
# each stage's time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stage.sh
source scripts/lib/wine-prefix.sh

jobs=${RUVO_JOBS:-$(nproc)}
build=build/windows
# Seconds a test may run under Wine before ctest stops it: a window test waiting on a dialog box
# nobody answers would hold the run, and Wine now and then hangs at a program's start (the run
# then tries the test once more). The slowest test takes about 14 s here.
test_timeout=90
# The window's tests run on Windows' own platform plugin, the one the static Qt links in.
unset QT_QPA_PLATFORM
# Fonts that show Chinese in the window's captions, in place of the Windows fonts it asks for:
# the Windows font's name, then the one standing in, the same as the Linux build falls back to
# (window_fonts.cpp): the fixed-width one for SimSun's half-width Latin letters.
wine_font_replacements=(
    SimSun "WenQuanYi Micro Hei Mono"
    宋体 "WenQuanYi Micro Hei Mono"
    "Microsoft YaHei" "WenQuanYi Micro Hei"
    微软雅黑 "WenQuanYi Micro Hei"
)

build_qt() {
    RUVO_JOBS=$jobs scripts/qt-windows.sh
    RUVO_QT_WINDOWS_PREFIX=$(scripts/qt-windows.sh --print-prefix)
    export RUVO_QT_WINDOWS_PREFIX
}

build_sodium() {
    RUVO_JOBS=$jobs scripts/sodium-cross.sh x86_64-w64-mingw32
    RUVO_SODIUM_CROSS_PREFIX=$(scripts/sodium-cross.sh x86_64-w64-mingw32 --print-prefix)
    export RUVO_SODIUM_CROSS_PREFIX
}

build_ruvo() {
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs"
}

# The build's own Wine prefix, with fonts that show the window's Chinese captions.
setup_wine() {
    use_wine_prefix "$build"
    local i
    for ((i = 0; i < ${#wine_font_replacements[@]}; i += 2)); do
        # Wine reads the font names from the arguments in the locale's encoding.
        LANG=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' \
            /v "${wine_font_replacements[i]}" /t REG_SZ /d "${wine_font_replacements[i + 1]}" /f \
            </dev/null >/dev/null 2>&1
    done
}

# An X server of this run's own for Wine's windows, on a display number it chooses itself.
xvfb_pid=
start_display() {
    local display_file=$build/xvfb-display
    mkdir -p "$build"
    rm -f "$display_file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" </dev/null \
        >/dev/null 2>&1 &
    xvfb_pid=$!
    local waited=0
    until [ -s "$display_file" ]; do
        [ "$waited" -lt 100 ] || { echo "Xvfb did not start" >&2; return 1; }
        sleep 0.1
        waited=$((waited + 1))
    done
    DISPLAY=:$(cat "$display_file")
    export DISPLAY
}

stop_wine_and_display() {
    [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}

package_ruvo() {
    rm -f "$build"/package/Ruvo-*-win64.{exe,zip}
    cpack --preset windows
}

# The Linux ruvo-cli the Windows one exchanges documents with: scripts/test.sh's debug build has
# it already; run alone, this script builds that one program.
round_trip() {
    local linux_cli=build/debug/cli/ruvo-cli
    if [ ! -x "$linux_cli" ]; then
        cmake --preset debug >/dev/null
        cmake --build --preset debug -j "$jobs" --target ruvo-cli
    fi
    scripts/windows-round-trip.sh "$build/cli/ruvo-cli.exe" "$linux_cli"
}

check_installer() {
    local installers=("$build"/package/Ruvo-*-win64.exe)
    scripts/windows-installer-check.sh "${installers[0]}"
}

# The Linux build's packages too: the host Qt's CMake files the cross build reads, and the
# Linux ruvo-cli of the round trip.
install_tools() {
    scripts/install-deps.sh
    scripts/install-windows-deps.sh
}

stage "Windows cross tools" install_tools
stage "Qt for Windows" build_qt
stage "libsodium for Windows" build_sodium
trap stop_wine_and_display EXIT
stage "X server" start_display
stage "Wine prefix" setup_wine
stage "build for Windows" build_ruvo
# A test that failed or hung is run once more: now and then a program hangs while Wine starts
# it (a test that passes alone in a tenth of a second was once stopped at the timeout). A fault
# that shows on every run still fails the stage.
stage "tests under Wine" ctest --preset windows -j "$jobs" --timeout "$test_timeout" \
    --repeat until-pass:2
stage "round trip with Linux" round_trip
stage "installer and zip" package_ruvo
stage "installer under Wine" check_installer
