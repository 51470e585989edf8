#!/bin/sh
# Remakes the README's pictures in docs/ with zevhost's screenshot options, in the host's
# dark palette, with the window images and the tab icon that zevhost puts into the
# (scratch) storage folder as a deployment would; each window as it opens, its focus
# where the window puts it. Where xvfb-run is installed each picture is taken on an Xvfb
# display at 96 dpi, whose fonts have a desktop's size; elsewhere on the offscreen
# platform, whose default font is larger. The pictures of UPLOAD's progress window, error
# box, wait and box after a cancelled wait need the sync port with nothing listening on it
# (zevhost stops otherwise): run the script where no sync service runs, in a network
# namespace of its own for instance.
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
colorways='Navy Blazer,Sand Melange,Olive Twill'
# The garment that UPLOAD saves and renders, in the scratch home.
mkdir -p "$HOME/Garments"
garment="$HOME/Garments/coat.zprj"
shoot screenshot --colorways "$colorways" --check 0,2 --glb --turntable --output docs/sync-window.png
# Names as written: an "&" and a name too wide for its box.
shoot screenshot --colorways 'R&D Sample,Black & White,Midnight navy with heather grey trims for the summer drop' \
    --check 0 --glb --output docs/colorway-names.png
# The same window on a screen at twice the pixels: the images' @2x files.
export QT_SCALE_FACTOR=2
shoot screenshot --colorways "$colorways" --check 0,2 --glb --turntable --output docs/sync-window@2x.png
unset QT_SCALE_FACTOR
shoot screenshot --colorways "$colorways" --check 0,2 --glb --turntable --open-file "$garment" --upload-running \
    --output docs/upload-running.png
shoot screenshot --colorways "$colorways" --check 0,2 --glb --turntable --open-file "$garment" --progress \
    --output docs/upload-progress.png
shoot screenshot --colorways "$colorways" --check 0,2 --glb --turntable --open-file "$garment" --error-box \
    --output docs/connection-error.png
shoot screenshot --colorways "$colorways" --check 0,2 --glb --turntable --open-file "$garment" --waiting \
    --output docs/service-wait.png
shoot screenshot --colorways "$colorways" --check 0,2 --glb --turntable --open-file "$garment" --cancel-after-send \
    --output docs/cancel-after-send.png
shoot tab-icon --output docs/tab-icon.png
shoot search PATTERN --cancel --screenshot docs/search-dialog.png
shoot signin --cancel --screenshot docs/signin-dialog.png
shoot settings --screenshot docs/settings-page.png
ls -l docs/*.png
