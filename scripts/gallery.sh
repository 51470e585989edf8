#!/bin/sh
# Remakes the README's pictures in docs/ with zevhost's screenshot options.
# Usage: scripts/gallery.sh [path/to/zevhost]   (default: the release build)
set -eu
cd "$(dirname "$0")/.."
zevhost="${1:-build/release/tools/zevhost/zevhost}"
[ -x "$zevhost" ] || { sh scripts/build.sh release; zevhost=build/release/tools/zevhost/zevhost; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# A home of its own, so that no picture depends on the user's storage folder.
export HOME="$scratch"
mkdir -p docs
"$zevhost" screenshot --colorways "Navy Blazer,Sand Melange,Olive Twill" --check 0,2 --glb --turntable \
    --output docs/sync-window.png >/dev/null
"$zevhost" search PATTERN --cancel --screenshot docs/search-dialog.png >/dev/null
"$zevhost" signin --cancel --screenshot docs/signin-dialog.png >/dev/null
"$zevhost" settings --screenshot docs/settings-page.png >/dev/null
ls -l docs/*.png
