#!/usr/bin/env bash
# A document's whole journey, timed: ruvo-cli encrypting and decrypting a large document in both
# formats, each with and without --delete (the copy read back and checked before the document
# goes), and verifying the strong copy, against cp of the same file with and without a sync (and
# a sync and the removal of a file of the same size, as --delete removes the document), page
# cache warm, in alternating rounds of one run; where they are installed, age, 7-Zip (AES-256)
# and gpg (symmetric, AES256) encrypt and decrypt the same document in the same rounds, for
# comparison. ruvo-cli's processor time and peak resident memory for each. Then the memory of a
# strong encryption and decryption over time (the key derivation's, and what stays once it is
# done); a batch of small documents in the strong format against the same batch in the exchange
# format; and, unless told otherwise, a document just under the exchange format's 2 GiB limit
# encrypted and decrypted with the address space capped, to show that memory does not grow with
# the document. Run on demand (not part of the tests):
#
#   bench/end_to_end.sh [BUILD_DIR] [SIZE_MIB] [ROUNDS]
#
# BUILD_DIR holds a Release build with the command-line tool (default build/release);
# SIZE_MIB is the document's size (default 1024); ROUNDS the rounds of each (default 5).
# RUVO_BENCH_DIR names the folder for the documents (default /var/tmp; it needs about six
# times the document's size, and five GiB more for the limit check unless
# RUVO_BENCH_SKIP_LIMIT=1). RUVO_BENCH_SMALL_DOCUMENTS is the batch's count (default 2000; 0
# leaves the batch out). Needs /usr/bin/time (Debian package `time`) and python3; age, 7z and
# gpg are optional, each row left out where its tool is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
size_mib=${2:-1024}
rounds=${3:-5}
small_documents=${RUVO_BENCH_SMALL_DOCUMENTS:-2000}
# The whole address space the tool may map while handling a document near the format's limit.
address_space_limit_mib=256
# Data length of the largest document the exchange format holds: its container is 2^31 - 8
# bytes.
largest_document=$((2147483647 - 7 - 4))
# The strong format's key derivation: 256 MiB of memory; the most a strong run may hold beside
# it, and once it is done.
derivation_mib=256
beside_derivation_mib=64
# A fall of resident memory this large, after its highest point, is the derivation's memory
# given back.
derivation_release_mib=128
# A strong file starts with these bytes.
strong_magic='89 52 55 56 4f 0d 0a 1a'

. bench/common.sh "$build" ruvo-end-to-end

help=$("$cli" --help 2>&1 || true)
if ! grep -q -- --strong <<<"$help"; then
    echo "$cli has no --strong; build one that has" >&2
    exit 2
fi

echo "document: $size_mib MiB of random bytes in $work"
head -c $((size_mib * 1024 * 1024)) /dev/urandom >doc.bin
printf 'end-to-end benchmark\n' >password
password_text=$(head -n1 password)
cat doc.bin >/dev/null

# The rows, in the order each round runs them: times file|label|the row it is measured
# against|the most that measure may be ("-": none). The exchange format's rows are held to
# cp, then sync, as before; the strong format's --delete to cp, sync and rm, which does the
# same work (a new file, a removed one); other tools' rows have no target.
rows=(
    "cp|cp|-|-"
    "cp_sync|cp, then sync the copy|-|-"
    "cp_sync_rm|cp, sync, rm a same-size file|-|-"
    "encrypt|encrypt|cp_sync|1.5"
    "encrypt_delete|encrypt --delete|cp_sync|1.5"
    "decrypt|decrypt|cp_sync|1.5"
    "decrypt_delete|decrypt --delete|cp_sync|1.5"
    "strong_encrypt|encrypt --strong|cp_sync|1.0"
    "strong_verify|verify (strong)|cp_sync|-"
    "strong_decrypt|decrypt (strong)|cp_sync|1.0"
    "strong_encrypt_delete|encrypt --strong --delete|cp_sync_rm|1.5"
    "strong_decrypt_delete|decrypt --delete (strong)|cp_sync_rm|-"
)

# Other tools, where installed: each encrypts without compression (Ruvo has none, and random
# bytes do not compress), with a password, and syncs what it wrote, as ruvo-cli does.
others=()
if command -v age >/dev/null; then
    others+=(age)
    rows+=("age_encrypt|age -p, then sync|cp_sync|-" "age_decrypt|age -d, then sync|cp_sync|-")
    # age takes a password only from a terminal: a pseudo-terminal answers its prompts.
    cat >answer_prompts.py <<'PY'
