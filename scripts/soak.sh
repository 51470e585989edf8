#!/bin/sh
# Builds zevhost and the plug-in in Release and clicks UPLOAD 10,000 times against the test
# sync service's fault schedule with a random seed, which it prints first; zevhost then
# prints the table of what was told against what the service recorded. It needs the sync
# port 55862: run it in a network namespace of its own,
#   unshare -n sh -c 'ip link set lo up; scripts/soak.sh'
# Usage: scripts/soak.sh [zevhost soak options, such as --signin or --clicks N]
# (SOAK_BUILD names the build folder, default build-bench; SOAK_SEED fixes the seed).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SOAK_BUILD:-"$root/build-bench"}
seed=${SOAK_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target zevhost >/dev/null

# A HOME of its own: the plug-in's storage folder and settings stay out of the user's.
home=$(mktemp -d "${TMPDIR:-/tmp}/zev-soak-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
echo "seed: $seed"
status=0
HOME=$home QT_QPA_PLATFORM=offscreen "$build/tools/zevhost/zevhost" soak --clicks 10000 --seed "$seed" "$@" || status=$?
exit $status
