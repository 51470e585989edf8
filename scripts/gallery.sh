#!/bin/sh
# Remakes the README's pictures in docs/ with zevhost's screenshot options, in the host's
# dark palette. Where xvfb-run is installed each picture is taken on an Xvfb display at
# 96 dpi, whose fonts have a desktop's size; elsewhere on the offscreen platform, whose
# default font is larger.
# Usage: scripts/gallery.sh [path/to/zevhost]   (default: the release build)
set -eu
cd "$(dirname "$0")/.."
zevhost="${1:-build/release/tools/zevhost/zevhost}"
[ -x "$zevhost" ] || { sh scripts/build.sh release; zevhost=build/release/tools/zevhost/zevhost; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# A home of its own, so that no picture depends on the user's storage folder.
export HOME="$scratch"

shoot() {
    if command -v xvfb-run >/dev/null 2>&1; then
        xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$zevhost" --display "$@" >/dev/null
    else
        "$zevhost" "$@" >/dev/null
    fi
}

mkdir -p docs
shoot screenshot --colorways "Navy Blazer,Sand Melange,Olive Twill" --check 0,2 --glb --turntable \
    --output docs/sync-window.png
shoot search PATTERN --cancel --screenshot docs/search-dialog.png
shoot signin --cancel --screenshot docs/signin-dialog.png
shoot settings --screenshot docs/settings-page.png
ls -l docs/*.png
