#!/bin/sh
# A test at three screen scales, in an X session with a window manager.
set -eu
. "$(dirname "$0")/needs.sh"
need_x11
test=$1
shots=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp" KALKO_SHOTS="$shots"
unset QT_QPA_PLATFORM
for scale in ${KALKO_SCALES:-1 1.5 2}; do
    echo "== scale $scale"
    QT_SCALE_FACTOR=$scale sh "$(dirname "$0")/xsession.sh" -screen 1600x1200x24 "$test"
done