import os, pty, sys
password = open(sys.argv[1], "rb").read().split(b"\n")[0]
pid, terminal = pty.fork()
if pid == 0:
    os.execvp(sys.argv[2], sys.argv[2:])
said, answered = b"", 0
while True:
    try:
        piece = os.read(terminal, 4096)
    except OSError:
        break
    if not piece:
        break
    said += piece
    if said.rstrip().endswith(b":") and said.lower().count(b"passphrase") > answered:
        answered += 1
        os.write(terminal, password + b"\n")
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
PY
fi
if command -v 7z >/dev/null; then
    others+=(7z)
    rows+=("7z_encrypt|7z a -p -mhe (AES-256), sync|cp_sync|-"
        "7z_decrypt|7z x -p, then sync|cp_sync|-")
fi
if command -v gpg >/dev/null; then
    others+=(gpg)
    rows+=("gpg_encrypt|gpg --symmetric (AES256), sync|cp_sync|-"
        "gpg_decrypt|gpg --decrypt, then sync|cp_sync|-")
    export GNUPGHOME="$work/gnupg"
    mkdir -m 700 "$GNUPGHOME"
    bench_cleanup='gpgconf --kill gpg-agent 2>/dev/null || true'
fi
echo "other tools: ${others[*]:-none installed}"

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

# A file of the document's size and content, written out before the timed run, as a document
# that is not brand new is: otherwise its own write-back, started by cp, is timed with the sync
# of the run.
written_out() {
    cp doc.bin "$1" && sync "$1"
}

# The document --delete removes, made before the timed run; the run must leave its copy and
# remove the document.
deleted_run() {
    local times=$1 document=$2 copy=$3
    shift 3
    run "$times" "$cli" "$@" -q --delete --password-file password "$document"
    if [ -e "$document" ] || [ ! -e "$copy" ]; then
        echo "$* --delete: the document stayed or no copy was made" >&2
        exit 1
    fi
}

same_as_document() {
    cmp -s "$1" doc.bin || { echo "$2: the copy differs from the document" >&2; exit 1; }
}

is_strong() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -s ' ' | sed 's/^ //')" = "$strong_magic" ] ||
        { echo "$1 is not in the strong format" >&2; exit 1; }
}

exchange_rows() {
    run encrypt "$cli" encrypt -q --password-file password doc.bin
    cmp -s -n 8 doc-加密-.bin doc.bin && { echo "copy not encrypted" >&2; exit 1; }
    written_out gone.bin
    deleted_run encrypt_delete gone.bin gone-加密-.bin encrypt
    cmp -s gone-加密-.bin doc-加密-.bin || { echo "encrypt --delete: other copy" >&2; exit 1; }

    run decrypt "$cli" decrypt -q --password-file password doc-加密-.bin
    same_as_document doc_解密_.bin decrypt
    rm -f doc_解密_.bin doc-加密-.bin
    deleted_run decrypt_delete gone-加密-.bin gone_解密_.bin decrypt
    same_as_document gone_解密_.bin "decrypt --delete"
    rm -f gone_解密_.bin
}

strong_rows() {
    run strong_encrypt "$cli" encrypt --strong -q --password-file password doc.bin
    is_strong doc-加密-.bin
    run strong_verify "$cli" verify -q --password-file password doc-加密-.bin
    run strong_decrypt "$cli" decrypt -q --password-file password doc-加密-.bin
    same_as_document doc_解密_.bin "decrypt (strong)"
    rm -f doc_解密_.bin doc-加密-.bin

    written_out gone.bin
    deleted_run strong_encrypt_delete gone.bin gone-加密-.bin encrypt --strong
    is_strong gone-加密-.bin
    deleted_run strong_decrypt_delete gone-加密-.bin gone_解密_.bin decrypt
    same_as_document gone_解密_.bin "decrypt --delete (strong)"
    rm -f gone_解密_.bin
}

