#!/usr/bin/env bash
# The cipher benchmark of the Windows build under Wine beside the Linux build's, on this
# machine in one go: builds ruvo_bench_cipher for both (the Windows one with Google Benchmark
# compiled from Debian's `benchmark` source package, fetched into the Windows cache), runs them
# in alternating rounds and prints each benchmark's median throughput on both and the
# Windows/Linux ratio, then the geometric mean of the ratios against the target. Both builds
# pick their DES path from the processor. Run on demand (not part of the tests):
#
#   bench/windows_ratio.sh [ROUNDS]
#
# ROUNDS: rounds of each build (default 3). RUVO_BENCH_FILTER: the benchmarks compared (a
# Google Benchmark filter; by default the runs the document flows make and the automatic path).
# Builds in build/release and build/windows-bench (the benchmark and ruvo-cli, so that no Qt is
# needed: only the cross tools of scripts/install-windows-deps.sh); runs in the Windows build's
# Wine prefix. Exits 1 when the mean ratio is under the target.
#
# Then the end-to-end rows: ruvo-cli of each build encrypts one document of 256 MiB and decrypts
# its copy, in a folder of RUVO_BENCH_FOLDER (default: the system's temporary folder). Wine's
# start-up, the time `wine ruvo-cli.exe --version` takes, is measured apart and left out of the
# Windows rows; the wall, user and system seconds of each run are printed too, so that what Wine
# spends (system time in the kernel and in wineserver) can be told from what the program
# spends. Exits 1 as well when their ratio is under the end-to-end target.
set -euo pipefail
cd "$(dirname "$0")/.."
# The Debian source fetcher and the Wine prefix of the Windows build scripts, run as commands.
fetch_debian_source=scripts/lib/debian-source.sh
in_wine=(scripts/lib/wine-prefix.sh build/windows)

rounds=${1:-3}
filter=${RUVO_BENCH_FILTER:-'^(EncryptData|DecryptData|Codec_|DesTransformBuffer_automatic)'}
jobs=${RUVO_JOBS:-$(nproc)}
target_ratio=0.9
end_to_end_target=0.8
end_to_end_mib=256
linux_build=build/release
windows_build=build/windows-bench
cache_root=${RUVO_WINDOWS_CACHE:-$HOME/.cache/ruvo-windows}
# The Windows library is the version of the Linux one, so both measure the same code.
benchmark_version=$(dpkg-query -W -f='${Version}' libbenchmark-dev)

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

build_linux() {
    cmake --preset release "${launcher[@]}" >/dev/null
    cmake --build --preset release -j "$jobs" --target ruvo_bench_cipher ruvo-cli
}

build_windows() {
    local source
    source=$("$fetch_debian_source" "$cache_root/benchmark-$benchmark_version" benchmark \
        "$benchmark_version")
    cmake --preset windows -B "$windows_build" "${launcher[@]}" -DRUVO_BUILD_APP=OFF -DRUVO_BUILD_CLI=ON \
        -DRUVO_BUILD_TESTS=OFF -DRUVO_BUILD_BENCH=ON -DRUVO_BENCHMARK_SOURCE="$source" >/dev/null
    cmake --build "$windows_build" -j "$jobs" --target ruvo_bench_cipher ruvo-cli
}

# Seconds of wall, user and system time of a command, on one line, its output dropped.
timed() {
    /usr/bin/time -f '%e %U %S' -o "$results/time" "$@" </dev/null >/dev/null 2>&1
    cat "$results/time"
}

# One document each way with each build's ruvo-cli, ROUNDS times, and Wine's start-up alone;
# one line per run in $results/end-to-end: system, what, wall, user, system seconds.
end_to_end() {
    local folder linux_cli windows_cli round
    folder=$(mktemp -d "${RUVO_BENCH_FOLDER:-${TMPDIR:-/tmp}}/ruvo-bench.XXXXXX")
    linux_cli=$(realpath "$linux_build/cli/ruvo-cli")
    windows_cli=$(realpath "$windows_build/cli/ruvo-cli.exe")
    head -c "$((end_to_end_mib << 20))" /dev/urandom >"$folder/document.bin"
    printf 'bench password' >"$folder/password.txt"
    for round in $(seq "$rounds"); do
        echo "end-to-end round $round of $rounds" >&2
        rm -f "$folder"/document-*.bin "$folder"/document_*.bin
        (cd "$folder" && echo "linux encrypt $(timed "$linux_cli" encrypt --password-file \
            password.txt document.bin)") >>"$results/end-to-end"
        (cd "$folder" && echo "linux decrypt $(timed "$linux_cli" decrypt --password-file \
            password.txt document-加密-.bin)") >>"$results/end-to-end"
        cmp -s "$folder/document.bin" "$folder/document_解密_.bin" || {
            echo "the Linux round trip changed the document" >&2
            return 1
        }
        rm -f "$folder"/document-*.bin "$folder"/document_*.bin
        # Wine runs the program in its working folder, which Z: reaches.
        (cd "$folder" && echo "wine start-up $(timed wine "$windows_cli" --version)") \
            >>"$results/end-to-end"
        (cd "$folder" && echo "windows encrypt $(timed wine "$windows_cli" encrypt \
            --password-file password.txt document.bin)") >>"$results/end-to-end"
        (cd "$folder" && echo "windows decrypt $(timed wine "$windows_cli" decrypt \
            --password-file password.txt document-加密-.bin)") >>"$results/end-to-end"
        cmp -s "$folder/document.bin" "$folder/document_解密_.bin" || {
            echo "the Windows round trip changed the document" >&2
            return 1
        }
    done
    rm -rf "$folder"
}

