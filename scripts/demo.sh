#!/bin/sh
# Builds the plug-in and runs the main job: zevhost loads it, runs the "Tandro SYNC"
# action and uploads to the test sync service on 127.0.0.1:55862, which must be free.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh release
exec build/release/tools/zevhost/zevhost demo "$@"
