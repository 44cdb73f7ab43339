#!/usr/bin/env bash
# A document's whole journey, timed: ruvo-cli encrypting and decrypting a large document, each
# with and without --delete (the copy read back and checked before the document goes), against
# cp of the same file with and without a sync, page cache warm, in alternating rounds of one
# run; ruvo-cli's processor time and peak resident memory for each. Then, unless told
# otherwise, a document just under the format's 2 GiB limit is encrypted and decrypted with the
# address space capped, to show that memory does not grow with the document. Run on demand (not
# part of the tests):
#
#   bench/end_to_end.sh [BUILD_DIR] [SIZE_MIB] [ROUNDS]
#
# BUILD_DIR holds a Release build with the command-line tool (default build/release);
# SIZE_MIB is the document's size (default 1024); ROUNDS the rounds of each (default 5).
# RUVO_BENCH_DIR names the folder for the documents (default /var/tmp; it needs about six
# times the document's size, and five GiB more for the limit check unless
# RUVO_BENCH_SKIP_LIMIT=1). Needs /usr/bin/time (Debian package `time`).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
size_mib=${2:-1024}
rounds=${3:-5}
# The whole address space the tool may map while handling a document near the format's limit.
address_space_limit_mib=256
# Data length of the largest document the format holds: its container is 2^31 - 8 bytes.
largest_document=$((2147483647 - 7 - 4))
# Each run's measure against cp, then sync, in the same round: the most each may take.
delete_target=1.5

. bench/common.sh "$build" ruvo-end-to-end

echo "document: $size_mib MiB of random bytes in $work"
head -c $((size_mib * 1024 * 1024)) /dev/urandom >doc.bin
printf 'end-to-end benchmark\n' >password
cat doc.bin >/dev/null

# The rows, in the order each round runs them: times file, label.
rows=(
    "cp|cp"
    "cp_sync|cp, then sync the copy"
    "encrypt|encrypt"
    "encrypt_delete|encrypt --delete"
    "decrypt|decrypt"
    "decrypt_delete|decrypt --delete"
)
for row in "${rows[@]}"; do
    : >"${row%%|*}.times"
done

# On a virtual machine whose host takes back memory left free, memory first touched after a
# while costs dearly: a GiB written into the page cache then takes two to four times its usual
# system time, cp's too. Which row met such memory depended on what ran before it (encrypt
# --delete came after two new files and no deletion, and took 3 to 4.4 s in every round where
# cp, then sync, took 0.8 to 1 s). So that every row starts alike, each timed run follows twice
# the document's size of page cache just freed: with once its size, one row or another was
# still slowed in most rounds.
free_page_cache() {
    head -c $((2 * size_mib * 1024 * 1024)) /dev/zero >freed.bin
    rm -f freed.bin
}

# Times one command into its row's file as "seconds peak-KiB user-seconds system-seconds".
run() {
    local times=$1
    shift
    free_page_cache
    timed '%e %M %U %S' "$@" >>"$times.times"
}

# The document --delete removes, made before the timed run; the run must leave its copy and
# remove the document.
deleted_run() {
    local times=$1 document=$2 copy=$3 operation=$4
    run "$times" "$cli" "$operation" -q --delete --password-file password "$document"
    if [ -e "$document" ] || [ ! -e "$copy" ]; then
        echo "$operation --delete: the document stayed or no copy was made" >&2
        exit 1
    fi
}

