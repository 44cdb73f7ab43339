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

# --- Reliability: the threaded cipher tests under ThreadSanitizer, then every libFuzzer
# target over its seed corpus for a bounded time (a minute in all; scripts/fuzz.sh 3600 for a
# longer run). The fault-injection tests run in both ctest runs above.
cipher_thread_tests=(ruvo_cipher_bitslice_test ruvo_cipher_des_test ruvo_cipher_container_test
    ruvo_cipher_container_codec_test)
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target "${cipher_thread_tests[@]}"
for test in "${cipher_thread_tests[@]}"; do
    TSAN_OPTIONS=halt_on_error=1 "build/tsan/cipher/tests/$test"
done
# The document flows' reading and writing threads and the batch's two workers; the tests that
# fork a child as another user stay out, as ThreadSanitizer does not follow a fork.
cmake --build --preset tsan -j "$jobs" --target ruvo_documents_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/documents/tests/ruvo_documents_tests \
    --gtest_filter='DocumentBatchTest.*:StreamingTest.*'
scripts/fuzz.sh 60

# --- The Debian package as a user installs it (scripts/package-check.sh says what it checks).
scripts/package-check.sh
