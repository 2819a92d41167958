#!/bin/sh
# Installs the Debian packages Kalko needs to build, run and test.
# Safe to run again: it only installs what is missing.
set -eu

PACKAGES="
build-essential
cmake
qt6-base-dev
qt6-base-dev-tools
qt6-svg-dev
libqt6svg6
qt6-translations-l10n
qt6-gtk-platformtheme
gtk-update-icon-cache
libgl-dev
fontconfig
fonts-dejavu-core
fonts-liberation
xvfb
xauth
x11-utils
openbox
poppler-utils
xdotool
desktop-file-utils
lintian
man-db
file
groff-base
appstream
dbus
dbus-x11
at-spi2-core
python3-pyatspi
cups
cups-client
libcups2-dev
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
