#!/usr/bin/env bash
# A batch of small documents, timed: `ruvo-cli encrypt --recursive` over a generated folder of
# many documents of 4 to 64 KiB, against copying the folder with `cp -r` and syncing every
# copied file, in alternating rounds of one run, page cache warm. Two folders are measured in
# the same rounds, one twice the size of the other, to show whether the cost grows with the
# work alone.
# Minor page faults per document come from the tool's own count. Run on demand (not part of
# the tests):
#
#   bench/batch.sh [BUILD_DIR] [DOCUMENTS] [ROUNDS]
#
# BUILD_DIR holds a Release build with the command-line tool (default build/release);
# DOCUMENTS is the smaller folder's count (default 2000; the larger holds twice as many);
# ROUNDS the rounds of each (default 5). RUVO_BENCH_DIR names the folder for the documents
# (default /var/tmp; about 0.5 GiB). Needs /usr/bin/time (Debian package `time`).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
documents=${2:-2000}
rounds=${3:-5}
smallest_kib=4
largest_kib=64

. bench/common.sh "$build" ruvo-batch

remove_copies() {
    find "$1" -name '*-加密-*' -delete
}

printf 'batch benchmark\n' >password
small=$documents
large=$((documents * 2))
for count in "$small" "$large"; do
    make_folder "docs$count" "$count" "$smallest_kib" "$largest_kib"
    du -sh "docs$count" | awk -v n="$count" '{ print n " documents, " $1 }'
    cat $(find "docs$count" -type f) >/dev/null
    : >"cp$count.times"
    : >"ruvo$count.times"
done
# Each round times all four commands, so that the growth from one folder to the other is
# measured under the same load as the comparison with cp.
for round in $(seq "$rounds"); do
    for count in "$small" "$large"; do
        rm -rf copy
        timed '%e %R' sh -c "cp -r docs$count copy && find copy -type f -exec sync {} +" \
            | cut -d' ' -f1 >>"cp$count.times"
        rm -rf copy
        timed '%e %R' "$cli" encrypt -q --recursive --password-file password "docs$count" \
            >>"ruvo$count.times"
        copies=$(find "docs$count" -name '*-加密-*' | wc -l)
        [ "$copies" -eq "$count" ] || { echo "$copies copies of $count documents" >&2; exit 1; }
        remove_copies "docs$count"
        echo "  round $round, $count documents: cp -r + sync $(tail -n1 "cp$count.times") s," \
            "ruvo-cli $(tail -n1 "ruvo$count.times" | cut -d' ' -f1) s"
    done
done

echo
echo "medians of $rounds rounds, page cache warm:"
for count in "$small" "$large"; do
    cp_s=$(median <"cp$count.times")
    ruvo_s=$(cut -d' ' -f1 "ruvo$count.times" | median)
    faults=$(cut -d' ' -f2 "ruvo$count.times" | median)
    echo "  $count documents: cp -r + sync ${cp_s} s, ruvo-cli ${ruvo_s} s," \
        "ratio $(ratio "$ruvo_s" "$cp_s") (target at most 3);" \
        "minor faults per document $(ratio "$faults" "$count") (target at most 64)"
done
echo "  growth, ruvo-cli $large / $small documents:" \
    "$(ratio "$(cut -d' ' -f1 "ruvo$large.times" | median)" \
        "$(cut -d' ' -f1 "ruvo$small.times" | median)") (target at most 2.3)"
