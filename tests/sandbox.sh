#!/bin/sh
# Runs one test in a sandbox of its own: a fresh HOME (so the storage folder lives in a
# temporary folder), a private XDG_RUNTIME_DIR, a scratch working directory, and the
# offscreen platform unless another one is asked for. The sandbox is removed afterwards.
set -eu
sandbox=$(mktemp -d "${TMPDIR:-/tmp}/zev-test.XXXXXX")
trap 'chmod -R u+rwX "$sandbox" 2>/dev/null || true; rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/runtime" "$sandbox/work"
chmod 700 "$sandbox/runtime"
HOME="$sandbox/home"
XDG_RUNTIME_DIR="$sandbox/runtime"
ZEV_TEST_SANDBOX="$sandbox"
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export HOME XDG_RUNTIME_DIR ZEV_TEST_SANDBOX QT_QPA_PLATFORM
cd "$sandbox/work"
"$@"
