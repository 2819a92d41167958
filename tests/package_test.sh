#!/bin/sh
# The Debian package as an administrator meets it: built from the build
# tree, checked by lintian, installed with dpkg, used from /usr (the
# command, its man pages, the desktop entry and metainfo, the help pages
# through the /usr/bin link), then purged, leaving nothing behind.
# Usage: package_test.sh BUILD_DIR
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "package: $*"; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
    echo "package: installing a package needs root; skipped"
    exit 77
fi
# One run at a time on a machine (a sanitizer build runs this test too).
exec 9>/tmp/kalko-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' kalko 2>/dev/null | grep -q installed; then
    fail "kalko is already installed here; the test would replace it (dpkg --purge kalko first)"
fi

tmp=$(mktemp -d)
installed=""
# dpkg does not wait while apt or another dpkg holds its lock; this does.
dpkg_run() {
    for i in $(seq 120); do
        dpkg "$@" >"$tmp/dpkg.log" 2>&1 && return 0
        grep -q 'lock' "$tmp/dpkg.log" || { cat "$tmp/dpkg.log"; return 1; }
        sleep 1
    done
    cat "$tmp/dpkg.log"
    return 1
}
finish() {
    status=$?
    # The system is restored whatever happened above.
    if [ -n "$installed" ]; then
        dpkg_run --purge kalko || true
    fi
    rm -rf "$tmp"
    exit $status
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/out/kalko_*.deb)
ddeb=$(ls "$tmp"/out/kalko-dbgsym_*.ddeb)

# Clean for lintian: no error and no warning; the overrides the package
# ships explain themselves. Informational tags are shown, not fatal.
lintian --allow-root --fail-on error,warning --display-info "$deb" "$ddeb" ||
    fail "lintian reports the above"

# Stripped, with the debug info in the dbgsym package under the build id.
dpkg-deb -x "$deb" "$tmp/deb"
dpkg-deb -x "$ddeb" "$tmp/ddeb"
program=$tmp/deb/usr/lib/kalko/bin/kalko
readelf -S "$program" | grep -q '\.debug_info' && fail "the program still has its debug info"
id=$(readelf -n "$program" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
debug=$tmp/ddeb/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug
[ -n "$id" ] && [ -f "$debug" ] || fail "no debug file for build id '$id' in $(basename "$ddeb")"
readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "the debug file holds no debug info"
# What the program needs at run time beyond the libraries it links: the SVG
# plugins for its icons, Qt's Czech translation, the fonts its face names
# are mapped to; and those libraries, as dpkg-shlibdeps finds them.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for package in libqt6svg6 qt6-translations-l10n fonts-liberation \
               libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    echo "$depends" | grep -qxF "$package" || fail "Depends lacks $package: $(dpkg-deb -f "$deb" Depends)"
done
dpkg-deb -f "$deb" Recommends | grep -q 'xdg-utils' || fail "Recommends lacks xdg-utils"

# No maintainer scripts: nothing on the system that dpkg does not know of.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst$|rm$|config$' || true)
[ -z "$scripts" ] || fail "maintainer scripts in the package: $scripts"

# What the package puts on the system, to be gone again after the purge.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' > "$tmp/contents"
while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] && echo "$path"
done < "$tmp/contents" > "$tmp/before"

# dpkg removes a folder of the package that is empty after the purge, even
# one it did not make: base-files makes /opt without listing it, so a
# package with a file in /opt takes an otherwise empty /opt with it. Every
# folder of the package that is already there must belong to some package.
dpkg-deb -c "$deb" | awk '$1 ~ /^d/ { print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' > "$tmp/dirs"
while read -r dir; do
    [ -d "$dir" ] || continue
    dpkg-query -S "$dir" >/dev/null 2>&1 ||
        fail "$dir belongs to no package; purging kalko would remove it when it is empty"
done < "$tmp/dirs"

installed=yes
# Slim images tell dpkg to leave out man pages and documents; this test
# needs them, as a normal system has them.
dpkg_run --path-include='/usr/share/man/*' --path-include='/usr/share/doc/*' -i "$deb" ||
    fail "dpkg -i failed"
# Every file and link on disk is one that dpkg knows.
dpkg -L kalko > "$tmp/listed"
while read -r path; do
    grep -qxF "$path" "$tmp/listed" || fail "$path is not listed by dpkg -L kalko"
    [ -e "$path" ] || [ -L "$path" ] || fail "$path is not on disk"
done < "$tmp/contents"

[ "$(command -v kalko)" = /usr/bin/kalko ] || fail "kalko is not found in PATH as /usr/bin/kalko"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM kalko --version)
[ "$version" = "Kalko 1.0" ] || fail "kalko --version says '$version'"

[ "$(man -w kalko)" = /usr/share/man/man1/kalko.1.gz ] || fail "man -w kalko: '$(man -w kalko)'"
[ "$(LC_ALL=C.UTF-8 man -L cs -w kalko)" = /usr/share/man/cs/man1/kalko.1.gz ] ||
    fail "the Czech man page is not found"
# Each page in its own language: a page installed under the other name
# would be found as well.
[ "$(LC_ALL=C.UTF-8 MANWIDTH=80 man -L cs kalko 2>/dev/null | grep -A1 '^JMÉNO' | tail -n 1)" = \
  "       kalko - zkoušení žáků z jednoduchých příkladů" ] || fail "the Czech man page is not in Czech"
[ "$(LC_ALL=C.UTF-8 MANWIDTH=80 man -L en kalko 2>/dev/null | grep -A1 '^NAME' | tail -n 1)" = \
  "       kalko - examines pupils in elementary arithmetic" ] || fail "the English man page is not in English"
for lang in en cs; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -L "$lang" --warnings=w kalko 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -L $lang kalko: $warnings"
done

entry=/usr/share/applications/example.korvel.Kalko.desktop
desktop-file-validate "$entry"
exec=$(sed -n 's/^Exec=//p' "$entry")
[ "$(command -v "$exec")" = /usr/bin/kalko ] || fail "the entry's Exec '$exec' is not the installed program"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the entry's icon '$icon' is not installed"
metainfo=/usr/share/metainfo/example.korvel.Kalko.metainfo.xml
appstreamcli validate --no-net "$metainfo"
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $(basename "$entry")"

# Started through the link, the program still finds its pages beside bin/.
sh "$here/desktop_check.sh" /usr/bin/kalko "$entry" "file:///usr/lib/kalko/Help/Darid/Kalko/index.htm"

dpkg_run --purge kalko || fail "dpkg --purge failed"
installed=""
dpkg-query -W -f='${Status}' kalko 2>/dev/null | grep -q installed && fail "still installed after the purge"
while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        grep -qxF "$path" "$tmp/before" || fail "$path is left behind"
    fi
done < "$tmp/contents"
# ... and what was there before is there still.
while read -r path; do
    [ -e "$path" ] || [ -L "$path" ] || fail "$path was there before the install and is gone after the purge"
done < "$tmp/before"
ls /var/lib/dpkg/info/kalko.* >/dev/null 2>&1 && fail "dpkg still keeps files of kalko"
echo "package: built, lintian clean, installed, used and purged"
