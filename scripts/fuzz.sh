#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each over its seed corpus in fuzz/corpus/<target>/ for a share of the given time.
#   scripts/fuzz.sh [total seconds, default 60] [target ...]
# New inputs found go to build/fuzz/corpus-new/<target>/, crashes to build/fuzz/crashes/;
# the committed seeds are only read. Exits non-zero when a target crashes.
set -euo pipefail
cd "$(dirname "$0")/.."

total=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_decrypt_data fuzz_strong_decrypt fuzz_name_rules fuzz_unscramble_password fuzz_settings_reader)
fi
per_target=$(( total / ${#targets[@]} ))
[ "$per_target" -ge 1 ] || per_target=1

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build/fuzz/crashes
status=0
for target in "${targets[@]}"; do
    new_inputs="build/fuzz/corpus-new/$target"
    mkdir -p "$new_inputs"
    log="build/fuzz/$target.log"
    if build/fuzz/fuzz/"$target" -max_total_time="$per_target" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/crashes/$target-" \
        "$new_inputs" "fuzz/corpus/$target" >"$log" 2>&1; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
        echo "$target: ${runs:-?} executions in ${per_target} s, no crash"
    else
        echo "$target: CRASHED, see $log and build/fuzz/crashes/" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit "$status"