for round in $(seq "$rounds"); do
    run cp cp doc.bin copy.bin
    rm -f copy.bin
    # cp leaves its copy in the page cache; the atomic copy of ruvo-cli is synced to disk.
    run cp_sync sh -c 'cp doc.bin copy.bin && sync copy.bin'
    rm -f copy.bin

    run encrypt "$cli" encrypt -q --password-file password doc.bin
    cmp -s -n 8 doc-加密-.bin doc.bin && { echo "copy not encrypted" >&2; exit 1; }
    # The document is written out before the timed run, as a document that is not brand new
    # is: otherwise its own write-back, started by cp, is timed with ruvo-cli's sync.
    cp doc.bin gone.bin && sync gone.bin
    deleted_run encrypt_delete gone.bin gone-加密-.bin encrypt
    cmp -s gone-加密-.bin doc-加密-.bin || { echo "encrypt --delete: other copy" >&2; exit 1; }

    run decrypt "$cli" decrypt -q --password-file password doc-加密-.bin
    cmp -s doc_解密_.bin doc.bin || { echo "decrypted copy differs" >&2; exit 1; }
    rm -f doc_解密_.bin doc-加密-.bin
    deleted_run decrypt_delete gone-加密-.bin gone_解密_.bin decrypt
    cmp -s gone_解密_.bin doc.bin || { echo "decrypt --delete: copy differs" >&2; exit 1; }
    rm -f gone_解密_.bin

    line="round $round:"
    for row in "${rows[@]}"; do
        line="$line ${row#*|} $(tail -n1 "${row%%|*}.times" | cut -d' ' -f1) s,"
    done
    echo "${line%,}"
done

# Seconds of a row, one round a line.
seconds() {
    cut -d' ' -f1 "$1.times"
}

# Processor seconds of a row (user and system), one round a line: on a busy machine they show
# what a run costs where its seconds show the share of the processors it got.
cpu_seconds() {
    awk '{ printf "%.2f\n", $3 + $4 }' "$1.times"
}

# Each round's time of a row over that round's cp + sync: pairing the rounds keeps the measure
# of a run on a machine whose speed drifts.
round_ratios() {
    paste -d' ' <(seconds "$1") <(seconds cp_sync) | awk '{ printf "%.3f\n", $1 / $2 }'
}

echo
echo "$rounds rounds, $size_mib MiB, page cache warm (a busy machine spreads the rounds;"
echo "the best round shows what the machine allows). Against cp + sync: the median of the"
echo "rounds' own ratios, and the best; processor seconds (user + system), median:"
printf '  %-24s %8s %8s %10s %8s %8s %10s\n' "" median best "/ cp+sync" best cpu "peak RSS"
for row in "${rows[@]}"; do
    times=${row%%|*}
    peak_kib=$(cut -d' ' -f2 "$times.times" | sort -n | tail -n1)
    printf '  %-24s %7.2fs %7.2fs %10.2f %8.2f %7.2fs %7.1f MiB\n' "${row#*|}" \
        "$(seconds "$times" | median)" "$(seconds "$times" | best)" \
        "$(round_ratios "$times" | median)" "$(round_ratios "$times" | best)" \
        "$(cpu_seconds "$times" | median)" \
        "$(awk -v k="$peak_kib" 'BEGIN { print k / 1024 }')"
done
echo "  targets: encrypt at most 2 x cp; each ruvo-cli row at most $delete_target x cp + sync;"
echo "  peak RSS at most 64 MiB"
echo "  encrypt / cp, median: $(ratio "$(seconds encrypt | median)" "$(seconds cp | median)")"
rm -f doc.bin

if [ "${RUVO_BENCH_SKIP_LIMIT:-0}" = 1 ]; then
    exit 0
fi
echo
echo "largest document the format holds ($largest_document bytes)," \
    "address space capped at $address_space_limit_mib MiB:"
head -c "$largest_document" /dev/urandom >large.bin
limit=$((address_space_limit_mib * 1024 * 1024))
for step in "encrypt large.bin" "decrypt large-加密-.bin"; do
    # shellcheck disable=SC2086
    if ! prlimit --as="$limit" /usr/bin/time -f "  $step: %e s, peak RSS %M KiB" \
        "$cli" $step -q --password-file password; then
        echo "  $step failed under the cap" >&2
        exit 1
    fi
done
cmp large.bin large_解密_.bin && echo "  round trip byte-equal"
