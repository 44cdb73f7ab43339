#!/usr/bin/env bash
# A document's whole journey, timed: ruvo-cli encrypting a large document against cp of the
# same file, page cache warm, in alternating rounds of one run; and ruvo-cli's peak resident
# memory for that document. Then, unless told otherwise, a document just under the format's
# 2 GiB limit is encrypted and decrypted with the address space capped, to show that memory
# does not grow with the document. Run on demand (not part of the tests):
#
#   bench/end_to_end.sh [BUILD_DIR] [SIZE_MIB] [ROUNDS]
#
# BUILD_DIR holds a Release build with the command-line tool (default build/release);
# SIZE_MIB is the document's size (default 1024); ROUNDS the rounds of each (default 5).
# RUVO_BENCH_DIR names the folder for the documents (default /var/tmp; it needs about three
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

. bench/common.sh "$build" ruvo-end-to-end

echo "document: $size_mib MiB of random bytes in $work"
head -c $((size_mib * 1024 * 1024)) /dev/urandom >doc.bin
printf 'end-to-end benchmark\n' >password
cat doc.bin >/dev/null

: >cp.times
: >cp_sync.times
: >ruvo.times
for round in $(seq "$rounds"); do
    timed '%e %M' cp doc.bin copy.bin | cut -d' ' -f1 >>cp.times
    rm -f copy.bin
    # cp leaves its copy in the page cache; the atomic copy of ruvo-cli is synced to disk.
    timed '%e %M' sh -c 'cp doc.bin copy.bin && sync copy.bin' | cut -d' ' -f1 >>cp_sync.times
    rm -f copy.bin
    timed '%e %M' "$cli" encrypt -q --password-file password doc.bin >>ruvo.times
    cmp -s -n 8 doc-加密-.bin doc.bin && { echo "copy not encrypted" >&2; exit 1; }
    rm -f doc-加密-.bin
    echo "round $round: cp $(tail -n1 cp.times) s, cp+sync $(tail -n1 cp_sync.times) s," \
        "ruvo-cli $(tail -n1 ruvo.times | cut -d' ' -f1) s"
done

cut -d' ' -f1 ruvo.times >ruvo_s.times
peak_kib=$(cut -d' ' -f2 ruvo.times | sort -n | tail -n1)
echo
echo "$rounds rounds, $size_mib MiB, page cache warm (a busy machine spreads the rounds;"
echo "the best round shows what the machine allows):"
printf '  %-24s %8s %8s\n' "" median best
for what in cp cp_sync ruvo_s; do
    case $what in
        cp) label="cp" ;;
        cp_sync) label="cp, then sync the copy" ;;
        ruvo_s) label="ruvo-cli encrypt" ;;
    esac
    printf '  %-24s %7ss %7ss\n' "$label" "$(median <$what.times)" "$(best <$what.times)"
done
for what in median best; do
    echo "  ruvo-cli / cp, $what: $(ratio "$($what <ruvo_s.times)" "$($what <cp.times)")" \
        "(target at most 2); / cp+sync: $(ratio "$($what <ruvo_s.times)" "$($what <cp_sync.times)")"
done
awk -v k="$peak_kib" 'BEGIN { printf "  ruvo-cli peak RSS: %.1f MiB (target at most 64)\n", k / 1024 }'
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
