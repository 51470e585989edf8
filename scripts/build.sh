#!/bin/sh
# Configures and builds one preset: debug (default), release or sanitize.
set -eu
cd "$(dirname "$0")/.."
preset="${1:-debug}"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
