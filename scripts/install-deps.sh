#!/bin/sh
# Installs the Debian packages Kalko needs, on Debian 12 and 13. Safe to run
# again: it only installs what is missing.
#   install-deps.sh        what building and running it needs (run.sh)
#   install-deps.sh test   that, and what its tests and packaging add
#                          (check.sh, CI)
set -eu

# The same on every supported release. To build and run: the compiler, Qt,
# the printing library, Qt's Czech translation, the fonts the settings' face
# names are mapped to and the program's help pages opened in the browser.
PACKAGES="
build-essential
cmake
qt6-base-dev
qt6-base-dev-tools
qt6-svg-dev
qt6-translations-l10n
libgl-dev
libcups2-dev
fontconfig
fonts-dejavu-core
fonts-liberation
xdg-utils
"

# To test and package: X sessions of their own, the desktop's accessibility
# bus, a CUPS scheduler, the tools that read the printouts, manual pages,
# desktop files and AppStream data, debhelper and lintian, the sanitizers'
# companions, the formatter and what CI builds its chroot with; and DejaVu's
# other styles (Debian 13's fonts-dejavu-core has only Book and Bold), which
# the font picker's tests choose among.
TEST_PACKAGES="
fonts-dejavu-extra
qt6-gtk-platformtheme
xvfb
xauth
x11-utils
openbox
poppler-utils
valgrind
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
debhelper
dpkg-dev
fakeroot
clang-format
debootstrap
"

case "${1:-}" in
"") ;;
test) PACKAGES="$PACKAGES $TEST_PACKAGES" ;;
*) echo "usage: install-deps.sh [test]" >&2; exit 2 ;;
esac

# Where a package was split or renamed between releases, the names that
# may carry it, newest first: the first one apt knows is the one to have.
# The SVG plug-ins that draw the icons left libqt6svg6 for qt6-svg-plugins
# in Qt 6.7.2-5 (Debian 13).
ALTERNATIVES="
qt6-svg-plugins|libqt6svg6
"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
updated=""
update() {
    [ -z "$updated" ] || return 0
    $SUDO apt-get update -qq
    updated=yes
}

# apt knows a package when some source offers it (or it is installed).
known() {
    apt-cache show --no-all-versions "$1" 2>/dev/null | grep -q '^Package:'
}
# A machine that has never fetched the package lists knows only what is
# installed, which would pick an old name.
if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
    update
fi
for names in $ALTERNATIVES; do
    chosen=""
    for try in 1 2; do
        for name in $(echo "$names" | tr '|' ' '); do
            if known "$name"; then
                chosen=$name
                break
            fi
        done
        [ -z "$chosen" ] || break
        update
    done
    [ -n "$chosen" ] || { echo "install-deps: apt knows none of: $names" >&2; exit 1; }
    PACKAGES="$PACKAGES $chosen"
done

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
