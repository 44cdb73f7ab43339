# Shared by the whole-run benchmark scripts: the tool to time, a work folder of its own, and
# the statistics of the rounds. Sourced with the build folder and the work folder's prefix:
#   . bench/common.sh BUILD_DIR NAME
# Leaves $cli (the tool) and $work (the work folder, removed on exit, and the current folder).
# A script that starts helpers living past a command (gpg's agent) adds their ending to
# $bench_cleanup, which runs on exit before the folder goes.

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
bench_cleanup=:
trap 'eval "$bench_cleanup"; rm -rf "$work"' EXIT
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

# What /usr/bin/time's format asks of one command (seconds %e, peak resident KiB %M, minor
# page faults %R), after the dirty pages of the round before have gone to disk.
timed() {
    local format=$1
    shift
    sync
    /usr/bin/time -f "$format" -o "$work/time.out" "$@"
    cat "$work/time.out"
}

# A folder of COUNT documents of random sizes from SMALLEST_KIB to LARGEST_KIB and random bytes,
# all in the one folder, so that any cost that grows with the folder's listing shows; the same
# count always gives the same folder.
#   make_folder FOLDER COUNT SMALLEST_KIB LARGEST_KIB
make_folder() {
    python3 - "$@" <<'PY'
import os, random, sys
folder, count, low, high = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
rng = random.Random(count)
os.makedirs(folder, exist_ok=True)
for i in range(count):
    with open(os.path.join(folder, f"文档{i:05d}.dat"), "wb") as f:
        f.write(rng.randbytes(rng.randint(low * 1024, high * 1024)))
PY
}
