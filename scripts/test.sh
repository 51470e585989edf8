#!/bin/sh
# Builds everything and runs the whole test suite, first in the debug build, then in
# the AddressSanitizer + UndefinedBehaviorSanitizer build. The tests use the sync port
# 55862 of this machine, which must be free (or run in a network namespace of its own:
# unshare -n sh -c 'ip link set lo up; sh scripts/test.sh' as root).
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh test
jobs="$(nproc 2>/dev/null || echo 2)"
for preset in debug sanitize; do
    echo "== $preset build"
    sh scripts/build.sh "$preset"
    echo "== $preset tests"
    ctest --preset "$preset" -j "$jobs"
done
