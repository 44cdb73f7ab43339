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
# Builds in build/release and build/windows-bench (the benchmark alone, so that no Qt is
# needed: only the cross tools of scripts/install-windows-deps.sh); runs in the Windows build's
# Wine prefix. Exits 1 when the mean ratio is under the target.
set -euo pipefail
cd "$(dirname "$0")/.."
# The Debian source fetcher and the Wine prefix of the Windows build scripts, run as commands.
fetch_debian_source=scripts/lib/debian-source.sh
in_wine=(scripts/lib/wine-prefix.sh build/windows)

rounds=${1:-3}
filter=${RUVO_BENCH_FILTER:-'^(EncryptData|DecryptData|Codec_|DesTransformBuffer_automatic)'}
jobs=${RUVO_JOBS:-$(nproc)}
target_ratio=0.9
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
    cmake --build --preset release -j "$jobs" --target ruvo_bench_cipher
}

build_windows() {
    local source
    source=$("$fetch_debian_source" "$cache_root/benchmark-$benchmark_version" benchmark \
        "$benchmark_version")
    cmake --preset windows -B "$windows_build" "${launcher[@]}" -DRUVO_BUILD_APP=OFF -DRUVO_BUILD_CLI=OFF \
        -DRUVO_BUILD_TESTS=OFF -DRUVO_BUILD_BENCH=ON -DRUVO_BENCHMARK_SOURCE="$source" >/dev/null
    cmake --build "$windows_build" -j "$jobs" --target ruvo_bench_cipher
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

python3 - "$results" "$rounds" "$target_ratio" <<'PY'
import json, math, statistics, sys

folder, rounds, target = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])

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
sys.exit(0 if mean >= target else 1)
PY
