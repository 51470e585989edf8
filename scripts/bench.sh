#!/bin/sh
# Configures a Release build with the benchmarks, runs every benchmark program and prints
# the table of ratios (product / baseline, measured in the same run). Each program runs in
# a sandbox of its own (fresh HOME, offscreen platform). The upload benchmarks need the
# sync port 55862 free. Usage: scripts/bench.sh [build folder]  (default: build-bench)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build-bench"}
programs="bench_listing bench_file_load bench_startup bench_upload bench_answer_memory"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEV_BUILD_BENCHMARKS=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j4 --target $programs >/dev/null

results=$(mktemp -d "${TMPDIR:-/tmp}/zev-bench-results.XXXXXX")
trap 'rm -rf "$results"' EXIT
for program in $programs; do
    echo "== $program"
    # Debian's Google Benchmark warns that it was built as DEBUG; that is about the
    # library itself, not the code measured.
    # Three repetitions each: the table takes their medians (the machine may be busy).
    "$build/bench/$program" --benchmark_repetitions=3 --benchmark_display_aggregates_only=true \
        --benchmark_out="$results/$program.json" --benchmark_out_format=json 2>&1 \
        | grep -v "Library was built as DEBUG" | sed -n '/^Benchmark\|^---\|_median /p'
done
echo
python3 "$root/bench/report.py" "$results"/*.json
