#!/usr/bin/env bash
# Installs what is missing, builds Ruvo and runs every test: the debug build, then the
# unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests
# under ThreadSanitizer, a bounded fuzzing run, the cipher layer on 64-bit ARM under qemu, the
# Debian package built, installed, checked and removed, and the Windows build under Wine. Prints
# each stage's time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stage.sh

stage "packages" scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

build_and_test() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
    ctest --preset "$1" -j "$jobs"
}

stage "debug build and tests" build_and_test debug
# The asan test preset leaves thread-local storage out of the leak scan; tests/sanitizers/lsan.supp
# says why.
stage "AddressSanitizer build and tests" build_and_test asan

# --- Reliability: the threaded tests under ThreadSanitizer, then every libFuzzer target over
# its seed corpus for a bounded time (a minute in all; scripts/fuzz.sh 3600 for a longer run).
# The fault-injection tests run in both ctest runs above. The tsan test preset runs the cases
# labelled "threads" (ruvo_add_test's THREADS) and fails when there are none.
stage "ThreadSanitizer build and tests" build_and_test tsan
stage "fuzzing" scripts/fuzz.sh 60
# The cipher layer built for 64-bit ARM and its tests run under qemu-user: the DES paths a
# processor lacks are left out by the build as by the code (scripts/arm64.sh says what it checks).
stage "ARM under qemu" scripts/arm64.sh

# --- The Debian package as a user installs it (scripts/package-check.sh says what it checks).
stage "Debian package" scripts/package-check.sh

# --- Windows: the cross tools, the static Qt (built once per machine, then cached outside the
# clone), the programs and tests built with all cores and run under Wine, the window's tests on
# an X server of their own, and the installer installed, run and uninstalled
# (scripts/windows.sh says what it checks).
stage "Windows" scripts/windows.sh
