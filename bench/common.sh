# Shared by the whole-run benchmark scripts: the tool to time, a work folder of its own, and
# the statistics of the rounds. Sourced with the build folder and the work folder's prefix:
#   . bench/common.sh BUILD_DIR NAME
# Leaves $cli (the tool) and $work (the work folder, removed on exit, and the current folder).

bench_build=$1
cli=$(realpath "$bench_build/cli/ruvo-cli")
if [ ! -x "$cli" ]; then
    echo "no ruvo-cli in $bench_build; build it first, e.g.:" >&2
    echo "  cmake --preset release && cmake --build --preset release --target ruvo-cli" >&2
    exit 2
fi
if [ ! -x /usr/bin/time ]; then
    echo "needs /usr/bin/time (apt-get install time)" >&2
    exit 2
fi

work=$(mktemp -d "${RUVO_BENCH_DIR:-/var/tmp}/$2.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

best() {
    sort -g | head -n1
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

# Memory freed moments ago is cheap to fill again, but memory left free for a few seconds may
# have gone back to the host of a virtual machine, which then pays for every page anew (on the
# machine these scripts were written on, about 2 s of system time for each GiB a run writes,
# ten times what the copying costs). A command that writes much is timed right after as much
# page cache was filled and freed, by a file in the work folder removed before it is written
# out, so that every row starts alike wherever it stands in the round (filling /dev/shm instead
# did not help here). The script sets fresh_memory_mib to what its commands write.
fresh_memory_mib=0
free_fresh_memory() {
    if [ "$fresh_memory_mib" -gt 0 ]; then
        head -c $((fresh_memory_mib * 1024 * 1024)) /dev/zero >"$work/fresh-memory"
        rm -f "$work/fresh-memory"
    fi
}

# What /usr/bin/time's format asks of one command (seconds %e, peak resident KiB %M, minor
# page faults %R), after the dirty pages of the round before have gone to disk.
timed() {
    local format=$1
    shift
    sync
    free_fresh_memory
    /usr/bin/time -f "$format" -o "$work/time.out" "$@"
    cat "$work/time.out"
}
