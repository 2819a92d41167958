#!/bin/sh
# The windows at three screen scales, on a real X server (Xvfb).
set -eu
test=$1
shots=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp" KALKO_SHOTS="$shots"
unset QT_QPA_PLATFORM
for scale in 1 1.5 2; do
    echo "== scale $scale"
    QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 1600x1200x24" "$test"
done
