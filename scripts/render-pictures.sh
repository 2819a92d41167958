#!/bin/sh
# Renders the pictures the first paint shows (the window icon at the sizes X
# asks for, "Nastavení" in the menu bar) and the evaluation page's printer,
# which is made while the program is idle at the start, from their drawings
# into app/icons/rendered/, at scales 1, 1.5 and 2, as raw pixels
# (render_picture.cpp says how they are laid out), so that the start loads no
# SVG renderer and decodes nothing. Run it after changing one of those
# drawings, and commit what it writes; app/icons/icons.qrc lists the files,
# those a start at scale 1 shows stored uncompressed.
#
#   sh scripts/render-pictures.sh
set -eu
cd "$(dirname "$0")/.."
tool=$(mktemp -d)
trap 'rm -rf "$tool"' EXIT
c++ -std=c++17 -fPIC -o "$tool/render_picture" scripts/render_picture.cpp \
    $(pkg-config --cflags --libs Qt6Gui)
export XDG_RUNTIME_DIR="$tool"
rm -rf app/icons/rendered
mkdir -p app/icons/rendered
for rendering in kalko:16 kalko:24 kalko:32 kalko:48 kalko:64 kalko:96 kalko:128 kalko:192 \
    kalko:256 preferences-system:16 preferences-system:24 preferences-system:32 \
    printer:16 printer:24 printer:32; do
    picture=${rendering%:*}
    side=${rendering#*:}
    "$tool/render_picture" "app/icons/$picture.svg" "$side" "app/icons/rendered/$picture-$side.rgba"
done
