#!/bin/sh
# Builds everything and runs the whole test suite, first in the debug build, then in
# the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs="$(nproc 2>/dev/null || echo 2)"
for preset in debug sanitize; do
    echo "== $preset build"
    sh scripts/build.sh "$preset"
    echo "== $preset tests"
    ctest --preset "$preset" -j "$jobs"
done