other_rows() {
    local tool
    for tool in ${others[@]+"${others[@]}"}; do
        case $tool in
        age)
            run age_encrypt sh -c 'python3 answer_prompts.py password age -p -o doc.age doc.bin &&
                sync doc.age'
            run age_decrypt sh -c 'python3 answer_prompts.py password age -d -o age.out doc.age &&
                sync age.out'
            same_as_document age.out age
            rm -f doc.age age.out
            ;;
        7z)
            # -mx=0 stores without compression; the archive's headers are encrypted too (-mhe).
            # The password is the inner shell's first argument.
            # shellcheck disable=SC2016
            run 7z_encrypt sh -c '7z a -bd -bso0 -bsp0 -mx=0 -mhe=on -p"$1" doc.7z doc.bin &&
                sync doc.7z' sh "$password_text"
            # shellcheck disable=SC2016
            run 7z_decrypt sh -c '7z x -bd -bso0 -bsp0 -y -p"$1" -o7z.out doc.7z &&
                sync 7z.out/doc.bin' sh "$password_text"
            same_as_document 7z.out/doc.bin 7-Zip
            rm -rf doc.7z 7z.out
            ;;
        gpg)
            # No cached key: each run derives its key from the password, as ruvo-cli does.
            local gpg_options=(--batch --yes --quiet --pinentry-mode loopback
                --passphrase-file password --no-symkey-cache)
            run gpg_encrypt sh -c '"$@" && sync doc.gpg' sh gpg "${gpg_options[@]}" \
                --symmetric --cipher-algo AES256 --compress-algo none -o doc.gpg doc.bin
            run gpg_decrypt sh -c '"$@" && sync gpg.out' sh gpg "${gpg_options[@]}" \
                -o gpg.out --decrypt doc.gpg
            same_as_document gpg.out gpg
            rm -f doc.gpg gpg.out
            ;;
        esac
    done
}

for round in $(seq "$rounds"); do
    run cp cp doc.bin copy.bin
    rm -f copy.bin
    # cp leaves its copy in the page cache; the atomic copy of ruvo-cli is synced to disk.
    run cp_sync sh -c 'cp doc.bin copy.bin && sync copy.bin'
    rm -f copy.bin
    written_out gone.bin
    run cp_sync_rm sh -c 'cp doc.bin copy.bin && sync copy.bin && rm gone.bin'
    rm -f copy.bin

    exchange_rows
    strong_rows
    other_rows

    line="round $round:"
    for row in "${rows[@]}"; do
        IFS='|' read -r times label _ <<<"$row"
        line="$line $label $(tail -n1 "$times.times" | cut -d' ' -f1) s,"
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

# Each round's time of a row over that round's time of another: pairing the rounds keeps the
# measure of a run on a machine whose speed drifts.
round_ratios() {
    paste -d' ' <(seconds "$1") <(seconds "$2") | awk '{ printf "%.3f\n", $1 / $2 }'
}

# The median of the rounds' own ratios of a row over another, to two places.
median_ratio() {
    printf '%.2f' "$(round_ratios "$1" "$2" | median)"
}

echo
echo "$rounds rounds, $size_mib MiB, page cache warm (a busy machine spreads the rounds;"
echo "the best round shows what the machine allows). Against the row named: the median of the"
echo "rounds' own ratios, the best, and the most allowed; processor seconds (user + system),"
echo "median; the highest peak resident memory:"
printf '  %-32s %8s %8s  %-11s %6s %6s %6s %8s %10s\n' "" median best against ratio best most \
    cpu "peak RSS"
missed=0
for row in "${rows[@]}"; do
    IFS='|' read -r times label against most <<<"$row"
    peak_kib=$(cut -d' ' -f2 "$times.times" | sort -n | tail -n1)
    if [ "$against" = - ]; then
        measure="-" best_measure="-"
    else
        measure=$(median_ratio "$times" "$against")
        best_measure=$(printf '%.2f' "$(round_ratios "$times" "$against" | best)")
        if [ "$most" != - ] && awk -v m="$measure" -v t="$most" 'BEGIN { exit !(m > t) }'; then
            most="$most (!)"
            missed=$((missed + 1))
        fi
    fi
    printf '  %-32s %7.2fs %7.2fs  %-11s %6s %6s %6s %7.2fs %6.1f MiB\n' "$label" \
        "$(seconds "$times" | median)" "$(seconds "$times" | best)" \
        "$against" "$measure" "$best_measure" "$most" \
        "$(cpu_seconds "$times" | median)" \
        "$(awk -v k="$peak_kib" 'BEGIN { print k / 1024 }')"
