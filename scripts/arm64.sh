#!/usr/bin/env bash
# Builds the cipher layer (and the base layer beneath it) with their tests for 64-bit ARM Linux and runs them under qemu-user, to
# show that the DES paths a processor lacks are left out by the build as by the code: only the
# portable path is there, and it passes the same known answers, the strong format's vectors and
# every check that needs no OpenSSL. Prints each stage's time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stage.sh

jobs=${RUVO_JOBS:-$(nproc)}
build=build/arm64

install_tools() {
    # The Debian source of libsodium, and the autotools that make its configure script.
    scripts/install-packages.sh g++-aarch64-linux-gnu qemu-user dpkg-dev autoconf automake \
        libtool libsodium-dev libgtest-dev cmake ninja-build
}

build_sodium() {
    RUVO_JOBS=$jobs scripts/sodium-cross.sh aarch64-linux-gnu
    RUVO_SODIUM_CROSS_PREFIX=$(scripts/sodium-cross.sh aarch64-linux-gnu --print-prefix)
    export RUVO_SODIUM_CROSS_PREFIX
}

build_cipher() {
    cmake -S . -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/arm64/aarch64-linux-gnu.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DRUVO_LAYERS="base;cipher" \
        -DRUVO_BUILD_APP=OFF -DRUVO_BUILD_CLI=OFF >/dev/null
    cmake --build "$build" -j "$jobs"
}

# The x86 rows are not built, and the portable one runs every case.
check_paths() {
    local listed
    listed=$(qemu-aarch64 -L /usr/aarch64-linux-gnu "$build/cipher/tests/ruvo_cipher_tests" \
        --gtest_list_tests)
    if grep -Eq 'avx|sse' <<<"$listed"; then
        echo "an x86 path was built for ARM:" >&2
        grep -E 'avx|sse' <<<"$listed" >&2
        return 1
    fi
    grep -q scalar <<<"$listed"
}

stage "ARM cross tools" install_tools
stage "libsodium for ARM" build_sodium
stage "cipher layer for ARM" build_cipher
stage "DES paths for ARM" check_paths
stage "cipher tests under qemu" ctest --test-dir "$build" -j "$jobs" --output-on-failure
