#!/usr/bin/env bash
# Installs what is missing, builds Ruvo and runs every test: the debug build, then the
# unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests
# under ThreadSanitizer, a bounded fuzzing run, and the Debian package built, installed,
# checked and removed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The asan test preset leaves thread-local storage out of the leak scan; tests/sanitizers/lsan.supp
# says why.
ctest --preset asan -j "$jobs"

# --- Reliability: the threaded tests under ThreadSanitizer, then every libFuzzer target over
# its seed corpus for a bounded time (a minute in all; scripts/fuzz.sh 3600 for a longer run).
# The fault-injection tests run in both ctest runs above. The tsan test preset runs the cases
# labelled "threads" (ruvo_add_test's THREADS) and fails when there are none.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
scripts/fuzz.sh 60

# --- The Debian package as a user installs it (scripts/package-check.sh says what it checks).
scripts/package-check.sh