done
echo "  (!) marks a median above the most allowed: $missed row(s)"
echo "  also: encrypt at most 2 x cp; peak RSS of the exchange format at most 64 MiB, of the"
echo "  strong format at most $((derivation_mib + beside_derivation_mib)) MiB"
echo "  encrypt / cp, median: $(ratio "$(seconds encrypt | median)" "$(seconds cp | median)")"
for tool in ${others[@]+"${others[@]}"}; do
    echo "  strong format / $tool, median of the rounds' ratios (below 1: Ruvo faster):" \
        "encrypt $(median_ratio strong_encrypt "${tool}_encrypt")," \
        "decrypt $(median_ratio strong_decrypt "${tool}_decrypt")"
done

# The strong format's memory over its run: /usr/bin/time gives the peak, the key derivation's;
# samples of the resident memory every 20 ms show what is held once the derivation's memory is
# given back: the samples from the end of the first fall of $derivation_release_mib MiB from the
# highest so far (a sample taken while the memory is being unmapped shows a part of it).
echo
echo "strong format's memory, $size_mib MiB (target: at most $derivation_mib MiB for the key" \
    "derivation plus $beside_derivation_mib MiB, and $beside_derivation_mib MiB once it is done):"
sample_resident_memory() {
    local parent=$1 child="" key value _
    while [ -z "$child" ] && kill -0 "$parent" 2>/dev/null; do
        read -r child _ <"/proc/$parent/task/$parent/children" || true
    done
    [ -n "$child" ] || return 0
    while [ -r "/proc/$child/status" ]; do
        while read -r key value _; do
            [ "$key" = VmRSS: ] && echo "$value"
        done 2>/dev/null <"/proc/$child/status" || true
        sleep 0.02
    done
}
memory_run() {
    local label=$1
    shift
    free_page_cache
    sync
    /usr/bin/time -v -o time.out "$@" &
    local timer=$!
    sample_resident_memory "$timer" >rss.samples
    wait "$timer"
    local peak_kib
    peak_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' time.out)
    awk -v label="$label" -v peak="$peak_kib" -v fall=$((derivation_release_mib * 1024)) '
        { if (settled) { if ($1 > after) after = $1 }
          else if (falling) { if ($1 >= last) { settled = 1; after = $1 } }
          else if ($1 < highest - fall) falling = 1
          if ($1 > highest) highest = $1
          last = $1 }
        END { if (falling && !settled) after = last
              printf "  %-18s peak %6.1f MiB, once the derivation is done %s (%d samples)\n",
                     label, peak / 1024,
                     falling ? sprintf("%.1f MiB", after / 1024) : "(no fall seen)", NR }' \
        rss.samples
}
memory_run "encrypt --strong" "$cli" encrypt --strong -q --password-file password doc.bin
memory_run "decrypt (strong)" "$cli" decrypt -q --password-file password doc-加密-.bin
same_as_document doc_解密_.bin "decrypt (strong)"
rm -f doc.bin doc-加密-.bin doc_解密_.bin rss.samples

# A batch of small documents in the strong format costs one key derivation, not one a
# document: against the same batch in the exchange format, in alternating rounds.
if [ "$small_documents" -gt 0 ]; then
    echo
    make_folder small "$small_documents" 4 64
    echo "$small_documents documents of 4 to 64 KiB, $(du -sh small | cut -f1)," \
        "encrypt --recursive in each format:"
    find small -type f -exec cat {} + >/dev/null
    : >small_exchange.times
    : >small_strong.times
    for round in $(seq "$rounds"); do
        for format in exchange strong; do
            strong=()
            [ "$format" = strong ] && strong=(--strong)
            timed '%e %M' "$cli" encrypt ${strong[@]+"${strong[@]}"} -q --recursive \
                --password-file password small >>"small_$format.times"
            copies=$(find small -name '*-加密-*' | wc -l)
            [ "$copies" -eq "$small_documents" ] ||
                { echo "$copies copies of $small_documents documents" >&2; exit 1; }
            find small -name '*-加密-*' -delete
        done
        echo "  round $round: exchange $(tail -n1 small_exchange.times | cut -d' ' -f1) s," \
            "strong $(tail -n1 small_strong.times | cut -d' ' -f1) s"
    done
    echo "  medians: exchange $(seconds small_exchange | median) s," \
        "strong $(seconds small_strong | median) s; strong / exchange, median of the rounds'" \
        "ratios $(median_ratio small_strong small_exchange) (target at most 1.3)"
    rm -rf small
fi

if [ "${RUVO_BENCH_SKIP_LIMIT:-0}" = 1 ]; then
    exit 0
fi
echo
echo "largest document the exchange format holds ($largest_document bytes)," \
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
