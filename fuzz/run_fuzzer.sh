#!/bin/sh
# run_fuzzer.sh FUZZER SEEDS REGRESSIONS SECONDS
# Replays every kept regression input, then fuzzes for SECONDS from a scratch copy of
# the seed corpus (so the repository's corpus is never written).
set -eu
fuzzer="$1"; seeds="$2"; regressions="$3"; seconds="$4"
if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions" 2>/dev/null)" ]; then
    "$fuzzer" -runs=1 "$regressions"/*
fi
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
if [ -d "$seeds" ]; then
    cp -R "$seeds"/. "$corpus"/
fi
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="${ZEV_TEST_SANDBOX:-.}/" "$corpus"