build_linux
build_windows
results=$(mktemp -d)
trap '"${in_wine[@]}" wineserver -k || true; rm -rf "$results"' EXIT
for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    "$linux_build/bench/ruvo_bench_cipher" --benchmark_filter="$filter" \
        --benchmark_out="$results/linux-$round.json" --benchmark_out_format=json >/dev/null
    # Wine hands the program a Windows path; Z: is the root of this machine's files.
    "${in_wine[@]}" wine "$windows_build/bench/ruvo_bench_cipher.exe" --benchmark_filter="$filter" \
        --benchmark_out="Z:$results/windows-$round.json" --benchmark_out_format=json \
        </dev/null >/dev/null
done
# Wine's own programs started once, so that the first round does not pay for them.
wine "$windows_build/cli/ruvo-cli.exe" --version </dev/null >/dev/null 2>&1
end_to_end

python3 - "$results" "$rounds" "$target_ratio" "$end_to_end_target" "$end_to_end_mib" <<'PY'
import json, math, statistics, sys

folder, rounds, target = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
end_to_end_target, mib = float(sys.argv[4]), int(sys.argv[5])

def throughput(system):
    """Each benchmark's median bytes per second over the rounds, in the order of the runs."""
    seen = {}
    for round in range(1, rounds + 1):
        with open(f"{folder}/{system}-{round}.json") as f:
            for run in json.load(f)["benchmarks"]:
                if "bytes_per_second" in run and not run.get("error_occurred"):
                    seen.setdefault(run["name"], []).append(run["bytes_per_second"])
    return {name: statistics.median(values) for name, values in seen.items()}

linux, windows = throughput("linux"), throughput("windows")
names = [name for name in linux if name in windows]
if not names:
    sys.exit("no benchmark ran on both builds")
width = max(len(name) for name in names)
print(f"{'benchmark':<{width}}  {'Linux MiB/s':>11}  {'Windows MiB/s':>13}  {'ratio':>5}")
ratios = []
for name in names:
    ratio = windows[name] / linux[name]
    ratios.append(ratio)
    print(f"{name:<{width}}  {linux[name] / 2**20:>11.1f}  {windows[name] / 2**20:>13.1f}"
          f"  {ratio:>5.2f}")
mean = math.exp(sum(math.log(r) for r in ratios) / len(ratios))
verdict = "meets" if mean >= target else "is under"
print(f"Windows/Linux throughput, geometric mean of {len(ratios)}: {mean:.2f} "
      f"({verdict} the target of {target})")

# The end-to-end rows: medians of wall, user and system seconds per system and direction.
runs = {}
with open(f"{folder}/end-to-end") as f:
    for line in f:
        system, what, wall, user, kernel = line.split()
        runs.setdefault((system, what), []).append((float(wall), float(user), float(kernel)))
def median(key, i):
    return statistics.median(run[i] for run in runs[key])
# The least of the start-ups: Wine now and then takes a second or two more to start a program on
# a busy machine, which is no part of any run's document.
startup = min(run[0] for run in runs[("wine", "start-up")])
print()
print(f"ruvo-cli, one document of {mib} MiB; seconds wall / user / system (medians of {rounds})")
print(f"  Wine's start-up (wine ruvo-cli.exe --version): {startup:.2f} s wall at least, "
      f"{median(('wine', 'start-up'), 0):.2f} s the median")
print(f"{'end to end':<22}  {'Linux MiB/s':>11}  {'Windows MiB/s':>13}  {'ratio':>5}"
      f"  {'Linux s (u/s)':>17}  {'Windows s (u/s)':>17}")
end_to_end_ratios = []
for what in ("encrypt", "decrypt"):
    linux_wall = median(("linux", what), 0)
    # Wine's start-up is counted apart.
    windows_wall = max(median(("windows", what), 0) - startup, 1e-3)
    ratio = linux_wall / windows_wall
    end_to_end_ratios.append(ratio)
    times = lambda system, wall: (f"{wall:.2f} ({median((system, what), 1):.2f}/"
                                  f"{median((system, what), 2):.2f})")
    print(f"{'EndToEnd_' + what + f'_{mib}MiB':<22}  {mib / linux_wall:>11.1f}"
          f"  {mib / windows_wall:>13.1f}  {ratio:>5.2f}  {times('linux', linux_wall):>17}"
          f"  {times('windows', windows_wall):>17}")
end_to_end_mean = math.exp(sum(math.log(r) for r in end_to_end_ratios) / len(end_to_end_ratios))
verdict = "meets" if end_to_end_mean >= end_to_end_target else "is under"
print(f"Windows/Linux end to end, geometric mean: {end_to_end_mean:.2f} "
      f"({verdict} the target of {end_to_end_target})")
sys.exit(0 if mean >= target and end_to_end_mean >= end_to_end_target else 1)
PY
